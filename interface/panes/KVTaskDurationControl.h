#pragma once

// How long a bombardment or fire task lasts, in days, hours and minutes. It never falls below one
// minute, and never grows past the scenario's days.

#include "foundation/KSDuration.h"
#include "interface/panes/KVTaskTimingControl.h"

#include <cstdint>

class KVTaskDurationControl : public KVTaskTimingControl {
public:
    void SetDuration(KSDuration duration);
    KSDuration GetDuration() const { return KSDuration(m_duration); }

    // "%d day%s", the hours and the minutes.
    void UpdateText(WGControl* daysButton, WGControl* hoursButton, WGControl* minutesButton) override;
    // A decrease down to or past nothing leaves one minute; an increase whose whole days pass the
    // scenario's calendar days is undone.
    void Adjust(int days, int hours, int minutes) override;

private:
    int32_t m_duration = 0;
};
