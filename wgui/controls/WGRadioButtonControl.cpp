/*
 * Draws one button of an exclusive group and keeps the group consistent. Create or ReplaceControl
 * stores the group name and joins the registry's matching group, and the destructor leaves it
 * again. A press selects the button, which walks the group to deselect the others, and then tells
 * the parent. The group pointers rely on the registry not moving its elements.
 */
#include "wgui/controls/WGRadioButtonControl.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>
#include <list>

namespace {

constexpr COLORREF kBoxColor = RGB(192, 192, 140);
constexpr COLORREF kSelectedBoxColor = RGB(255, 255, 224);
constexpr COLORREF kCaptionColor = RGB(32, 32, 16);

// The groups in the order they were made; a list, so that a group's address stays while others come
// and go.
std::list<WGRadioButtonControl::Group>& Registry() {
    static std::list<WGRadioButtonControl::Group> groups;
    return groups;
}

// The registry exists from the library's load on.
const bool g_registryMade = (Registry(), true);

} // namespace

WGRadioButtonControl::WGRadioButtonControl() = default;

WGRadioButtonControl::~WGRadioButtonControl() {
    if (!m_group)
        return;
    std::erase(*m_group, this);
    // An empty group must not stay behind, because AddRadioButtonToGroup calls front() on the
    // groups it looks through. The group is found by its address.
    if (m_group->empty())
        Registry().remove_if([this](const Group& group) { return &group == m_group; });
}

// The parent and the name must be in place before joining, since together they pick the group. The
// type goes back to 0 here, so SetType has to follow Create.
void WGRadioButtonControl::Create(CRect rect, WGContainerControl* parent, const char* groupName,
                                  const char* text, UINT id) {
    m_type = kWGRadioButtonBox;
    m_groupName = groupName;
    WGControl::Create(rect, parent, text, id);
    m_group = AddRadioButtonToGroup(this);
}

void WGRadioButtonControl::Select(bool select) {
    if (select == m_selected)
        return;
    m_selected = select;
    // OnMouseMove ignores a selected button, so a hover flag kept here would show again when
    // another member takes the selection.
    m_hover = false;
    Invalidate();
    if (!select || !m_group)
        return;
    for (WGRadioButtonControl* member : *m_group) {
        if (member == this || !member->m_selected)
            continue;
        member->m_selected = false;
        member->Invalidate();
    }
}

void WGRadioButtonControl::SetType(WGRadioButtonType type) {
    m_type = type;
    Invalidate();
}

void WGRadioButtonControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    CString text;
    win32Control->GetWindowText(text);
    // Splits at the first colon: "Size:Small" gives the group "Size" and the caption "Small". The
    // window's text is cut to the caption before the base class takes the window over.
    const int colon = text.Find(':');
    m_groupName = colon < 0 ? CString() : text.Left(colon);
    win32Control->SetWindowText(colon < 0 ? text : text.Mid(colon + 1));
    WGControl::ReplaceControl(container, win32Control);
    m_group = AddRadioButtonToGroup(this);
}

void WGRadioButtonControl::Draw(CDC* dc) {
    const CRect client = GetClientRect();
    const WGRadioButtonState state = GetRadioButtonState();
    if (m_type == kWGRadioButtonBox) {
        const bool selected = state == WGRadioButtonSelected;
        // Hover differs from normal only in the white frame; selection also changes the fill.
        const COLORREF frame = state == WGRadioButtonNormal ? RGB(0, 0, 0) : RGB(255, 255, 255);
        dc->FillSolidRect(&client, selected ? kSelectedBoxColor : kBoxColor);
        dc->Draw3dRect(&client, frame, frame);
    } else if (m_type == kWGRadioButtonFace) {
        if (m_selected)
            WGGraphics::DrawButtonFacePressed(dc, client);
        else
            WGGraphics::DrawButtonFace(dc, client);
    }
    dc->SetBkMode(TRANSPARENT);
    DrawContent(dc);
}

void WGRadioButtonControl::DrawContent(CDC* dc) {
    CRect client = GetClientRect();
    dc->SetTextColor(kCaptionColor);
    dc->DrawText(m_text, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void WGRadioButtonControl::OnLButtonDown(CPoint) {
    // Pressing the chosen button again sends nothing. Otherwise Select runs before Notify, so the
    // receiver already finds the new choice.
    if (m_selected)
        return;
    Select(true);
    if (m_parent)
        Notify(kWGNotify_RadioButtonSelected);
}

void WGRadioButtonControl::OnMouseMove(CPoint) {
    if (m_selected || m_hover)
        return;
    m_hover = true;
    Invalidate();
}

void WGRadioButtonControl::OnMouseLeave() {
    m_hover = false;
    Invalidate();
}

int WGRadioButtonControl::GetGroupCount() {
    return static_cast<int>(Registry().size());
}

WGRadioButtonState WGRadioButtonControl::GetRadioButtonState() const {
    return m_selected ? WGRadioButtonSelected : m_hover ? WGRadioButtonHover : WGRadioButtonNormal;
}

WGRadioButtonControl::Group* WGRadioButtonControl::AddRadioButtonToGroup(WGRadioButtonControl* button) {
    auto& groups = Registry();
    // Comparing the first member is enough, as the others joined by matching the same parent and
    // name. A new group gets its first member at once.
    const auto match = std::find_if(groups.begin(), groups.end(), [button](const Group& group) {
        return group.front()->GetParent() == button->GetParent() &&
               group.front()->m_groupName.Str() == button->m_groupName.Str();
    });
    Group& group = match != groups.end() ? *match : groups.emplace_back();
    group.push_back(button);
    return &group;
}
