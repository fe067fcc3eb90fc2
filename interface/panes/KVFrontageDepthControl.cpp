/*
 * Steps a width in metres along a fixed ladder of values and shows it, or "Auto", as the button's
 * text. The setters only refresh the text, while a click also notifies the parent, so setting a
 * value from code sends nothing.
 */
#include "interface/panes/KVFrontageDepthControl.h"

#include "wgui/controls/WGNotification.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Must stay in ascending order, as both click handlers search it by bisection.
constexpr std::array<int32_t, 7> kFrontageDepthSteps = {300, 600, 1000, 1500, 2000, 3000, 4000};

} // namespace

const int KVFrontageDepthControl::kNotifyFrontageDepthChanged = WGAllocateNotificationCode();

KVFrontageDepthControl::KVFrontageDepthControl() {
    UpdateText();
}

void KVFrontageDepthControl::SetAuto(bool automatic) {
    m_auto = automatic;
    UpdateText();
}

void KVFrontageDepthControl::SetValue(int32_t metres) {
    m_value = metres;
    UpdateText();
}

void KVFrontageDepthControl::UpdateText() {
    char text[24];
    std::snprintf(text, sizeof text, "%dm", m_value);
    SetControlText(m_auto ? "Auto" : text);
    if (m_parent != nullptr)
        Invalidate();
}

void KVFrontageDepthControl::LeaveAuto() {
    if (!m_auto)
        return;
    m_auto = false;
    m_value = 0;
}

void KVFrontageDepthControl::OnButtonTriggeredLeftClick() {
    LeaveAuto();
    // The first step above the value: 700 goes to 1000, 4000 wraps round to 300, and the 0 left by
    // automatic gives 300.
    const auto next = std::upper_bound(kFrontageDepthSteps.begin(), kFrontageDepthSteps.end(), m_value);
    m_value = next != kFrontageDepthSteps.end() ? *next : kFrontageDepthSteps.front();
    Changed();
}

void KVFrontageDepthControl::OnButtonTriggeredRightClick() {
    LeaveAuto();
    // The last step below the value: 700 goes to 600, while 300, or the 0 left by automatic, wraps
    // round to 4000.
    const auto notBelow = std::lower_bound(kFrontageDepthSteps.begin(), kFrontageDepthSteps.end(), m_value);
    m_value = notBelow != kFrontageDepthSteps.begin() ? *(notBelow - 1) : kFrontageDepthSteps.back();
    Changed();
}

void KVFrontageDepthControl::Changed() {
    UpdateText();
    Notify(kNotifyFrontageDepthChanged);
}
