/*
 * Edits and draws text, with a scroll bar for multi-line fields. Two selection positions are the
 * shared state: equal they mark a caret, apart a selection, and -1 in both means that nothing is
 * being edited. Keys change a copy of the text, which SetControlText then stores. Work that needs
 * a device context waits for Draw: it measures a changed text, sets the scroll range and turns a
 * pending click into a caret position.
 */
#include "wgui/controls/WGTextFieldControl.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kDarkEdge = RGB(32, 32, 16);
constexpr COLORREF kLightEdge = RGB(200, 200, 175);
constexpr COLORREF kEditableText = RGB(255, 255, 224);
constexpr COLORREF kReadOnlyText = RGB(255, 255, 192);
constexpr COLORREF kCaretColor = RGB(255, 255, 192);
constexpr COLORREF kSelectionBackground = RGB(255, 255, 224);
// Text is drawn into a rectangle this tall, so that long texts are not cut by it.
constexpr int kUnboundedHeight = 10000;

bool IsPrintable(int code) {
    return code >= 32 && code <= 126;
}

} // namespace

WGTextFieldControl::WGTextFieldControl() = default;

// Selects the whole text, so the first character typed replaces it. With an empty text both
// positions are 0, which is a caret.
void WGTextFieldControl::StartEditing() {
    TakeFocus();
    m_selectionStart = 0;
    m_selectionEnd = m_text.GetLength();
    Invalidate();
}

void WGTextFieldControl::StopEditing() {
    m_selectionStart = -1;
    m_selectionEnd = -1;
    Invalidate();
}

void WGTextFieldControl::AppendTextAndScroll(const char* text) {
    // The view follows new text only if it already stands at the end, so a reader who scrolled
    // back keeps the position. The test must come before the text changes; the flag waits for
    // Draw, where the new height is measured.
    if (m_scrollBar && m_scrollBar->GetScrollValue() == m_scrollBar->GetMaxScrollValue())
        m_scrollToEnd = true;
    SetControlText(m_text + text);
}

int WGTextFieldControl::GetScrollPosition() const {
    return m_scrollBar ? m_scrollBar->GetScrollValue() : 0;
}

void WGTextFieldControl::SetScrollPosition(int position) {
    if (!m_scrollBar)
        return;
    m_scrollBar->SetScrollValue(position);
    Invalidate();
}

void WGTextFieldControl::SetControlText(const char* text) {
    if (m_scrollBar)
        m_layoutValid = false;
    // The old positions may lie beyond the end of the new text, so they are dropped. OnKey
    // restores its own after this call.
    if (IsEditing()) {
        m_selectionStart = -1;
        m_selectionEnd = -1;
    }
    WGControl::SetControlText(text);
}

void WGTextFieldControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    const DWORD style = win32Control->GetStyle();
    m_flags = 0;
    if (style & ES_MULTILINE)
        m_flags |= kWGTextFieldMultiLine;
    if (style & ES_RIGHT)
        m_flags |= kWGTextFieldRight;
    // This flag and the editable one are set when the window's bit is missing.
    if (!(win32Control->GetExStyle() & WS_EX_CLIENTEDGE))
        m_flags |= kWGTextFieldNoClientEdge;
    if (!(style & ES_READONLY))
        m_flags |= kWGTextFieldEditable;
    WGControl::ReplaceControl(container, win32Control);
    if (!(m_flags & kWGTextFieldMultiLine))
        return;
    // Placed by the field's own size, so it follows the base class call. Single-line fields have
    // no scroll bar.
    m_scrollBar = WGScrollBarControl::CreateAtRightEdge(this);
    m_layoutValid = false;
}

void WGTextFieldControl::Draw(CDC* dc) {
    const bool editable = (m_flags & kWGTextFieldEditable) != 0;
    CRect area = GetClientRect();
    dc->Draw3dRect(&area, kDarkEdge, editable ? kLightEdge : kDarkEdge);
    area.DeflateRect(1, 1);
    WGGraphics::DrawPanelPatch(dc, area);
    // With a scroll bar, a field 200 pixels wide keeps 180 for text: 3 go on each side for frame
    // and margin, and 14 for the bar.
    area.DeflateRect(2, (m_flags & kWGTextFieldNoClientEdge) ? 1 : 2);
    if (m_scrollBar)
        area.right -= WGGraphics::kScrollBarWidth;
    UINT format = DT_WORDBREAK;
    if (m_flags & kWGTextFieldMultiLine)
        format |= DT_VCENTER;
    if (m_flags & kWGTextFieldRight)
        format |= DT_RIGHT;
    if (m_scrollBar && !m_layoutValid) {
        CRect measured = area;
        // DT_CALCRECT measures without drawing. Format and width must match those of the drawing
        // below, or the lines would wrap differently and the range would be off.
        const int height = dc->DrawText(m_text, &measured, format | DT_CALCRECT);
        // The total is at least the visible height, so maximum - page cannot fall below 0. For a
        // text of 300 in an area of 100, scrolling to the end passes 300, which is clamped to 200.
        const int total = std::max(height, static_cast<int>(area.Height()));
        const int value = m_scrollToEnd ? total : m_scrollBar->GetScrollValue();
        m_scrollToEnd = false;
        m_scrollBar->SetScrollParams(0, total, area.Height(), WGScrollBarControl::kOwnerLineStep, value);
        m_layoutValid = true;
    }
    const int scroll = GetScrollPosition();
    const int saved = dc->SaveDC();
    // The clip is set while the area is still the visible part; only then is the bottom moved
    // down, so scrolled text is cut by the clip alone.
    dc->IntersectClipRect(&area);
    area.bottom = area.top + kUnboundedHeight;
    dc->SetTextColor(editable ? kEditableText : kReadOnlyText);
    dc->SetBkMode(TRANSPARENT);
    CRect text = area;
    text.OffsetRect(0, -scroll);
    dc->DrawText(m_text, &text, format);
    if (m_clickPending) {
        m_clickPending = false;
        // SetControlText may have ended the edit since the press; the click then selects
        // everything, as a first press does.
        if (!IsEditing()) {
            m_selectionStart = 0;
            m_selectionEnd = m_text.GetLength();
        } else {
            m_selectionStart = m_selectionEnd =
                CharacterPositionFromLocation(dc, m_clickPoint - CSize(area.TopLeft()));
        }
    }
    if (IsEditing())
        DrawCaretOrSelection(dc, area, format, scroll);
    dc->RestoreDC(saved);
    // Runs after RestoreDC, so the container's drawing is not limited by the text's clip.
    WGContainerControl::Draw(dc);
}

void WGTextFieldControl::Redraw(CDC* dc) {
    WGControl::Redraw(dc);
}

void WGTextFieldControl::OnLButtonDown(CPoint local) {
    if (!(m_flags & kWGTextFieldEditable))
        return;
    if (!IsEditing()) {
        StartEditing();
        return;
    }
    // Finding the character under the pointer needs text measurements, so only the point is kept
    // for the next Draw.
    m_clickPoint = local;
    m_clickPending = true;
    Invalidate();
}

void WGTextFieldControl::OnMouseWheel(CPoint local, MouseWheelDirectionType direction) {
    if (m_scrollBar)
        m_scrollBar->OnMouseWheel(local, direction);
}

void WGTextFieldControl::OnKey(int code) {
    if (!IsEditing())
        return;
    // Enter leaves text and selection as they are and sends its own code.
    if (code == kWGKeyEnter) {
        Notify(kWGNotify_TextFieldEnter);
        return;
    }
    CString text = m_text;
    Edit(text, code);
    // Edit has already moved the positions, and SetControlText resets them to -1, so they are
    // carried across the call.
    const int start = m_selectionStart;
    const int end = m_selectionEnd;
    SetControlText(text);
    m_selectionStart = start;
    m_selectionEnd = end;
    // Sent for the other keys even when the text did not change, such as Left or Home.
    Notify(kWGNotify_TextFieldKey);
}

void WGTextFieldControl::OnLoseFocus() {
    StopEditing();
}

// The text is drawn at the bar's value, so a press on the bar requires the field to be redrawn
// too. Codes received here are not passed on to the parent.
void WGTextFieldControl::ReceiveNotification(int code, WGControl*) {
    if (code == kWGNotify_ScrollBarPressed)
        Invalidate();
}

bool WGTextFieldControl::IsTransparent() {
    return false;
}

// For a class other than "Edit" the result is left untouched; otherwise the caller receives a new
// control that still has to be placed.
bool WGTextFieldControl::CreateReplacementControl(CWnd*, const CString& className, const CString&,
                                                  WGControl** result) {
    if (className != "Edit")
        return false;
    *result = new WGTextFieldControl;
    return true;
}

// Halves the range until two neighbouring positions enclose the point, then takes the nearer one,
// the right one on a tie. With three characters 8 pixels wide and x = 12, the search ends between
// 1 (at 8) and 2 (at 16) and answers 2.
int WGTextFieldControl::CharacterPositionFromLocation(CDC* dc, CPoint point) const {
    int low = 0;
    int lowExtent = 0;
    int high = m_text.GetLength();
    int highExtent = TextExtent(dc, high);
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        const int extent = TextExtent(dc, middle);
        if (point.x <= extent) {
            high = middle;
            highExtent = extent;
        } else {
            low = middle;
            lowExtent = extent;
        }
    }
    return std::abs(point.x - lowExtent) >= std::abs(point.x - highExtent) ? high : low;
}

int WGTextFieldControl::TextExtent(CDC* dc, int characters) const {
    return dc->GetTextExtent(m_text, characters).cx;
}

// Works on the caller's copy of the text but moves the member positions directly. Each branch
// leaves start and end equal, apart from unknown codes, which change nothing.
void WGTextFieldControl::Edit(CString& text, int code) {
    int& start = m_selectionStart;
    int& end = m_selectionEnd;
    const bool selection = start != end;
    if (IsPrintable(code)) {
        DeleteSelection(text);
        // Tested after the selection is gone, so a full field still accepts a character that
        // replaces selected text. A limit of 0 means none.
        if (m_textLimit > 0 && text.GetLength() >= m_textLimit)
            return;
        text.Insert(start, static_cast<char>(code));
        end = ++start;
        return;
    }
    switch (code) {
    case kWGKeyLeft:
        // Left and Right first collapse a selection to that side: with 2 to 5 selected, Left puts
        // the caret at 2 and Right at 5.
        if (selection)
            end = start;
        else if (start >= 1)
            end = --start;
        Invalidate();
        break;
    case kWGKeyRight:
        if (selection)
            start = end;
        else if (end < text.GetLength())
            start = ++end;
        Invalidate();
        break;
    case kWGKeyBackspace:
        if (selection) {
            DeleteSelection(text);
        } else if (start >= 1) {
            // With the caret at 3, Backspace removes character 2 and moves the caret to 2; Delete
            // removes character 3 and leaves the caret.
            text.Delete(start - 1);
            end = --start;
        }
        break;
    case kWGKeyDelete:
        if (selection)
            DeleteSelection(text);
        else if (start < text.GetLength())
            text.Delete(start);
        break;
    case kWGKeyHome:
        start = end = 0;
        break;
    case kWGKeyEnd:
        start = end = text.GetLength();
        break;
    default:
        break;
    }
}

// Also called without a selection when a character is typed; the count is then 0 and the text
// stays.
void WGTextFieldControl::DeleteSelection(CString& text) {
    text.Delete(m_selectionStart, m_selectionEnd - m_selectionStart);
    m_selectionEnd = m_selectionStart;
}

void WGTextFieldControl::DrawCaretOrSelection(CDC* dc, CRect area, UINT format, int scroll) {
    const int caret = TextExtent(dc, m_selectionStart);
    if (!HasSelection()) {
        CPen pen(PS_SOLID, 0, kCaretColor);
        CPen* previous = dc->SelectObject(&pen);
        dc->MoveTo(area.left + caret, area.top - scroll);
        // The line is far taller than the field, and the clip set in Draw cuts it to the visible
        // part.
        dc->LineTo(area.left + caret, area.top + kUnboundedHeight - scroll);
        if (previous)
            dc->SelectObject(previous);
        return;
    }
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(kSelectionBackground);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect selected = area;
    selected.OffsetRect(caret, -scroll);
    // Draws the selected characters a second time over the normal text, dark on an opaque light
    // ground.
    dc->DrawText(m_text.Mid(m_selectionStart, m_selectionEnd - m_selectionStart), &selected, format);
}

// Virtual keys overlap the printable characters: VK_DELETE is 46, which is also the code of a full
// stop, so passing it on unchanged would type one. VK_RETURN is not translated and gives
// kWGKeyNone.
int WGMapVirtualKeyToEditKey(int virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
        return kWGKeyLeft;
    case VK_RIGHT:
        return kWGKeyRight;
    case VK_BACK:
        return kWGKeyBackspace;
    case VK_DELETE:
        return kWGKeyDelete;
    case VK_HOME:
        return kWGKeyHome;
    case VK_END:
        return kWGKeyEnd;
    default:
        return kWGKeyNone;
    }
}
