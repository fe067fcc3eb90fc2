/*
 * Runs a single-selection list box, whose items, selection and first row shown live in one
 * ListBoxState per window. ListBoxProcedure first offers a message to the shared handler, then
 * sends LB_ messages to ListMessage and turns mouse, wheel and key input into a new selection or
 * top row. Choosing an item goes through Select, while inserting and deleting adjust the selected
 * index themselves. The top row changes only in SetTop, which holds it in range, repaints and
 * updates the bar. Row heights come from the font or, in an owner-drawn list, from each item, so
 * painting, hit testing and paging ask RowHeights.
 */
#include "platform/base/Clock.h"
#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace user {

namespace {

struct ListItem {
    std::string text;
    LPARAM data = 0;
    // Owner-drawn variable lists only: the height its owner asked for.
    int height = 0;
};

struct ListBoxState : ControlBase {
    std::vector<ListItem> items;
    // -1 when nothing is selected; otherwise an index that Insert and Delete shift along with its
    // item.
    int selection = -1;
    int top = 0;
    // Made with WS_VSCROLL: the frame's bar shows while not every item fits.
    bool hasBar = false;
    // The typed letters that find an item, and when the last came.
    std::string search;
    DWORD searchTime = 0;
    // The combo box this list opens for: its owner draws and measures the items.
    HWND combo = nullptr;
};

int Count(const ListBoxState& state) {
    return static_cast<int>(state.items.size());
}

// Message parameters are unsigned, so the cast back to signed lets an index of -1 be refused as
// negative.
bool IsIndex(const ListBoxState& state, WPARAM index) {
    return static_cast<INT_PTR>(index) >= 0 && static_cast<INT_PTR>(index) < Count(state);
}

// Never gives less than 1: FitWholeRows divides by the result, and the loop in VisibleRows would
// not end with rows of height 0.
int FontHeight(HWND window) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, ControlFont(ControlState<ListBoxState>(window).font));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return std::max(1, static_cast<int>(metrics.tmHeight));
}

bool IsOwnerDrawn(HWND window) {
    return GetWindowLong(window, GWL_STYLE) & LBS_OWNERDRAWVARIABLE;
}

// The rows' heights: the font's, or each item's own in an owner-drawn list.
class RowHeights {
public:
    explicit RowHeights(HWND window)
        : m_state(ControlState<ListBoxState>(window)), m_fontHeight(FontHeight(window)),
          m_ownerDrawn(IsOwnerDrawn(window)) {}

    // An index outside the items, or an item with no height of its own, gives the font's height;
    // ItemHeightMessage passes -1 to ask for just that.
    int Of(int index) const {
        const int own = m_ownerDrawn && index >= 0 && index < static_cast<int>(m_state.items.size())
                            ? m_state.items[static_cast<std::size_t>(index)].height
                            : 0;
        return own > 0 ? own : m_fontHeight;
    }

private:
    const ListBoxState& m_state;
    int m_fontHeight;
    bool m_ownerDrawn;
};

// How many rows from the top fit in the client area, at least one.
int VisibleRows(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const ListBoxState& state = ControlState<ListBoxState>(window);
    const RowHeights heights(window);
    int rows = 0;
    // y is the bottom edge of the next row to count. With rows of 16 in a client height of 50, y
    // goes 16, 32, 48, 64 and three rows fit. Places past the last item count too, with the font's
    // height.
    for (int y = heights.Of(state.top); y <= client.bottom; y += heights.Of(state.top + rows))
        ++rows;
    return std::max(1, rows);
}

// A list of rows of one height shrinks to the whole rows that fit, so that no last row shows cut,
// unless LBS_NOINTEGRALHEIGHT; a list lower than one row keeps its height.
void FitWholeRows(HWND window) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || ControlState<ListBoxState>(window).combo)
        return;
    RECT client{};
    GetClientRect(window, &client);
    const int row = FontHeight(window);
    // With a client height of 100 and rows of 16, cut is 4 and the window loses 4 pixels. If the
    // new size comes back as WM_SIZE, the remainder is 0 and the fitting stops here.
    const int cut = client.bottom % row;
    if (cut == 0 || client.bottom < row)
        return;
    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top - cut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Who draws and measures an owner-drawn item: the parent of the list, or of its combo box.
struct ItemOwner {
    HWND control;
    HWND recipient;
    UINT type;
    UINT id;
};

// The identifier and type are the combo box's too when there is one, so its parent need not know
// the list behind it.
ItemOwner OwnerOf(HWND window) {
    const HWND combo = ControlState<ListBoxState>(window).combo;
    const HWND control = combo ? combo : window;
    return ItemOwner{control, GetParent(control), combo ? ODT_COMBOBOX : ODT_LISTBOX,
                     static_cast<UINT>(GetDlgCtrlID(control))};
}

void MeasureItem(HWND window, ListItem& item, int index) {
    const ItemOwner owner = OwnerOf(window);
    // The height is filled in beforehand, so an owner that does not answer leaves a row of the
    // font's height. An answer of 0 is raised to 1, because RowHeights takes 0 as no height given.
    MEASUREITEMSTRUCT measure{owner.type,
                              owner.id,
                              static_cast<UINT>(index),
                              0,
                              static_cast<UINT>(FontHeight(window)),
                              static_cast<ULONG_PTR>(item.data)};
    SendMessage(owner.recipient, WM_MEASUREITEM, owner.id, reinterpret_cast<LPARAM>(&measure));
    item.height = std::max(1, static_cast<int>(measure.itemHeight));
}

int UpperCase(char character) {
    return std::toupper(static_cast<unsigned char>(character));
}

// A strict ordering, as upper_bound in Insert needs; texts that differ only in case count as
// equal.
bool LessNoCase(const ListItem& a, const ListItem& b) {
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char x, char y) { return UpperCase(x) < UpperCase(y); });
}

bool EqualNoCase(const std::string& a, const std::string& b, std::size_t length) {
    if (a.size() < length || b.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (UpperCase(a[i]) != UpperCase(b[i]))
            return false;
    return true;
}

// LB_FINDSTRING(EXACT): from the item after start, wrapping round; a prefix or the whole text, without
// regard to case.
LRESULT Find(const ListBoxState& state, WPARAM start, const std::string& wanted, bool exact) {
    const int count = Count(state);
    // With five items and start 3 the order is 4, 0, 1, 2, 3, so the start item itself comes last.
    // A start that is no index, such as -1, begins at item 0.
    const int first = IsIndex(state, start) ? static_cast<int>(start) + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const ListItem& item = state.items[static_cast<std::size_t>((first + step) % count)];
        const bool same =
            exact ? item.text.size() == wanted.size() && EqualNoCase(item.text, wanted, wanted.size())
                  : EqualNoCase(item.text, wanted, wanted.size());
        if (same)
            return (first + step) % count;
    }
    return LB_ERR;
}

// The items and the bar show the list as it now is.
void Refresh(HWND window, const ListBoxState& state) {
    InvalidateRect(window, nullptr, TRUE);
    if (!state.hasBar)
        return;
    const bool keepsBar = GetWindowLong(window, GWL_STYLE) & LBS_DISABLENOSCROLL;
    // The range ends at the last index and the page is the number of rows that fit: 20 items with
    // 8 visible give 0 to 19 with page 8, so the bar's last position is 12.
    const SCROLLINFO bar{sizeof(SCROLLINFO),
                         SIF_RANGE | SIF_PAGE | SIF_POS | (keepsBar ? SIF_DISABLENOSCROLL : 0),
                         0,
                         Count(state) - 1,
                         static_cast<UINT>(VisibleRows(window)),
                         state.top,
                         0};
    SetScrollInfo(window, SB_VERT, &bar, TRUE);
}

// The first item shown, kept so that the last page is full.
// The first item of the last page: the items from there to the end fill the client area.
int LastPageTop(HWND window, const ListBoxState& state) {
    RECT client{};
    GetClientRect(window, &client);
    const RowHeights heights(window);
    int top = Count(state);
    for (int height = 0; top > 0 && height + heights.Of(top - 1) <= client.bottom; --top)
        height += heights.Of(top - 1);
    return std::max(0, std::min(top, Count(state) - 1));
}

// The clamp also repairs a top row left too large by deleted items or a taller window, which is
// why some callers pass the present top again.
void SetTop(HWND window, ListBoxState& state, int top) {
    state.top = std::clamp(top, 0, LastPageTop(window, state));
    Refresh(window, state);
}

// Moves the list no further than it takes: with 5 visible rows of one height from top 2, selecting
// item 9 gives 9 - 5 + 1 = 5, so the item becomes the last row.
void ShowSelection(HWND window, ListBoxState& state) {
    const int rows = VisibleRows(window);
    int top = state.top;
    if (state.selection >= 0 && state.selection < top)
        top = state.selection;
    else if (state.selection >= top + rows)
        top = state.selection - rows + 1;
    SetTop(window, state, top);
}

// WM_VSCROLL from the list's own bar.
void Scroll(HWND window, WPARAM request) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    SetTop(window, state, RequestedTopRow(request, state.top, VisibleRows(window), Count(state)));
}

// Index -1 means no selection, and too large an index stops at the last item; in an empty list
// both limits are -1. The parent hears only of a real change, and only after the state is up to
// date, so it can ask for the new selection.
void Select(HWND window, int index, bool notify) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    const int selection = std::clamp(index, -1, Count(state) - 1);
    const bool changed = selection != state.selection;
    state.selection = selection;
    ShowSelection(window, state);
    if (notify && changed && (GetWindowLong(window, GWL_STYLE) & LBS_NOTIFY))
        NotifyParent(window, LBN_SELCHANGE);
}

LRESULT Insert(HWND window, int index, LPARAM text, bool sorted) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    ListItem item{text ? std::string(reinterpret_cast<LPCTSTR>(text)) : std::string(), 0};
    // The binary search relies on the items being in LessNoCase order and places a new text after
    // its equals. Unsorted, an index below 0 or past the end appends.
    if (sorted)
        index = static_cast<int>(std::upper_bound(state.items.begin(), state.items.end(), item, &LessNoCase) -
                                 state.items.begin());
    else if (index < 0 || index > Count(state))
        index = Count(state);
    state.items.insert(state.items.begin() + index, std::move(item));
    if (IsOwnerDrawn(window))
        MeasureItem(window, state.items[static_cast<std::size_t>(index)], index);
    // An item put at or before the selected one pushes it down by one, so the index follows it; -1
    // stays as it is.
    if (state.selection >= index)
        ++state.selection;
    Refresh(window, state);
    return index;
}

// Returns the number of items left. Removing the selected item leaves no selection; removing one
// before it shifts the index down. ShowSelection then also pulls back a top row that lies past the
// new last page.
LRESULT Delete(HWND window, WPARAM index) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    if (!IsIndex(state, index))
        return LB_ERR;
    const int removed = static_cast<int>(index);
    state.items.erase(state.items.begin() + removed);
    if (state.selection == removed)
        state.selection = -1;
    else if (state.selection > removed)
        --state.selection;
    ShowSelection(window, state);
    return Count(state);
}

void DrawOwnerItem(HWND window, HDC dc, int index, const RECT& row, bool selected) {
    const ItemOwner owner = OwnerOf(window);
    DRAWITEMSTRUCT draw{owner.type,
                        owner.id,
                        static_cast<UINT>(index),
                        ODA_DRAWENTIRE,
                        selected ? ODS_SELECTED : 0u,
                        owner.control,
                        dc,
                        row,
                        static_cast<ULONG_PTR>(
                            ControlState<ListBoxState>(window).items[static_cast<std::size_t>(index)].data)};
    SendMessage(owner.recipient, WM_DRAWITEM, owner.id, reinterpret_cast<LPARAM>(&draw));
}

void PaintListBox(HWND window) {
    const ListBoxState& state = ControlState<ListBoxState>(window);
    const RowHeights heights(window);
    const bool ownerDrawn = IsOwnerDrawn(window);
    PaintControl(window, WM_CTLCOLORLISTBOX, state.font, [&](HDC dc, const RECT& client) {
        // Kept because a selected row changes the DC's text colour and the rows after it need the
        // original one back.
        const COLORREF text = GetTextColor(dc);
        int top = 0;
        for (int index = state.top; index < Count(state) && top < client.bottom; ++index) {
            const RECT row{client.left, top, client.right, top + heights.Of(index)};
            top = row.bottom;
            const bool selected = index == state.selection;
            if (ownerDrawn) {
                DrawOwnerItem(window, dc, index, row, selected);
                continue;
            }
            if (selected)
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
            const std::string& label = state.items[static_cast<std::size_t>(index)].text;
            TextOut(dc, row.left + 2, row.top, label.c_str(), static_cast<int>(label.size()));
        }
    });
}

// The item whose row holds the height y, or -1.
int IndexAtHeight(HWND window, int y) {
    const ListBoxState& state = ControlState<ListBoxState>(window);
    if (y < 0)
        return -1;
    const RowHeights heights(window);
    int bottom = 0;
    for (int index = state.top; index < Count(state); ++index) {
        bottom += heights.Of(index);
        if (y < bottom)
            return index;
    }
    return -1;
}

int IndexAt(HWND window, LPARAM point) {
    return IndexAtHeight(window, GET_Y_LPARAM(point));
}

// The low word is an item index, and the high word is 1 when the point is on no item in the client
// area. A point below the last of five items gives 4 and 1; an empty list gives 0 and 1.
LRESULT ItemFromPoint(HWND window, LPARAM point) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const int index = IndexAt(window, point);
    const bool outside = index < 0 || !PtInRect(&client, at);
    const int count = Count(ControlState<ListBoxState>(window));
    const int nearest = index >= 0 ? index : std::max(0, count - 1);
    return MAKELONG(static_cast<WORD>(nearest), outside ? 1 : 0);
}

// Only an owner-drawn list has heights per item; for others a query gives the font's height
// whatever the index, and setting fails. A new height must lie in 1 to 255.
LRESULT ItemHeightMessage(HWND window, UINT message, WPARAM index, LPARAM height) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    const bool own = IsOwnerDrawn(window) && IsIndex(state, index);
    if (message == LB_GETITEMHEIGHT)
        return RowHeights(window).Of(own ? static_cast<int>(index) : -1);
    if (!own || height <= 0 || height > 255)
        return LB_ERR;
    state.items[index].height = static_cast<int>(height);
    Refresh(window, state);
    return LB_OKAY;
}

// Starts from -1 when nothing is selected, so Down chooses item 0. Select holds the target in
// range: in an empty list Home asks for 0 and ends up as -1.
void ListBoxKeyDown(HWND window, WPARAM key) {
    const ListBoxState& state = ControlState<ListBoxState>(window);
    const int rows = VisibleRows(window);
    int target = state.selection;
    switch (static_cast<int>(key)) {
    case VK_UP:
        target = std::max(0, state.selection - 1);
        break;
    case VK_DOWN:
        target = std::min(Count(state) - 1, state.selection + 1);
        break;
    case VK_PRIOR:
        target = std::max(0, state.selection - rows);
        break;
    case VK_NEXT:
        target = std::min(Count(state) - 1, state.selection + rows);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count(state) - 1;
        break;
    default:
        return;
    }
    Select(window, target, true);
}

// Typing finds an item by its first letters: letters typed within a moment of each other make one
// prefix; the same letter again steps on to the next item that starts with it.
void TypeToFind(HWND window, char character) {
    constexpr DWORD kSearchPause = 1000;
    ListBoxState& state = ControlState<ListBoxState>(window);
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps round to 0 between two letters.
    if (now - state.searchTime > kSearchPause)
        state.search.clear();
    state.searchTime = now;
    state.search += character;
    const bool sameLetter = std::all_of(state.search.begin(), state.search.end(),
                                        [&](char typed) { return UpperCase(typed) == UpperCase(character); });
    // Typing s, s searches for s from the item after the selection and so steps through the
    // matches; typing s, t searches for st from the selected item itself.
    const std::string wanted = sameLetter ? std::string(1, character) : state.search;
    // A longer prefix may still be the selected item's; a single letter moves on from it.
    const int from = sameLetter ? state.selection : state.selection - 1;
    const LRESULT found = Find(state, static_cast<WPARAM>(static_cast<INT_PTR>(from)), wanted, false);
    if (found != LB_ERR)
        Select(window, static_cast<int>(found), true);
}

// LB_GETTEXT carries no buffer size: the caller provides room for the text and its final zero, one
// more than the length returned.
LRESULT TextMessage(const ListBoxState& state, UINT message, WPARAM index, LPARAM buffer) {
    if (!IsIndex(state, index))
        return LB_ERR;
    const std::string& text = state.items[index].text;
    if (message == LB_GETTEXT && buffer) {
        std::copy(text.begin(), text.end(), reinterpret_cast<LPTSTR>(buffer));
        reinterpret_cast<LPTSTR>(buffer)[text.size()] = '\0';
    }
    return static_cast<LRESULT>(text.size());
}

LRESULT ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxState& state = ControlState<ListBoxState>(window);
    switch (message) {
    case LB_ADDSTRING:
        return Insert(window, -1, lParam, GetWindowLong(window, GWL_STYLE) & LBS_SORT);
    case LB_INSERTSTRING:
        return Insert(window, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam, false);
    case LB_DELETESTRING:
        return Delete(window, wParam);
    case LB_RESETCONTENT:
        state.items.clear();
        state.selection = -1;
        SetTop(window, state, 0);
        return 0;
    case LB_GETCOUNT:
        return Count(state);
    case LB_GETCURSEL:
        return state.selection;
    case LB_SETCURSEL:
        // An index outside the list, -1 included, clears the selection and answers LB_ERR. No
        // notice goes out, since the program itself made the change.
        Select(window, IsIndex(state, wParam) ? static_cast<int>(wParam) : -1, false);
        return IsIndex(state, wParam) ? static_cast<LRESULT>(wParam) : LB_ERR;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        return TextMessage(state, message, wParam, lParam);
    case LB_GETITEMDATA:
        return IsIndex(state, wParam) ? state.items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!IsIndex(state, wParam))
            return LB_ERR;
        state.items[wParam].data = lParam;
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return lParam ? Find(state, wParam, reinterpret_cast<LPCTSTR>(lParam), message == LB_FINDSTRINGEXACT)
                      : LB_ERR;
    case LB_GETTOPINDEX:
        return state.top;
    case LB_SETTOPINDEX:
        if (!IsIndex(state, wParam))
            return LB_ERR;
        SetTop(window, state, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
    case LB_SETITEMHEIGHT:
        return ItemHeightMessage(window, message, wParam, lParam);
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(window, lParam);
    default:
        // A list message this control does not keep (LB_SETSEL, LB_GETITEMHEIGHT...) changes nothing.
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

// Call it before items are added to an owner-drawn list: each is measured when inserted, and the
// request goes to the owner known at that time.
void ServeComboBox(HWND list, HWND combo) {
    ControlState<ListBoxState>(list).combo = combo;
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An answer from the shared handler is final. A new font also changes the row height, so the
    // list is fitted to whole rows again after that handler has run.
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<ListBoxState>(window, message, wParam, lParam)) {
        if (message == WM_SETFONT)
            FitWholeRows(window);
        return *shared;
    }
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
        return ListMessage(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintListBox(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (GetFocus() != window)
            SetFocus(window);
        Select(window, IndexAt(window, lParam), true);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (IndexAt(window, lParam) >= 0 && (GetWindowLong(window, GWL_STYLE) & LBS_NOTIFY))
            NotifyParent(window, LBN_DBLCLK);
        return 0;
    case WM_CREATE:
        // Must be set before Refresh, which leaves the bar alone while the flag is false.
        ControlState<ListBoxState>(window).hasBar =
            reinterpret_cast<const CREATESTRUCT*>(lParam)->style & WS_VSCROLL;
        FitWholeRows(window);
        Refresh(window, ControlState<ListBoxState>(window));
        return 0;
    case WM_SIZE:
        FitWholeRows(window);
        // The same top goes through SetTop again, because another client height changes both the
        // last page's top and the bar's page.
        SetTop(window, ControlState<ListBoxState>(window), ControlState<ListBoxState>(window).top);
        return 0;
    case WM_VSCROLL:
        Scroll(window, wParam);
        return 0;
    case WM_MOUSEWHEEL: {
        ListBoxState& state = ControlState<ListBoxState>(window);
        // One wheel notch is a delta of 120 and moves three rows; turning forward is positive and
        // lowers the top. A delta under 120 divides to 0.
        SetTop(window, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    }
    case WM_KEYDOWN:
        ListBoxKeyDown(window, wParam);
        return 0;
    case WM_CHAR:
        // Space and control characters such as Enter do not join the search.
        if (static_cast<unsigned char>(wParam) > ' ')
            TypeToFind(window, static_cast<char>(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user
