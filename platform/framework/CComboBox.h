#pragma once

// The framework's combo box: a CWnd of the "ComboBox" class. Indexes are zero-based; CB_ERR answers a
// bad one. An owner-drawn combo box draws and measures its own items: the parent's WM_DRAWITEM and
// WM_MEASUREITEM for it are reflected to DrawItem and MeasureItem (CWnd.h).

#include "platform/framework/CWnd.h"

class CComboBox : public CWnd {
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
    int GetLBText(int index, LPTSTR buffer) const;
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // Whole text without regard to case, from the item after start (-1: from the first).
    int FindStringExact(int start, LPCTSTR text) const;
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    // index -1 is the field.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    BOOL LimitText(int length);

    // Owner drawing: the base draws and measures nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
