#pragma once

// The framework's list control: a CWnd of the "SysListView32" class (UserListView.h) in its report
// view. Items and columns are zero-based; -1 answers a bad index.

#include "platform/framework/CWnd.h"

class CListCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int column);
    // FALSE when there is no such column.
    BOOL GetColumn(int column, LVCOLUMN* info) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    int GetItemCount() const;
    int InsertItem(int item, LPCTSTR text);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    // The next item after start (-1: from the first) with the LVNI_* marks.
    int GetNextItem(int start, int flags) const;
    BOOL GetItemRect(int item, LPRECT rect, UINT code = LVIR_BOUNDS) const;
    BOOL EnsureVisible(int item, BOOL partialOK = FALSE);
    // The item under a client point, or -1; flags (may be null) get LVHT_*.
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    // Also finds the column under the point (iSubItem).
    int SubItemHitTest(LVHITTESTINFO* info) const;
};
