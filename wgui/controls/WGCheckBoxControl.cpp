/*
 * Turns the button's trigger into a toggle of m_checked and passes the box's state to the skin for
 * drawing.
 */
#include "wgui/controls/WGCheckBoxControl.h"

#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGGraphics.h"

namespace {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kPressed = 2;
constexpr int kDisabled = 3;

} // namespace

WGCheckBoxControl::WGCheckBoxControl() = default;

void WGCheckBoxControl::SetChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    Invalidate();
}

void WGCheckBoxControl::Draw(CDC* dc) {
    // Disabled wins over pressed, and pressed over checked, so a checked box held down is drawn
    // with state 2.
    const int state = !IsEnabled()     ? kDisabled
                      : IsButtonDown() ? kPressed
                      : m_checked      ? kChecked
                                       : kUnchecked;
    WGGraphics::DrawCheckBox(dc, GetClientRect(), m_text, state);
}

// The base version is not called, so no kWGNotify_ButtonTriggered goes out. The mark changes
// first, letting the receiver read the new value.
void WGCheckBoxControl::OnButtonTriggered() {
    m_checked = !m_checked;
    Invalidate();
    Notify(kWGNotify_CheckBoxToggled);
}
