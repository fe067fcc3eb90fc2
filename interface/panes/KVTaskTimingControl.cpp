/*
 * Lays out buttons for days, hours and minutes and turns their clicks into signed steps.
 * ReceiveNotification hands a step to the virtual Adjust, refreshes the texts through the virtual
 * UpdateText and only then notifies the parent, which therefore finds the value and texts already
 * changed. The value itself is left to the derived control.
 */
#include "interface/panes/KVTaskTimingControl.h"

#include "wgui/controls/WGLeftRightClickButtonControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGStaticTextControl.h"

namespace {

constexpr int kTimingMinuteStep = 5;

WGLeftRightClickButtonControl* NewTimingButton(int left, int right, int height, WGContainerControl* parent,
                                               UINT id) {
    auto* button = new WGLeftRightClickButtonControl;
    button->Create(CRect(left, 0, right, height), parent, "", id);
    return button;
}

} // namespace

const int KVTaskTimingControl::kNotifyTimingChanged = WGAllocateNotificationCode();

void KVTaskTimingControl::Create(CRect rect, WGContainerControl* pane) {
    WGControl::Create(rect, pane, "", UINT(-1));
    const int height = rect.Height();
    // Ten pixels go to the gaps and the colon, the rest to four parts, two of them for the days. A
    // width of 110 gives c = 25: days 0 to 50, hours 52 to 77, colon 79 to 83, minutes 85 to 110.
    const int c = (rect.Width() - 10) / 4;
    m_days = NewTimingButton(0, 2 * c, height, this, kDaysButton);
    m_hours = NewTimingButton(2 * c + 2, 3 * c + 2, height, this, kHoursButton);
    WGStaticTextControl::New(CRect(3 * c + 4, 0, 3 * c + 8, height), this, ":", kWGStaticTextCentred,
                             UINT(-1));
    m_minutes = NewTimingButton(3 * c + 10, 4 * c + 10, height, this, kMinutesButton);
    // Calls the virtual UpdateText, so a derived control needs its value set before Create.
    UpdateButtons();
}

void KVTaskTimingControl::ReceiveNotification(int code, WGControl* sender) {
    const bool left = code == kWGNotify_LeftClickTriggered;
    if ((!left && code != kWGNotify_RightClickTriggered) || sender == nullptr ||
        (sender != m_days && sender != m_hours && sender != m_minutes)) {
        WGContainerControl::ReceiveNotification(code, sender);
        return;
    }
    // A right click on the minutes becomes Adjust(0, 0, -5).
    const int sign = left ? 1 : -1;
    Adjust(sender == m_days ? sign : 0, sender == m_hours ? sign : 0,
           sender == m_minutes ? sign * kTimingMinuteStep : 0);
    UpdateButtons();
    Notify(kNotifyTimingChanged);
}

void KVTaskTimingControl::UpdateText(WGControl*, WGControl*, WGControl*) {}

void KVTaskTimingControl::Adjust(int, int, int) {}

void KVTaskTimingControl::UpdateButtons() {
    // Without buttons there is nothing to label, so a call before Create does nothing.
    if (m_days == nullptr)
        return;
    UpdateText(m_days, m_hours, m_minutes);
    InvalidateAll();
}
