/*
 * Draws a word-wrapped label whose alignment, box and text colour follow from one set of flags.
 * The flags come from New, SetFlags or the styles of a replaced window, and Draw reads them each
 * time.
 */
#include "wgui/controls/WGStaticTextControl.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "wgui/skin/WGGraphics.h"

namespace {

constexpr COLORREF kBoxedTextColor = RGB(255, 255, 192);
constexpr COLORREF kTextColor = RGB(200, 200, 175);
constexpr COLORREF kBoxFrameColor = RGB(32, 32, 16);

} // namespace

WGStaticTextControl::WGStaticTextControl() = default;

WGStaticTextControl* WGStaticTextControl::New(CRect rect, WGContainerControl* parent, const char* text,
                                              int flags, UINT id) {
    auto* label = new WGStaticTextControl;
    label->Create(rect, parent, text, id);
    label->m_flags = flags;
    return label;
}

void WGStaticTextControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    // The bits are translated one by one because the numbers differ: SS_CENTER is 1 and SS_RIGHT
    // 2, while here right is 1 and centred 2.
    const DWORD style = win32Control->GetStyle();
    m_flags = 0;
    if (style & SS_RIGHT)
        m_flags |= kWGStaticTextRight;
    if (style & SS_CENTER)
        m_flags |= kWGStaticTextCentred;
    if (win32Control->GetExStyle() & WS_EX_CLIENTEDGE)
        m_flags |= kWGStaticTextBoxed;
    WGControl::ReplaceControl(container, win32Control);
}

void WGStaticTextControl::Draw(CDC* dc) {
    CRect area = GetClientRect();
    UINT format = DT_WORDBREAK | DT_NOCLIP;
    // Centred wins when both alignment flags are set.
    if (m_flags & kWGStaticTextCentred)
        format |= DT_CENTER;
    else if (m_flags & kWGStaticTextRight)
        format |= DT_RIGHT;
    if (m_flags & kWGStaticTextBoxed) {
        dc->Draw3dRect(&area, kBoxFrameColor, kBoxFrameColor);
        // The frame takes one pixel on each side and the margin two more at left and right: a box
        // 100 pixels wide leaves 94 for the text.
        area.DeflateRect(1, 1);
        WGGraphics::DrawPanelPatch(dc, area);
        format |= DT_VCENTER;
        area.DeflateRect(2, 0);
    }
    dc->SetTextColor(GetTextColor());
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_text, &area, format);
}

COLORREF WGStaticTextControl::GetTextColor() {
    return (m_flags & kWGStaticTextBoxed) ? kBoxedTextColor : kTextColor;
}
