/*
 * Turns each call on an edit control into a window message, so the text, selection and limit live
 * in the control, not in this object.
 */
#include "platform/framework/CEdit.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("Edit", nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Splits the packed answer: 0x00050002 gives start 2 and end 5. Each half has 16 bits, so no
// position above 65535 fits.
void CEdit::GetSel(int& start, int& end) const {
    const DWORD selection = GetSel();
    start = LOWORD(selection);
    end = HIWORD(selection);
}

DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int limit) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}
