#pragma once

// A length or point of game time set with three left/right-click buttons: days, hours and minutes,
// with a ":" between hours and minutes. A left click adds a day, an hour or five minutes, a right
// click takes them away; a derived control decides what that does to its value and how the buttons
// read.

#include "wgui/controls/WGContainerControl.h"

class WGLeftRightClickButtonControl;

class KVTaskTimingControl : public WGContainerControl {
public:
    // Sent to the parent, with the control as sender, after every change.
    static const int kNotifyTimingChanged;
    static constexpr UINT kDaysButton = 1004;
    static constexpr UINT kHoursButton = 1005;
    static constexpr UINT kMinutesButton = 1006;

    // The three buttons and the label across the rectangle, full height.
    void Create(CRect rect, WGContainerControl* pane);

    // Passes on everything but the buttons' clicks.
    void ReceiveNotification(int code, WGControl* sender) override;

    virtual void UpdateText(WGControl* daysButton, WGControl* hoursButton, WGControl* minutesButton);
    virtual void Adjust(int days, int hours, int minutes);

protected:
    void UpdateButtons();

private:
    WGLeftRightClickButtonControl* m_days = nullptr;
    WGLeftRightClickButtonControl* m_hours = nullptr;
    WGLeftRightClickButtonControl* m_minutes = nullptr;
};
