#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/ArrowButton.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/TextBuffer.h"

#include <algorithm>
#include <string>

namespace user {

namespace {

// The open list is a "ComboLBox": a list box popup that keeps its combo box after the list box's state.
constexpr int kComboIndex = static_cast<int>(sizeof(LONG_PTR));
// The field's sunken edge and a pixel of space inside it, above and below the text.
constexpr int kFieldPadding = 6;
// The edit control of a drop-down combo box, as the platform numbers it.
constexpr int kEditId = 1001;

struct ComboState : ControlBase {
    HWND list = nullptr;
    // CBS_DROPDOWN only: the field where the text is typed.
    HWND edit = nullptr;
    // Field and open list together, as the combo box was made.
    int dropHeight = 0;
    // Owner-drawn only: the height of the field's item, as its owner asked.
    int fieldItemHeight = 0;
    bool dropped = false;
};

ComboState& StateOf(HWND combo) {
    return ControlState<ComboState>(combo);
}

HWND ListOf(HWND combo) {
    return StateOf(combo).list;
}

LRESULT SendList(HWND combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(ListOf(combo), message, wParam, lParam);
}

int FontHeight(HWND combo) {
    const HDC dc = GetDC(combo);
    const HGDIOBJ previous = SelectObject(dc, ControlFont(StateOf(combo).font));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);
    return std::max(1, static_cast<int>(metrics.tmHeight));
}

DWORD ComboStyleOf(HWND combo) {
    return static_cast<DWORD>(GetWindowLong(combo, GWL_STYLE));
}

bool IsOwnerDrawn(HWND combo) {
    return ComboStyleOf(combo) & CBS_OWNERDRAWVARIABLE;
}

int FieldItemHeight(HWND combo) {
    const int own = StateOf(combo).fieldItemHeight;
    return own > 0 ? own : FontHeight(combo);
}

int FieldHeight(HWND combo) {
    return FieldItemHeight(combo) + kFieldPadding;
}

// Where the field's text or item goes: inside the sunken edge, left of the arrow button.
RECT FieldRect(HWND combo) {
    RECT area{};
    GetClientRect(combo, &area);
    InflateRect(&area, -2, -2);
    const int buttonLeft = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
    return RECT{area.left + 1, area.top + 1, buttonLeft - 1, area.bottom - 1};
}

void FitFieldHeight(HWND combo) {
    RECT rect{};
    GetWindowRect(combo, &rect);
    SetWindowPos(combo, nullptr, 0, 0, rect.right - rect.left, FieldHeight(combo),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const ComboState& state = StateOf(combo);
    if (state.edit) {
        const RECT field = FieldRect(combo);
        MoveWindow(state.edit, field.left, field.top, field.right - field.left, field.bottom - field.top,
                   TRUE);
    }
}

std::string SelectedText(HWND combo) {
    const LRESULT selection = SendList(combo, LB_GETCURSEL);
    if (selection < 0)
        return {};
    std::string text(static_cast<std::size_t>(SendList(combo, LB_GETTEXTLEN, static_cast<WPARAM>(selection))),
                     '\0');
    SendList(combo, LB_GETTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

// The list shows as many items as there are, at most as many as fit under the field in the height the
// combo box was made with, and at least one row.
int ListHeight(HWND combo) {
    const int room = StateOf(combo).dropHeight - FieldHeight(combo);
    const int count = static_cast<int>(SendList(combo, LB_GETCOUNT));
    int height = static_cast<int>(SendList(combo, LB_GETITEMHEIGHT, 0));
    for (int index = 1; index < count; ++index) {
        const int next = static_cast<int>(SendList(combo, LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
        if (height + next > room)
            break;
        height += next;
    }
    return height + 2 * GetSystemMetrics(SM_CYBORDER);
}

// The field of a drop-down combo box shows the chosen item's text.
void ShowChoiceInEdit(HWND combo) {
    const ComboState& state = StateOf(combo);
    if (!state.edit || SendList(combo, LB_GETCURSEL) < 0)
        return;
    SetWindowText(state.edit, SelectedText(combo).c_str());
    SendMessage(state.edit, EM_SETSEL, 0, -1);
}

void Open(HWND combo) {
    ComboState& state = StateOf(combo);
    if (state.dropped)
        return;
    NotifyParent(combo, CBN_DROPDOWN);
    RECT rect{};
    GetWindowRect(combo, &rect);
    SetWindowPos(state.list, HWND_TOPMOST, rect.left, rect.bottom, rect.right - rect.left, ListHeight(combo),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Brings the selection into the view of the list's new size.
    SendList(combo, LB_SETCURSEL, static_cast<WPARAM>(SendList(combo, LB_GETCURSEL)));
    state.dropped = true;
    SetCapture(state.list);
    InvalidateRect(combo, nullptr, TRUE);
}

void Close(HWND combo) {
    ComboState& state = StateOf(combo);
    if (!state.dropped)
        return;
    state.dropped = false;
    ShowWindow(state.list, SW_HIDE);
    if (GetCapture() == state.list)
        ReleaseCapture();
    InvalidateRect(combo, nullptr, TRUE);
    NotifyParent(combo, CBN_CLOSEUP);
}

void Toggle(HWND combo) {
    if (StateOf(combo).dropped)
        Close(combo);
    else
        Open(combo);
}

// A selection made by the user: clamped to the items, notified when it changed.
void Choose(HWND combo, int index) {
    const int count = static_cast<int>(SendList(combo, LB_GETCOUNT));
    if (count == 0)
        return;
    const int target = std::clamp(index, 0, count - 1);
    if (target == SendList(combo, LB_GETCURSEL))
        return;
    SendList(combo, LB_SETCURSEL, static_cast<WPARAM>(target));
    ShowChoiceInEdit(combo);
    InvalidateRect(combo, nullptr, TRUE);
    NotifyParent(combo, CBN_SELCHANGE);
}

void ComboBoxKeyDown(HWND combo, WPARAM key) {
    const int selection = static_cast<int>(SendList(combo, LB_GETCURSEL));
    switch (static_cast<int>(key)) {
    case VK_UP:
    case VK_LEFT:
        Choose(combo, std::max(0, selection - 1));
        break;
    case VK_DOWN:
    case VK_RIGHT:
        Choose(combo, selection + 1);
        break;
    case VK_HOME:
        Choose(combo, 0);
        break;
    case VK_END:
        Choose(combo, static_cast<int>(SendList(combo, LB_GETCOUNT)) - 1);
        break;
    case VK_F4:
        Toggle(combo);
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        Close(combo);
        break;
    default:
        break;
    }
}

// The owner draws the chosen item (itemID -1 when there is none) into the field.
void DrawOwnerField(HWND combo, HDC dc, const RECT& field, bool highlighted) {
    const LRESULT selection = SendList(combo, LB_GETCURSEL);
    const UINT state = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0u) |
                       (IsWindowEnabled(combo) ? 0u : ODS_DISABLED);
    const auto id = static_cast<UINT>(GetDlgCtrlID(combo));
    const auto data = selection < 0 ? 0 : SendList(combo, LB_GETITEMDATA, static_cast<WPARAM>(selection));
    DRAWITEMSTRUCT draw{ODT_COMBOBOX, id,    static_cast<UINT>(selection), ODA_DRAWENTIRE, state, combo,
                        dc,           field, static_cast<ULONG_PTR>(data)};
    SendMessage(GetParent(combo), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&draw));
}

void PaintComboBox(HWND combo) {
    const ComboState& state = StateOf(combo);
    PaintControl(combo, WM_CTLCOLORLISTBOX, state.font, [&](HDC dc, const RECT& client) {
        RECT area = client;
        DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        RECT field = FieldRect(combo);
        RECT button{field.right + 1, area.top, area.right, area.bottom};
        DrawArrowButton(dc, button, ArrowDirection::Down, state.dropped);
        const bool highlighted = GetFocus() == combo && !state.dropped;
        if (state.edit)
            return;
        if (IsOwnerDrawn(combo)) {
            DrawOwnerField(combo, dc, field, highlighted);
            return;
        }
        if (highlighted)
            FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!IsWindowEnabled(combo) ? COLOR_GRAYTEXT
                                     : highlighted           ? COLOR_HIGHLIGHTTEXT
                                                             : COLOR_WINDOWTEXT));
        field.left += 2;
        const std::string text = SelectedText(combo);
        DrawText(dc, text.c_str(), -1, &field, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    });
}

// The usual resource form gives the combo box WS_VSCROLL: the bar belongs to its open list, not to
// the field. Taken off before the frame is laid out, so the field keeps its whole width. The open list
// has its bar with or without the style: a list that holds more items than it shows must scroll.
void GiveBarToList(HWND combo) {
    const auto style = static_cast<DWORD>(GetWindowLong(combo, GWL_STYLE));
    if (style & WS_VSCROLL)
        SetWindowLong(combo, GWL_STYLE, static_cast<LONG>(style & ~WS_VSCROLL));
}

void CreateList(HWND combo, const CREATESTRUCT& create) {
    ComboState& state = StateOf(combo);
    state.dropHeight = create.cy;
    const DWORD sort = (create.style & CBS_SORT) ? LBS_SORT : 0;
    const DWORD ownerDrawn = (create.style & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0;
    HWND owner = GetAncestor(combo, GA_ROOT);
    state.list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "",
                                WS_POPUP | WS_BORDER | WS_VSCROLL | sort | ownerDrawn, 0, 0, 0, 0,
                                owner ? owner : combo, nullptr, nullptr, nullptr);
    SetWindowLongPtr(state.list, kComboIndex, reinterpret_cast<LONG_PTR>(combo));
    ServeComboBox(state.list, combo);
}

// The owner tells the field's height before anything is shown.
void MeasureField(HWND combo) {
    const auto id = static_cast<UINT>(GetDlgCtrlID(combo));
    MEASUREITEMSTRUCT measure{
        ODT_COMBOBOX, id, static_cast<UINT>(-1), 0, static_cast<UINT>(FontHeight(combo)), 0};
    SendMessage(GetParent(combo), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&measure));
    StateOf(combo).fieldItemHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

LRESULT ComboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

void CreateEdit(HWND combo, const CREATESTRUCT& create) {
    ComboState& state = StateOf(combo);
    const DWORD scroll = (create.style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0;
    state.edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | scroll, 0, 0, 0, 0, combo,
                                reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kEditId)), nullptr, nullptr);
    SetWindowLongPtr(state.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProcedure));
}

// The keys that work the list reach the combo box from its edit control; the rest are the edit's.
LRESULT ComboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    // The combo box's state is gone while the two are destroyed.
    const auto* state = reinterpret_cast<const ComboState*>(GetWindowLongPtr(combo, 0));
    if (!state)
        return EditProcedure(edit, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 ||
            (state->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))) {
            ComboBoxKeyDown(combo, wParam);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return EditProcedure(edit, message, wParam, lParam) | DLGC_WANTARROWS |
               (state->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KILLFOCUS:
        Close(combo);
        break;
    default:
        break;
    }
    return EditProcedure(edit, message, wParam, lParam);
}

std::optional<LRESULT> ComboEditMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND edit = StateOf(combo).edit;
    if (!edit)
        return std::nullopt;
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return SendMessage(edit, message, wParam, lParam);
    case CB_LIMITTEXT:
        SendMessage(edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case WM_SETFOCUS:
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        return 0;
    case WM_COMMAND:
        if (HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE)
            NotifyParent(combo, CBN_EDITCHANGE);
        return 0;
    case WM_ENABLE:
        EnableWindow(edit, static_cast<BOOL>(wParam));
        InvalidateRect(combo, nullptr, TRUE);
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT ItemHeightMessage(HWND combo, UINT message, WPARAM index, LPARAM height) {
    if (static_cast<INT_PTR>(index) >= 0)
        return SendList(combo, message == CB_SETITEMHEIGHT ? LB_SETITEMHEIGHT : LB_GETITEMHEIGHT, index,
                        height);
    if (message == CB_GETITEMHEIGHT)
        return FieldItemHeight(combo);
    if (height <= 0 || height > 255)
        return CB_ERR;
    StateOf(combo).fieldItemHeight = static_cast<int>(height);
    FitFieldHeight(combo);
    InvalidateRect(combo, nullptr, TRUE);
    return CB_OKAY;
}

// The list box message each item message of the combo box stands for.
UINT ListMessageFor(UINT message) {
    switch (message) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_RESETCONTENT:
        return LB_RESETCONTENT;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_SETCURSEL:
        return LB_SETCURSEL;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    default:
        return 0;
    }
}

std::optional<LRESULT> ComboMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const UINT listMessage = ListMessageFor(message)) {
        const LRESULT result = SendList(combo, listMessage, wParam, lParam);
        InvalidateRect(combo, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(combo);
        else
            Close(combo);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return StateOf(combo).dropped ? TRUE : FALSE;
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT:
        return ItemHeightMessage(combo, message, wParam, lParam);
    case WM_GETTEXT:
        return CopyToMessageBuffer(SelectedText(combo), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(SelectedText(combo).size());
    default:
        return std::nullopt;
    }
}

// A press in the open list picks the item under it; anywhere else (the list has the capture) it only
// closes the list.
void PressInList(HWND list, HWND combo, LPARAM point) {
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    // The list keeps the mouse, so a press on its own scroll bar comes here: the bar takes it.
    POINT screen = at;
    ClientToScreen(list, &screen);
    const LPARAM screenPoint = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    if (SendMessage(list, WM_NCHITTEST, 0, screenPoint) == HTVSCROLL) {
        DefWindowProc(list, WM_NCLBUTTONDOWN, HTVSCROLL, screenPoint);
        return;
    }
    const auto found = static_cast<DWORD>(SendMessage(list, LB_ITEMFROMPOINT, 0, point));
    Close(combo);
    if (HIWORD(found) == 0)
        Choose(combo, LOWORD(found));
}

} // namespace

LRESULT ComboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFONT && ListOf(combo))
        SendList(combo, WM_SETFONT, wParam, lParam);
    if (message == WM_SETFONT && StateOf(combo).edit)
        SendMessage(StateOf(combo).edit, WM_SETFONT, wParam, lParam);
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<ComboState>(combo, message, wParam, lParam)) {
        if (message == WM_SETFONT)
            FitFieldHeight(combo);
        return *shared;
    }
    if (const std::optional<LRESULT> answer = ComboEditMessage(combo, message, wParam, lParam))
        return *answer;
    if (const std::optional<LRESULT> answer = ComboMessage(combo, message, wParam, lParam))
        return *answer;
    switch (message) {
    case WM_NCCREATE:
        GiveBarToList(combo);
        return DefWindowProc(combo, message, wParam, lParam);
    case WM_CREATE: {
        const auto& create = *reinterpret_cast<const CREATESTRUCT*>(lParam);
        CreateList(combo, create);
        if ((create.style & CBS_DROPDOWNLIST) == CBS_DROPDOWN)
            CreateEdit(combo, create);
        if (create.style & CBS_OWNERDRAWVARIABLE)
            MeasureField(combo);
        FitFieldHeight(combo);
        return 0;
    }
    case WM_DESTROY:
        DestroyWindow(ListOf(combo));
        return 0;
    case WM_PAINT:
        PaintComboBox(combo);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != combo)
            SetFocus(combo);
        Toggle(combo);
        return 0;
    case WM_KEYDOWN:
        ComboBoxKeyDown(combo, wParam);
        return 0;
    case WM_CHAR: {
        // The first letters of an item pick it, open or closed.
        const LRESULT before = SendList(combo, LB_GETCURSEL);
        SendList(combo, WM_CHAR, wParam, lParam);
        if (SendList(combo, LB_GETCURSEL) != before) {
            InvalidateRect(combo, nullptr, TRUE);
            NotifyParent(combo, CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Open, the wheel scrolls the list; closed, it steps through the items.
        if (StateOf(combo).dropped)
            SendList(combo, message, wParam, lParam);
        else
            Choose(combo, static_cast<int>(SendList(combo, LB_GETCURSEL)) -
                              GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(combo, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        Close(combo);
        InvalidateRect(combo, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(combo, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // While open, Enter and Escape close the list instead of the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (StateOf(combo).dropped ? DLGC_WANTALLKEYS : 0);
    default:
        return DefWindowProc(combo, message, wParam, lParam);
    }
}

LRESULT ComboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto combo = reinterpret_cast<HWND>(GetWindowLongPtr(list, kComboIndex));
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (combo)
            PressInList(list, combo, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the list cannot stay open.
        if (combo && reinterpret_cast<HWND>(lParam) != list)
            Close(combo);
        return 0;
    default:
        return ListBoxProcedure(list, message, wParam, lParam);
    }
}

} // namespace user
