/*
 * Holds child controls, owns them, and passes drawing, hit tests and notifications between them
 * and its parent. Children are placed relative to the top-left of the client area, which
 * GetClientRect finds by taking the frame off. Changes are gathered either as single children in
 * m_changedChildren or as m_allChanged for the whole container; the flag replaces the list, and
 * the next Draw or Redraw uses them up. The order of m_children is the drawing order, so later
 * children lie on top.
 */
#include "wgui/controls/WGContainerControl.h"

#include "platform/base/ReachRecorder.h"
#include "platform/framework/CDC.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>
#include <cassert>

namespace {

bool Holds(const std::vector<WGControl*>& list, const WGControl* control) {
    return std::find(list.begin(), list.end(), control) != list.end();
}

// Calls draw(child) for each visible child with the viewport origin at the child's top-left.
template <class Draw>
void DrawChildren(CDC* dc, const std::vector<WGControl*>& children, Draw draw) {
    for (WGControl* child : children) {
        if (!child->IsVisible())
            continue;
        const CPoint offset = child->GetControlPosition();
        dc->OffsetViewportOrg(offset.x, offset.y);
        draw(child);
        dc->OffsetViewportOrg(-offset.x, -offset.y);
    }
}

} // namespace

WGContainerControl::WGContainerControl() = default;

WGContainerControl::~WGContainerControl() {
    // A child's destructor may still ask its parent; the list is emptied before any child goes.
    std::vector<WGControl*> children;
    children.swap(m_children);
    m_changedChildren.clear();
    for (WGControl* child : children)
        delete child;
}

CRect WGContainerControl::GetClientRect() const {
    CRect client = WGControl::GetClientRect();
    WGGraphics::AdjustClientRect(&client, m_nonClientFlags);
    return client;
}

// Walks the children backwards so that the one drawn last, on top, is hit first. With the client
// area at (4, 20) and a child at (10, 10), the point (30, 40) becomes (26, 20) and then (16, 10)
// for the child. Where no child is hit, a container with a parent answers null by default, letting
// controls beneath it be found, while one without a parent answers itself.
WGControl* WGContainerControl::GetControlFromPoint(CPoint local) {
    if (!WGControl::GetControlFromPoint(local))
        return nullptr;
    const CPoint client = local - GetClientRect().TopLeft();
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if (!(*child)->IsVisible())
            continue;
        if (WGControl* hit = (*child)->GetControlFromPoint(client - (*child)->GetControlPosition()))
            return hit;
    }
    return IsTransparent() ? nullptr : this;
}

void WGContainerControl::Draw(CDC* dc) {
    if (m_templateId != 0)
        platform::ReachRecorder::Record(platform::ReachRecorder::Kind::Pane, static_cast<int>(m_templateId));
    WGGraphics::DrawNonClientArea(dc, GetNonClientRect(), m_nonClientFlags, m_text);
    const CPoint client = GetClientRect().TopLeft();
    dc->OffsetViewportOrg(client.x, client.y);
    DrawChildren(dc, m_children, [dc](WGControl* child) { child->Draw(dc); });
    // The viewport origin is shared by whatever is drawn next, so each shift must be undone by
    // exactly the same amount.
    dc->OffsetViewportOrg(-client.x, -client.y);
    // A full drawing covers whatever was waiting, so both records are reset.
    m_changedChildren.clear();
    m_allChanged = false;
}

void WGContainerControl::Redraw(CDC* dc) {
    if (m_allChanged) {
        WGControl::Redraw(dc);
        m_allChanged = false;
        return;
    }
    const CPoint client = GetClientRect().TopLeft();
    dc->OffsetViewportOrg(client.x, client.y);
    // A child's redraw may not add to the list being walked: each child was recorded once.
    std::vector<WGControl*> changed;
    changed.swap(m_changedChildren);
    DrawChildren(dc, changed, [dc](WGControl* child) { child->Redraw(dc); });
    dc->OffsetViewportOrg(-client.x, -client.y);
}

void WGContainerControl::DrawBackground(CDC* dc, CRect rect) {
    WGGraphics::TileBackground(dc, rect);
}

// Searches depth first: a child, then its descendants, then the next child. If an id occurs twice,
// the first in that order is returned.
WGControl* WGContainerControl::GetControl(UINT id) {
    for (WGControl* child : m_children) {
        if (child->GetControlID() == id)
            return child;
        if (WGControl* found = child->GetControl(id))
            return found;
    }
    return nullptr;
}

void WGContainerControl::ReceiveNotification(int code, WGControl* sender) {
    if (m_parent)
        m_parent->ReceiveNotification(code, sender);
}

void WGContainerControl::AddControl(WGControl* control) {
    const bool added = Holds(m_children, control);
    assert(!added && "a control is added to its container once");
    // Where asserts are compiled out, a second adding is ignored; a child listed twice would be
    // drawn twice and deleted twice.
    if (added)
        return;
    m_children.push_back(control);
    InvalidateAll();
}

void WGContainerControl::Notify_ControlDestroyed(WGControl* control) {
    // Passed up before the parent test, so ancestors at every level hear of it, though just the
    // direct parent drops the control from its list.
    if (m_parent)
        m_parent->Notify_ControlDestroyed(control);
    if (control->GetParent() != this)
        return;
    std::erase(m_children, control);
    // Also empties m_changedChildren, which could otherwise keep a pointer to the destroyed
    // control until the next redraw.
    InvalidateAll();
}

void WGContainerControl::Notify_ControlVisibilityChanged(WGControl* control) {
    if (m_parent)
        m_parent->Notify_ControlVisibilityChanged(control);
    if (control->GetParent() == this)
        InvalidateAll();
}

void WGContainerControl::Notify_WantFocus(WGControl* control) {
    m_parent->Notify_WantFocus(control);
}

void WGContainerControl::InvalidateControl(WGControl* control) {
    // A pending full redraw already includes this child, and a child listed once must not be
    // listed again. Hidden children have nothing to redraw; showing one again goes through
    // Notify_ControlVisibilityChanged.
    if (m_allChanged || !control->IsVisible() || Holds(m_changedChildren, control))
        return;
    m_changedChildren.push_back(control);
    Invalidate();
}

void WGContainerControl::InvalidateAll() {
    m_allChanged = true;
    m_changedChildren.clear();
    Invalidate();
}

bool WGContainerControl::CreateReplacementControl(UINT, WGControl**) {
    return false;
}

bool WGContainerControl::IsTransparent() {
    return m_parent != nullptr;
}

void WGContainerControl::ResizeToFit() {
    CRect extent(0, 0, 0, 0);
    for (const WGControl* child : m_children) {
        if (!child)
            break;
        extent.UnionRect(&extent, &child->GetControlRect());
    }
    // Uses the right and bottom edges, not the width and height, so the space before the first
    // child is kept. Children at (10, 10)-(60, 30) and (5, 40)-(50, 55) give a size of 60 by 55.
    SetControlSize(CSize(extent.right, extent.bottom));
}

void WGContainerControl::ModifyNonClientFlags(int add, int remove) {
    // Clears before it sets, so a flag in both arguments ends up set, the opposite of
    // WGButtonControl::ModifyStyle.
    m_nonClientFlags = (m_nonClientFlags & ~remove) | add;
    InvalidateAll();
}

int WGContainerControl::GetNonClientItemAt(CPoint local) const {
    return WGGraphics::NonClientHitTest(GetNonClientRect(), m_nonClientFlags, local);
}

bool WGContainerControl::NeedsUpdating() const {
    return m_allChanged || !m_changedChildren.empty();
}

DWORD WGContainerControl::GetFrontPosition() const {
    return 0;
}

// The position is a plain index, started by GetFrontPosition and moved on by each call until null
// comes back. Removing a child during the walk shifts the later ones down, and one would be
// skipped.
WGControl* WGContainerControl::GetNextControl(DWORD& position) const {
    if (position >= m_children.size())
        return nullptr;
    return m_children[position++];
}
