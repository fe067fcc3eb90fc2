/*
 * Runs a list of rows under text columns, with an optional header, in which rows can be selected
 * and focused. ListViewProcedure tries the shared messages, then the LVM_ messages in
 * ListViewMessage, then the window messages for painting, input and scrolling. One ListViewState
 * per window holds the columns, the rows and the first row shown, which SetTop alone changes.
 * Marks on existing rows change through ChangeState, so keys, presses and LVM_SETITEMSTATE give
 * the parent the same notices. Positions are not stored: painting and hit testing work them out
 * from the font, the style and the top row, and must agree on the header and row heights.
 */
#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace user {

namespace {

constexpr int kTextMargin = 4;
constexpr int kWheelRows = 3;

struct ListColumn {
    std::string title;
    int width = 0;
    int format = LVCFMT_LEFT;
};

struct ListRow {
    // One text per column; missing ones are empty.
    std::vector<std::string> texts;
    LPARAM data = 0;
    UINT state = 0;
};

struct ListViewState : ControlBase {
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    int top = 0;
};

bool ListViewHasBar(HWND window) {
    return !(GetWindowLong(window, GWL_STYLE) & LVS_NOSCROLL);
}

ListViewState& StateOf(HWND window) {
    return ControlState<ListViewState>(window);
}

int RowCount(const ListViewState& state) {
    return static_cast<int>(state.rows.size());
}

bool IsRow(const ListViewState& state, INT_PTR index) {
    return index >= 0 && index < RowCount(state);
}

int TextHeight(HWND window) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, ControlFont(StateOf(window).font));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return std::max(1, static_cast<int>(metrics.tmHeight));
}

// Painting, hit testing and the page size take the row height from here, so a change of the 2
// extra pixels reaches them together.
int RowHeight(HWND window) {
    return TextHeight(window) + 2;
}

// 0 without a header, which both moves the rows up to the top edge and makes PaintListView draw
// none.
int HeaderHeight(HWND window) {
    return (GetWindowLong(window, GWL_STYLE) & LVS_NOCOLUMNHEADER) ? 0 : TextHeight(window) + 6;
}

int VisibleListViewRows(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // Only whole rows count. With a text height of 16 the header takes 22 and a row 18, so a
    // client height of 200 gives 178 / 18 = 9 rows. The minimum of 1 keeps paging moving in a
    // window too low for a row.
    return std::max(1, (client.bottom - HeaderHeight(window)) / RowHeight(window));
}

RECT RowRect(HWND window, int index) {
    RECT client{};
    GetClientRect(window, &client);
    // With header 22 and rows of 18, row 7 at top 5 starts at 22 + 2 * 18 = 58. A row scrolled off
    // the top still gets a rectangle, above the place of the first row shown.
    const int top = HeaderHeight(window) + (index - StateOf(window).top) * RowHeight(window);
    return RECT{client.left, top, client.right, top + RowHeight(window)};
}

// The frame's bar shows while not every row fits.
void ShowListViewBar(HWND window, const ListViewState& state) {
    // 30 rows with 9 visible give the range 0 to 29 with page 9, so the bar stops at 21, the same
    // limit that SetTop uses.
    const SCROLLINFO bar{sizeof(SCROLLINFO),
                         SIF_RANGE | SIF_PAGE | SIF_POS,
                         0,
                         RowCount(state) - 1,
                         static_cast<UINT>(VisibleListViewRows(window)),
                         state.top,
                         0};
    SetScrollInfo(window, SB_VERT, &bar, TRUE);
}

void SetTop(HWND window, int top) {
    ListViewState& state = StateOf(window);
    // The inner max keeps the upper limit from falling below 0 when all rows fit, as clamp needs
    // its limits in order. Callers that changed only the rows or the size pass the present top to
    // have it checked and the list repainted.
    state.top = std::clamp(top, 0, std::max(0, RowCount(state) - VisibleListViewRows(window)));
    InvalidateRect(window, nullptr, TRUE);
    if (ListViewHasBar(window))
        ShowListViewBar(window, state);
}

// WM_VSCROLL from the frame's bar.
void ScrollListView(HWND window, WPARAM request) {
    const ListViewState& state = StateOf(window);
    SetTop(window, RequestedTopRow(request, state.top, VisibleListViewRows(window), RowCount(state)));
}

// Scrolls as little as possible: with 9 visible rows from top 0, row 12 gives top 12 - 9 + 1 = 4
// and becomes the last whole row. A row already in view changes nothing.
void EnsureVisible(HWND window, int index) {
    const ListViewState& state = StateOf(window);
    if (index < state.top)
        SetTop(window, index);
    else if (index >= state.top + VisibleListViewRows(window))
        SetTop(window, index - VisibleListViewRows(window) + 1);
}

// Grows the row with empty texts up to the column, which must not be negative. The reference holds
// only until the row's texts change again.
std::string& TextOf(ListRow& row, int column) {
    if (static_cast<int>(row.texts.size()) <= column)
        row.texts.resize(static_cast<std::size_t>(column) + 1);
    return row.texts[static_cast<std::size_t>(column)];
}

std::string CellText(const ListRow& row, int column) {
    return column < static_cast<int>(row.texts.size()) ? row.texts[static_cast<std::size_t>(column)] : "";
}

void Notify(HWND window, NMLISTVIEW& notice, UINT code) {
    notice.hdr = NMHDR{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
    SendMessage(GetParent(window), WM_NOTIFY, static_cast<WPARAM>(notice.hdr.idFrom),
                reinterpret_cast<LPARAM>(&notice));
}

// Sets the masked state bits of one row, telling the parent when they changed.
void ChangeState(HWND window, int index, UINT state, UINT mask) {
    ListRow& row = StateOf(window).rows[static_cast<std::size_t>(index)];
    const UINT old = row.state;
    // Bits outside the mask stay: a selected and focused row given state 0 with mask LVIS_SELECTED
    // keeps its focus mark.
    row.state = (row.state & ~mask) | (state & mask);
    if (row.state == old)
        return;
    InvalidateRect(window, nullptr, TRUE);
    // What the notice needs from the row is copied before Notify, because the parent may change
    // the rows while it handles the message and the reference would not outlive that.
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.uNewState = row.state;
    notice.uOldState = old;
    notice.uChanged = LVIF_STATE;
    notice.lParam = row.data;
    Notify(window, notice, LVN_ITEMCHANGED);
}

// The row alone selected and focused (-1: none).
void SelectOnly(HWND window, int index) {
    constexpr UINT kMarks = LVIS_SELECTED | LVIS_FOCUSED;
    // The other rows lose their marks first, so the parent hears of a deselection before the new
    // selection, and the view moves last. Rows already in the wanted state send nothing.
    for (int other = 0; other < RowCount(StateOf(window)); ++other)
        if (other != index)
            ChangeState(window, other, 0, kMarks);
    if (index >= 0) {
        ChangeState(window, index, kMarks, kMarks);
        EnsureVisible(window, index);
    }
}

// The row and column under a client point; the flags say whether it is on an item.
LVHITTESTINFO HitTest(HWND window, POINT point) {
    const ListViewState& state = StateOf(window);
    // Starts as a miss; a point on the header, below the last row or right of the last column
    // leaves it so.
    LVHITTESTINFO hit{point, LVHT_NOWHERE, -1, 0};
    RECT client{};
    GetClientRect(window, &client);
    if (!PtInRect(&client, point) || point.y < HeaderHeight(window))
        return hit;
    // With header 22, rows of 18 and top 5, a y of 60 gives 5 + 38 / 18 = 7.
    const int index = state.top + (point.y - HeaderHeight(window)) / RowHeight(window);
    if (!IsRow(state, index))
        return hit;
    int right = 0;
    for (std::size_t column = 0; column < state.columns.size(); ++column) {
        // The running sum is the column's right edge. With widths 80 and 120, x = 100 passes 80
        // and stops at 200, in column 1; a column of width 0 is never hit.
        right += state.columns[column].width;
        if (point.x < right) {
            hit.flags = LVHT_ONITEMLABEL;
            hit.iItem = index;
            hit.iSubItem = static_cast<int>(column);
            break;
        }
    }
    return hit;
}

UINT FormatOf(const ListColumn& column) {
    // The mask drops the other format bits, which would otherwise keep an aligned column from
    // matching its case; both alignment bits together fall to the left default.
    switch (column.format & (LVCFMT_RIGHT | LVCFMT_CENTER)) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// The rectangle comes by value and serves as a cursor: each column's right edge is the next one's
// left. The callback supplies the text, so the header and the rows share one layout.
void DrawCells(HDC dc, const ListViewState& state, RECT row, const std::function<std::string(int)>& text) {
    for (std::size_t column = 0; column < state.columns.size(); ++column) {
        row.right = row.left + state.columns[column].width;
        RECT cell{row.left + kTextMargin, row.top, row.right - kTextMargin, row.bottom};
        const std::string label = text(static_cast<int>(column));
        // DT_VCENTER works only with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as it is.
        DrawText(dc, label.c_str(), -1, &cell,
                 FormatOf(state.columns[column]) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                     DT_END_ELLIPSIS);
        row.left = row.right;
    }
}

void PaintHeader(HWND window, HDC dc, const ListViewState& state, const RECT& client) {
    const RECT header{client.left, client.top, client.right, HeaderHeight(window)};
    FillRect(dc, &header, GetSysColorBrush(COLOR_BTNFACE));
    RECT cell = header;
    for (const ListColumn& column : state.columns) {
        cell.right = cell.left + column.width;
        RECT edge = cell;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        cell.left = cell.right;
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCells(dc, state, header,
              [&](int column) { return state.columns[static_cast<std::size_t>(column)].title; });
}

void PaintListView(HWND window) {
    const ListViewState& state = StateOf(window);
    PaintControl(window, WM_CTLCOLORLISTBOX, state.font, [&](HDC dc, const RECT& client) {
        // Saved before the loop, because a selected row sets the highlight colour and the next row
        // needs the original.
        const COLORREF text = GetTextColor(dc);
        const bool showSelection =
            GetFocus() == window || (GetWindowLong(window, GWL_STYLE) & LVS_SHOWSELALWAYS);
        for (int index = state.top; index < RowCount(state); ++index) {
            const RECT row = RowRect(window, index);
            // The first row that starts below the client ends the loop; a row cut by the edge is
            // still drawn.
            if (row.top >= client.bottom)
                break;
            const ListRow& item = state.rows[static_cast<std::size_t>(index)];
            const bool selected = showSelection && (item.state & LVIS_SELECTED);
            if (selected)
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
            DrawCells(dc, state, row, [&](int column) { return CellText(item, column); });
        }
        if (HeaderHeight(window) > 0)
            PaintHeader(window, dc, state, client);
    });
}

// Cuts the text to the buffer and ends it with a zero: cchTextMax 5 turns Monday into Mond and
// returns 4. Without a buffer nothing is written and the result is 0.
LRESULT CopyText(const std::string& text, LVITEM& item) {
    if (!item.pszText || item.cchTextMax <= 0)
        return 0;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::copy_n(text.begin(), length, item.pszText);
    item.pszText[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT InsertColumn(HWND window, WPARAM at, const LVCOLUMN* column) {
    ListViewState& state = StateOf(window);
    if (!column)
        return -1;
    // A position past the end appends, and a negative one goes to the front.
    const auto index =
        std::clamp<INT_PTR>(static_cast<INT_PTR>(at), 0, static_cast<INT_PTR>(state.columns.size()));
    ListColumn made;
    if ((column->mask & LVCF_TEXT) && column->pszText)
        made.title = column->pszText;
    if (column->mask & LVCF_WIDTH)
        made.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT)
        made.format = column->fmt;
    state.columns.insert(state.columns.begin() + index, std::move(made));
    // The texts move with their columns. A row too short to reach the new column needs nothing,
    // since its missing texts read as empty.
    for (ListRow& row : state.rows)
        if (static_cast<INT_PTR>(row.texts.size()) > index)
            row.texts.insert(row.texts.begin() + index, std::string());
    InvalidateRect(window, nullptr, TRUE);
    return index;
}

// Only column 0 makes a row; the texts of further columns come through SetItem. Returns the index
// the row really got, which the clamp may have changed, or -1 on failure.
LRESULT InsertItem(HWND window, const LVITEM* item) {
    ListViewState& state = StateOf(window);
    if (!item || item->iSubItem != 0)
        return -1;
    const int index = std::clamp(item->iItem, 0, RowCount(state));
    ListRow row;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        row.texts.emplace_back(item->pszText);
    if (item->mask & LVIF_PARAM)
        row.data = item->lParam;
    if (item->mask & LVIF_STATE)
        row.state = item->state & item->stateMask;
    state.rows.insert(state.rows.begin() + index, std::move(row));
    // The top row number stays, but SetTop is needed for the repaint and the bar's new range.
    SetTop(window, state.top);
    return index;
}

// LVM_SETITEM and LVM_SETITEMTEXT: the masked parts of one cell or row.
LRESULT SetItem(HWND window, const LVITEM* item) {
    ListViewState& state = StateOf(window);
    if (!item || !IsRow(state, item->iItem) || item->iSubItem < 0)
        return FALSE;
    ListRow& row = state.rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT)
        TextOf(row, item->iSubItem) = item->pszText ? item->pszText : "";
    if (item->mask & LVIF_PARAM)
        row.data = item->lParam;
    InvalidateRect(window, nullptr, TRUE);
    // The state comes last, so that the LVN_ITEMCHANGED notice already carries the new lParam.
    if (item->mask & LVIF_STATE)
        ChangeState(window, item->iItem, item->state, item->stateMask);
    return TRUE;
}

LRESULT GetItem(HWND window, LVITEM* item) {
    ListViewState& state = StateOf(window);
    if (!item || !IsRow(state, item->iItem))
        return FALSE;
    const ListRow& row = state.rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT)
        CopyText(CellText(row, item->iSubItem), *item);
    if (item->mask & LVIF_PARAM)
        item->lParam = row.data;
    // The caller chooses the bits through stateMask; a mask of 0 yields 0.
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    return TRUE;
}

// Looks at the rows after start, so -1 searches from row 0. The LVNI_ flags are turned into LVIS_
// bits, and a row must hold all those asked for; with neither flag the next row matches at once.
LRESULT NextItem(const ListViewState& state, WPARAM start, LPARAM flags) {
    const UINT wanted = static_cast<UINT>(flags) & (LVNI_SELECTED | LVNI_FOCUSED);
    const UINT marks =
        ((wanted & LVNI_SELECTED) ? LVIS_SELECTED : 0u) | ((wanted & LVNI_FOCUSED) ? LVIS_FOCUSED : 0u);
    for (int index = static_cast<int>(static_cast<INT_PTR>(start)) + 1; index < RowCount(state); ++index)
        if ((state.rows[static_cast<std::size_t>(index)].state & marks) == marks)
            return index;
    return -1;
}

LRESULT SetItemState(HWND window, WPARAM index, const LVITEM* item) {
    ListViewState& state = StateOf(window);
    if (!item)
        return FALSE;
    if (static_cast<INT_PTR>(index) == -1) {
        for (int row = 0; row < RowCount(state); ++row)
            ChangeState(window, row, item->state, item->stateMask);
        return TRUE;
    }
    if (!IsRow(state, static_cast<INT_PTR>(index)))
        return FALSE;
    ChangeState(window, static_cast<int>(index), item->state, item->stateMask);
    return TRUE;
}

LRESULT DeleteItem(HWND window, WPARAM index) {
    ListViewState& state = StateOf(window);
    if (!IsRow(state, static_cast<INT_PTR>(index)))
        return FALSE;
    state.rows.erase(state.rows.begin() + static_cast<INT_PTR>(index));
    // With 9 rows visible, going from 30 rows to 29 lowers the largest top from 21 to 20, so the
    // present top is checked again.
    SetTop(window, state.top);
    return TRUE;
}

LRESULT GetColumn(const ListColumn& column, LVCOLUMN& info) {
    if (info.mask & LVCF_FMT)
        info.fmt = column.format;
    if (info.mask & LVCF_WIDTH)
        info.cx = column.width;
    if ((info.mask & LVCF_TEXT) && info.pszText && info.cchTextMax > 0) {
        const std::size_t length =
            std::min(column.title.size(), static_cast<std::size_t>(info.cchTextMax - 1));
        std::copy_n(column.title.begin(), length, info.pszText);
        info.pszText[length] = '\0';
    }
    return TRUE;
}

LRESULT ColumnMessage(HWND window, UINT message, WPARAM index, LPARAM lParam) {
    ListViewState& state = StateOf(window);
    const bool known = static_cast<INT_PTR>(index) >= 0 && index < state.columns.size();
    switch (message) {
    case LVM_INSERTCOLUMNA:
        return InsertColumn(window, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
        if (!known)
            return FALSE;
        state.columns.erase(state.columns.begin() + static_cast<INT_PTR>(index));
        // The counterpart of the loop in InsertColumn: rows long enough lose the text of that
        // column, so the later texts stay under their titles.
        for (ListRow& row : state.rows)
            if (row.texts.size() > index)
                row.texts.erase(row.texts.begin() + static_cast<INT_PTR>(index));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return known ? state.columns[index].width : 0;
    case LVM_GETCOLUMNA:
        return known && lParam ? GetColumn(state.columns[index], *reinterpret_cast<LVCOLUMN*>(lParam))
                               : FALSE;
    default: // LVM_SETCOLUMNWIDTH
        if (!known)
            return FALSE;
        // The width is the low word read as signed: 0xFFFF becomes -1 and then 0, not 65535.
        state.columns[index].width =
            std::max(0, static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)))));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
}

LRESULT HitTestMessage(HWND window, LPARAM lParam) {
    auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
    if (!info)
        return -1;
    *info = HitTest(window, info->pt);
    return info->iItem;
}

// An empty result means the message is not one of these, and ListViewProcedure goes on with it; a
// 0 or FALSE is a finished answer.
std::optional<LRESULT> ListViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListViewState& state = StateOf(window);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return RowCount(state);
    case LVM_GETITEMA:
        return GetItem(window, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMA:
        return SetItem(window, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEMA:
        return InsertItem(window, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
        return DeleteItem(window, wParam);
    case LVM_DELETEALLITEMS:
        state.rows.clear();
        SetTop(window, 0);
        return TRUE;
    case LVM_GETNEXTITEM:
        return NextItem(state, wParam, lParam);
    case LVM_GETITEMRECT:
        if (!IsRow(state, static_cast<INT_PTR>(wParam)) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = RowRect(window, static_cast<int>(wParam));
        return TRUE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return HitTestMessage(window, lParam);
    case LVM_ENSUREVISIBLE:
        if (!IsRow(state, static_cast<INT_PTR>(wParam)))
            return FALSE;
        EnsureVisible(window, static_cast<int>(wParam));
        return TRUE;
    case LVM_INSERTCOLUMNA:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNA:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
        return ColumnMessage(window, message, wParam, lParam);
    case LVM_GETTOPINDEX:
        return state.top;
    case LVM_SETITEMSTATE:
        return SetItemState(window, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
        return IsRow(state, static_cast<INT_PTR>(wParam))
                   ? static_cast<LRESULT>(state.rows[wParam].state & static_cast<UINT>(lParam))
                   : 0;
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || !IsRow(state, static_cast<INT_PTR>(wParam)))
            return 0;
        return CopyText(CellText(state.rows[wParam], item->iSubItem), *item);
    }
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item)
            return FALSE;
        // Works on a copy, because the row comes from wParam and only the text may change: the
        // caller's mask and iItem are not used, and its structure stays as it was.
        LVITEM text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = static_cast<int>(static_cast<INT_PTR>(wParam));
        return SetItem(window, &text);
    }
    default:
        return std::nullopt;
    }
}

// A press beside the rows gives item -1: the marks go, and NM_CLICK still reaches the parent. The
// state notices come before the click, so the parent can already ask for the new selection.
void PressListView(HWND window, LPARAM point) {
    if (GetFocus() != window)
        SetFocus(window);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const LVHITTESTINFO hit = HitTest(window, at);
    SelectOnly(window, hit.iItem);
    NMLISTVIEW notice{};
    notice.iItem = hit.iItem;
    notice.iSubItem = hit.iSubItem;
    notice.ptAction = at;
    Notify(window, notice, NM_CLICK);
}

// Moves from the focused row. Without one, current is -1, so Down picks row 0; with 30 rows and 9
// visible, Page Down from row 5 goes to 14.
void ListViewKeyDown(HWND window, WPARAM key) {
    const ListViewState& state = StateOf(window);
    const LRESULT focused = NextItem(state, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    const int current = static_cast<int>(focused);
    const int page = VisibleListViewRows(window);
    switch (static_cast<int>(key)) {
    case VK_UP:
        SelectOnly(window, std::max(0, current - 1));
        break;
    case VK_DOWN:
        SelectOnly(window, std::min(RowCount(state) - 1, current + 1));
        break;
    case VK_PRIOR:
        SelectOnly(window, RowCount(state) > 0 ? std::max(0, current - page) : -1);
        break;
    case VK_NEXT:
        SelectOnly(window, std::min(RowCount(state) - 1, current + page));
        break;
    case VK_HOME:
        SelectOnly(window, RowCount(state) > 0 ? 0 : -1);
        break;
    case VK_END:
        // An empty list gives -1, which SelectOnly takes as no row.
        SelectOnly(window, RowCount(state) - 1);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<ListViewState>(window, message, wParam, lParam))
        return *shared;
    if (const std::optional<LRESULT> answer = ListViewMessage(window, message, wParam, lParam))
        return *answer;
    switch (message) {
    case WM_PAINT:
        PaintListView(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        PressListView(window, lParam);
        return 0;
    case WM_KEYDOWN:
        ListViewKeyDown(window, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // One notch, a delta of 120, moves kWheelRows rows; forward is positive and goes up.
        SetTop(window, StateOf(window).top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows);
        return 0;
    case WM_VSCROLL:
        ScrollListView(window, wParam);
        return 0;
    case WM_SIZE:
        // A taller window shows more rows and so lowers the largest top.
        SetTop(window, StateOf(window).top);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // PaintListView may hide the selection without the focus, so gaining and losing it both
        // need a repaint.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user
