#pragma once

// The framework's list box: a CWnd of the "ListBox" class. Indexes are zero-based; LB_ERR answers a
// bad one.

#include "platform/framework/CWnd.h"

class CListBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    // Answers the items left.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, LPTSTR buffer) const;
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // Whole text without regard to case, from the item after start (-1: from the first).
    int FindStringExact(int start, LPCTSTR text) const;
};
