/*
 * Gives drawn controls their default behaviour and ties them to a parent container. A control
 * joins its parent through Create or ReplaceControl, and both fill in the fields before they call
 * AddControl. From then on requests travel upwards: repainting, focus and notifications go to the
 * parent, and positions are summed along the same chain. The mouse and key handlers do nothing
 * here, except that a double click counts as a press and a lost capture as a release.
 */
#include "wgui/controls/WGControl.h"

#include "platform/framework/CWnd.h"
#include "wgui/controls/WGContainerControl.h"

WGControl::WGControl() : m_text(kWGTextNotSet) {}

WGControl::~WGControl() = default;

CRect WGControl::GetClientRect() const {
    return CRect(0, 0, m_rect.Width(), m_rect.Height());
}

void WGControl::SetControlText(const char* text) {
    m_text = text;
    Invalidate();
}

CPoint WGControl::GetPositionInScreen() {
    return m_parent->GetPositionInScreen() + m_parent->GetClientRect().TopLeft() + m_rect.TopLeft();
}

WGControl* WGControl::GetControlFromPoint(CPoint local) {
    return ContainsLocalPoint(local) ? this : nullptr;
}

void WGControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    // The parent is set first because AddControl requires the control to belong to the container
    // already.
    m_parent = container;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(win32Control->GetSafeHwnd(), &placement);
    // For a child window the normal position is in its parent's client coordinates, the same kind
    // m_rect holds, so no conversion from screen coordinates is needed.
    m_rect = placement.rcNormalPosition;
    m_id = static_cast<UINT>(win32Control->GetDlgCtrlID());
    if (m_text == kWGTextNotSet)
        win32Control->GetWindowText(m_text);
    m_enabled = win32Control->IsWindowEnabled() != FALSE;
    // Reads the style bit because IsWindowVisible would also answer false while the dialog around
    // the control is still hidden.
    m_visible = (win32Control->GetStyle() & WS_VISIBLE) != 0;
    container->AddControl(this);
}

void WGControl::Redraw(CDC* dc) {
    DrawBackground(dc, GetNonClientRect());
    Draw(dc);
}

void WGControl::DrawBackground(CDC* dc, CRect rect) {
    m_parent->DrawBackground(dc, rect);
}

WGControl* WGControl::GetControl(UINT) {
    return nullptr;
}

void WGControl::OnLButtonDown(CPoint) {}

void WGControl::OnDisabledLButtonDown() {}

void WGControl::OnLButtonDblClick(CPoint local) {
    OnLButtonDown(local);
}

void WGControl::OnLButtonUp(CPoint) {}

void WGControl::OnLButtonMove(CPoint) {}

void WGControl::OnLButtonCaptureLost() {
    OnLButtonUp(CPoint(-1, -1));
}

void WGControl::OnRButtonDown(CPoint) {}

void WGControl::OnRButtonUp(CPoint) {}

void WGControl::OnRButtonMove(CPoint) {}

void WGControl::OnRButtonCaptureLost() {
    OnRButtonUp(CPoint(-1, -1));
}

void WGControl::OnMouseMove(CPoint) {}

void WGControl::OnMouseLeave() {}

void WGControl::OnMouseWheel(CPoint, MouseWheelDirectionType) {}

void WGControl::OnKey(int) {}

void WGControl::OnLoseFocus() {}

const char* WGControl::GetToolTipText() {
    return nullptr;
}

HICON WGControl::GetCursor() {
    return kWGNoCursor;
}

void WGControl::Invalidate() {
    // A control without a parent can still change its text or state; there is just nothing to
    // repaint yet.
    if (m_parent)
        m_parent->InvalidateControl(this);
}

void WGControl::Create(CRect rect, WGContainerControl* parent, const char* text, UINT id) {
    m_parent = parent;
    m_rect = rect;
    m_text = text;
    m_id = id;
    m_visible = true;
    parent->AddControl(this);
}

void WGControl::Destroy() {
    // The parent hears of it while the pointer is still valid. The control must come from new, and
    // nobody may use it after this call.
    if (m_parent)
        m_parent->Notify_ControlDestroyed(this);
    delete this;
}

void WGControl::Show(bool show) {
    if (show == m_visible)
        return;
    m_visible = show;
    if (m_parent)
        m_parent->Notify_ControlVisibilityChanged(this);
}

void WGControl::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    Invalidate();
}

void WGControl::SetControlPosition(CPoint topLeft) {
    m_rect = CRect(topLeft, m_rect.Size());
    RectangleChanged();
}

void WGControl::SetControlSize(CSize size) {
    m_rect = CRect(m_rect.TopLeft(), size);
    RectangleChanged();
}

void WGControl::SetControlRect(CRect rect) {
    m_rect = rect;
    RectangleChanged();
}

CPoint WGControl::GetPositionInWindow() {
    if (!m_parent)
        return m_rect.TopLeft();
    // The parent's client origin accounts for a frame or caption. A control at (10, 20) in a
    // parentless container at (100, 50) whose client area starts at (3, 25) is at (113, 95).
    return m_parent->GetPositionInWindow() + m_parent->GetClientRect().TopLeft() + m_rect.TopLeft();
}

bool WGControl::IsContainedIn(const WGControl* control) const {
    for (const WGControl* walk = this; walk; walk = walk->m_parent)
        if (walk == control)
            return true;
    return false;
}

void WGControl::TakeFocus() {
    if (m_parent)
        m_parent->Notify_WantFocus(this);
}

bool WGControl::ContainsLocalPoint(CPoint local) const {
    return local.x >= 0 && local.y >= 0 && local.x < m_rect.Width() && local.y < m_rect.Height();
}

void WGControl::Notify(int code) {
    m_parent->ReceiveNotification(code, this);
}

void WGControl::RectangleChanged() {
    // The whole parent is repainted because the area the control has left must be painted over
    // too.
    if (m_parent && m_visible)
        m_parent->InvalidateAll();
}
