/*
 * Holds a task's length as one count of minutes, splits it into days, hours and minutes for the
 * buttons, and applies the limits when it is adjusted.
 */
#include "interface/panes/KVTaskDurationControl.h"

#include "scenario/core/ScenScenario.h"
#include "wgui/controls/WGControl.h"

#include <cstdio>

namespace {

constexpr int32_t kDurationMinutesPerDay = 1440;
constexpr int32_t kDurationMinutesPerHour = 60;

void SetDurationNumberText(WGControl* button, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    button->SetControlText(text);
}

} // namespace

void KVTaskDurationControl::SetDuration(KSDuration duration) {
    // Taken as given; the limits are applied in Adjust.
    m_duration = duration.GetMinutes();
    UpdateButtons();
}

void KVTaskDurationControl::UpdateText(WGControl* daysButton, WGControl* hoursButton,
                                       WGControl* minutesButton) {
    // For 1505 minutes this gives 1 day, then 25 hours % 24 = "01", then 1505 % 60 = "05".
    const int32_t days = m_duration / kDurationMinutesPerDay;
    char text[32];
    std::snprintf(text, sizeof text, "%d day%s", days, days == 1 ? "" : "s");
    daysButton->SetControlText(text);
    SetDurationNumberText(hoursButton, m_duration / kDurationMinutesPerHour % 24);
    SetDurationNumberText(minutesButton, m_duration % kDurationMinutesPerHour);
}

void KVTaskDurationControl::Adjust(int days, int hours, int minutes) {
    const int32_t change = days * kDurationMinutesPerDay + hours * kDurationMinutesPerHour + minutes;
    if (change < 0) {
        // Taking an hour from 45 minutes leaves 1; from 90 minutes it leaves 30.
        m_duration = -change >= m_duration ? 1 : m_duration + change;
        return;
    }
    const int32_t longer = m_duration + change;
    const ScenScenario* scenario = ScenScenario::Get();
    // Only whole days are compared: with 3 scenario days, 5759 minutes still pass, while 5760 make
    // 4 days and leave the duration unchanged.
    if (scenario != nullptr && longer / kDurationMinutesPerDay > scenario->GetDayCount())
        return;
    m_duration = longer;
}
