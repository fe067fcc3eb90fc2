#pragma once

// The framework's single-line edit control: a CWnd of the "Edit" class.

#include "platform/framework/CWnd.h"

class CEdit : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The selection's start and end, in characters; end -1 reaches the end of the text.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // Start in the low word, end in the high word.
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    // 0 sets the largest limit.
    void LimitText(int limit = 0);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
};
