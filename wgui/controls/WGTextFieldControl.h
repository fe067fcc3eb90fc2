#pragma once

// The drawn replacement of an edit control: a one-line input field with caret and selection, or a
// multi-line text area with a scroll bar that the program appends lines to. Editing knows printable
// ASCII characters, the arrows, Backspace, Delete, Home and End. Every key handled while editing
// sends kWGNotify_TextFieldKey, Enter kWGNotify_TextFieldEnter instead.

#include "wgui/controls/WGContainerControl.h"

class WGScrollBarControl;

// Flags.
constexpr int kWGTextFieldMultiLine = 1;
constexpr int kWGTextFieldNoClientEdge = 2;
constexpr int kWGTextFieldRight = 4;
constexpr int kWGTextFieldEditable = 8;

// Editing key codes, above the character codes.
constexpr int kWGKeyLeft = 256;
constexpr int kWGKeyRight = 257;
constexpr int kWGKeyBackspace = 258;
constexpr int kWGKeyDelete = 259;
constexpr int kWGKeyHome = 260;
constexpr int kWGKeyEnd = 261;
constexpr int kWGKeyNone = 65535;
constexpr int kWGKeyEnter = 13;

class WGUI_API WGTextFieldControl : public WGContainerControl {
public:
    WGTextFieldControl();

    // Takes the focus and selects the whole text.
    void StartEditing();
    void StopEditing();
    bool IsEditing() const { return m_selectionStart != -1; }
    bool HasSelection() const { return IsEditing() && m_selectionStart != m_selectionEnd; }
    // The caret (or selection start), -1 while not editing; the selection end.
    int GetSelectionStart() const { return m_selectionStart; }
    int GetSelectionEnd() const { return m_selectionEnd; }
    int GetFlags() const { return m_flags; }
    // Typing stops adding characters at this many; 0 is no limit. Text the program sets is kept whole.
    void SetTextLimit(int characters) { m_textLimit = characters; }
    // A log scrolled to its end stays at the end; one scrolled back keeps its place. A field without
    // scroll bar just takes the text.
    void AppendTextAndScroll(const char* text);
    int GetScrollPosition() const;
    void SetScrollPosition(int position);

    // Drops the selection while editing.
    void SetControlText(const char* text) override;
    // Flags from the edit control's styles; a multi-line field makes its scroll bar.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    void Redraw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnMouseWheel(CPoint local, MouseWheelDirectionType direction) override;
    void OnKey(int code) override;
    void OnLoseFocus() override;
    // The field's own scroll bar: a press redraws the field; nothing goes upwards.
    void ReceiveNotification(int code, WGControl* sender) override;
    bool IsTransparent() override;

    static bool CreateReplacementControl(CWnd* win32Control, const CString& className, const CString& caption,
                                         WGControl** result);

private:
    // The character boundary nearest to the point's x.
    int CharacterPositionFromLocation(CDC* dc, CPoint point) const;
    int TextExtent(CDC* dc, int characters) const;
    // Applies a key to the text and the selection.
    void Edit(CString& text, int code);
    void DeleteSelection(CString& text);
    void DrawCaretOrSelection(CDC* dc, CRect area, UINT format, int scroll);

    int m_flags = 0;
    int m_textLimit = 0;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
    bool m_clickPending = false;
    CPoint m_clickPoint;
    WGScrollBarControl* m_scrollBar = nullptr;
    bool m_layoutValid = false;
    bool m_scrollToEnd = false;
};

// VK_LEFT, VK_RIGHT, VK_BACK, VK_DELETE, VK_HOME and VK_END to the editing key codes; any other key
// to kWGKeyNone.
WGUI_API int WGMapVirtualKeyToEditKey(int virtualKey);
