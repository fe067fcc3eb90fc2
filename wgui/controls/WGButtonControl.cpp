/*
 * Implements a push button's press tracking and its drawing. The mouse handlers keep m_pressed in
 * step with the pointer, Draw picks the face from it and the style, and DrawContent puts the
 * caption on top. A release over the button ends in the virtual OnButtonTriggered, which derived
 * controls replace to act differently on the same press logic.
 */
#include "wgui/controls/WGButtonControl.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGGraphics.h"

namespace {

constexpr COLORREF kCaptionColor = RGB(255, 255, 224);
constexpr COLORREF kFlatDisabledCaptionColor = RGB(255, 255, 192);
constexpr COLORREF kDisabledCaptionColor = RGB(120, 117, 97);
constexpr COLORREF kFlatFrameColor = RGB(32, 32, 16);
constexpr int kPressedShift = 4;
constexpr int kCaptionMargin = 3;

} // namespace

WGButtonControl::WGButtonControl() = default;

WGButtonControl* WGButtonControl::New(CRect rect, WGContainerControl* parent, const char* text, UINT id) {
    auto* button = new WGButtonControl;
    button->Create(rect, parent, text, id);
    return button;
}

void WGButtonControl::ModifyStyle(int add, int remove) {
    m_style = (m_style | add) & ~remove;
    Invalidate();
}

void WGButtonControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    // Assigned whole, so style bits set earlier with ModifyStyle are lost here.
    m_style = (win32Control->GetExStyle() & WS_EX_DLGMODALFRAME) ? kWGButtonFlatWhenDisabled : 0;
    WGControl::ReplaceControl(container, win32Control);
}

void WGButtonControl::Draw(CDC* dc) {
    const CRect client = GetClientRect();
    // Being disabled is not enough for the flat look: without the style bit the button keeps its
    // normal face and only the caption's colour changes.
    if ((m_style & kWGButtonFlatWhenDisabled) && !IsEnabled()) {
        WGGraphics::DrawPanelPatch(dc, client);
        dc->Draw3dRect(&client, kFlatFrameColor, kFlatFrameColor);
    } else if (m_pressed) {
        WGGraphics::DrawButtonFacePressed(dc, client);
    } else {
        WGGraphics::DrawButtonFace(dc, client);
    }
    dc->SetBkMode(TRANSPARENT);
    DrawContent(dc);
}

void WGButtonControl::DrawContent(CDC* dc) {
    CRect area = GetClientRect();
    if (m_pressed) {
        area.left += kPressedShift;
        area.top += kPressedShift;
    }
    if (IsEnabled())
        dc->SetTextColor(kCaptionColor);
    else
        dc->SetTextColor((m_style & kWGButtonFlatWhenDisabled) ? kFlatDisabledCaptionColor
                                                               : kDisabledCaptionColor);
    // A caption longer than the face, such as a long option, ends in "..." inside the face's border
    // rather than running over what lies beside the button.
    area.DeflateRect(kCaptionMargin, 0);
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and area keeps its
    // width for the drawing.
    CRect measured = area;
    const int textHeight =
        dc->DrawText(m_text, &measured, DT_CALCRECT | DT_NOCLIP | DT_CENTER | DT_END_ELLIPSIS);
    // Only the left and top edges were shifted, so a pressed caption moves by half of
    // kPressedShift. On a face 20 high with text 12 high, the top is (20 - 12) / 2 = 4 at rest and
    // 4 + (16 - 12) / 2 = 6 when pressed.
    area.top += (area.Height() - textHeight) / 2;
    dc->DrawText(m_text, &area, DT_CENTER | DT_NOCLIP | DT_END_ELLIPSIS);
}

void WGButtonControl::OnLButtonDown(CPoint) {
    SetPressed(true);
}

// Does not ask whether the mouse button is held, so moves must be passed on only during a press.
// Redraws just when the pointer crosses the edge.
void WGButtonControl::OnLButtonMove(CPoint local) {
    const bool inside = GetClientRect().PtInRect(local) != FALSE;
    if (inside != m_pressed)
        SetPressed(inside);
}

void WGButtonControl::OnLButtonUp(CPoint local) {
    if (!m_pressed)
        return;
    // Released before triggering, so whoever receives the notification finds the button up; the
    // trigger comes last because it may lead to the window being closed.
    SetPressed(false);
    if (GetClientRect().PtInRect(local))
        OnButtonTriggered();
}

void WGButtonControl::OnButtonTriggered() {
    Notify(kWGNotify_ButtonTriggered);
}

void WGButtonControl::SetPressed(bool pressed) {
    m_pressed = pressed;
    Invalidate();
}
