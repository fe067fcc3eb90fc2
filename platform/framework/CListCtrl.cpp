/*
 * Drives a "SysListView32" window through LVM_* messages: arguments go into wParam and lParam, or
 * into an LVCOLUMN or LVITEM built on the stack, and the control's answer is cast back. No copy of
 * the list is kept here, so rows, columns and states live in the control alone. The stack
 * structures need to last only for the SendMessage call, which returns once the control has
 * handled it. A row has to exist, through InsertItem, before its other cells, data or state can be
 * set.
 */
#include "platform/framework/CListCtrl.h"

#include <vector>

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("SysListView32", nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width) {
    // The mask names the fields the control is to read. The heading is cast because LVCOLUMN has
    // one text pointer for both setting and getting; an insert only reads it.
    LVCOLUMN made{LVCF_FMT | LVCF_TEXT, format, 0, const_cast<LPTSTR>(heading), 0, column};
    // A negative width, such as the default -1, leaves LVCF_WIDTH out and the control to its own
    // width; 0 is passed on as a real width of zero.
    if (width >= 0) {
        made.mask |= LVCF_WIDTH;
        made.cx = width;
    }
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&made)));
}

BOOL CListCtrl::DeleteColumn(int column) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}

// The structure goes to the control as it stands, so the caller sets info->mask first, and the
// text buffer with its size when asking for the heading.
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    // The width travels in the low word, cut to 16 bits: -1 goes out as 0xFFFF.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                                         MAKELPARAM(static_cast<WORD>(width), 0)));
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

int CListCtrl::InsertItem(int item, LPCTSTR text) {
    // Sets the text of column 0 only; SetItemText fills the other columns and SetItemData the
    // row's value.
    LVITEM made{LVIF_TEXT, item, 0, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0};
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&made)));
}

BOOL CListCtrl::DeleteItem(int item) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
}

BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
    LVITEM cell{LVIF_TEXT, item, subItem, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0};
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    // Grows until the text fits, however long it is.
    for (int room = 256;; room *= 2) {
        // Zeroed afresh in each round, so the text is empty when the control writes nothing and
        // answers 0.
        std::vector<char> buffer(static_cast<std::size_t>(room), '\0');
        LVITEM cell{LVIF_TEXT, item, subItem, 0, 0, buffer.data(), room, 0, 0};
        const auto length = static_cast<int>(
            SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)));
        // A length of room - 1 may be a text cut to fit, so only a shorter one is accepted: with
        // 256 bytes a text of 254 is taken, while one of 255 goes round again with 512.
        if (length < room - 1)
            return CString(buffer.data());
    }
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    // LVIF_PARAM alone leaves the row's text and state as they are.
    LVITEM row{LVIF_PARAM, item, 0, 0, 0, nullptr, 0, 0, static_cast<LPARAM>(data)};
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&row)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    // lParam starts at 0, so that is the answer when the control fills nothing in; a stored 0
    // looks the same.
    LVITEM row{LVIF_PARAM, item, 0, 0, 0, nullptr, 0, 0, 0};
    SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
    return static_cast<DWORD_PTR>(row.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    // Only the bits in mask change: state 0 with mask LVIS_SELECTED clears the selection and keeps
    // the focus.
    LVITEM row{LVIF_STATE, item, 0, state, mask, nullptr, 0, 0, 0};
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row)));
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(
        SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

int CListCtrl::GetNextItem(int start, int flags) const {
    return static_cast<int>(
        SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
    // The message reads the wanted part of the item from rect->left and then overwrites the
    // rectangle, so the code has to be stored before the send.
    if (rect)
        rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOK));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    // Starts from no item (-1) and no flags; the other overload has the control fill it in. The
    // flags are copied out on a miss too.
    LVHITTESTINFO info{point, 0, -1, 0};
    const int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
