#include "wgui/controls/WGNotification.h"

namespace {

// Constant-initialised, so it holds 6000 before any dynamic initialisation asks for a code.
int g_nextNotificationCode = 6000;

} // namespace

int WGAllocateNotificationCode() {
    return g_nextNotificationCode++;
}

// Left click first: the order of these two definitions is the order of the codes.
const int kWGNotify_LeftClickTriggered = WGAllocateNotificationCode();
const int kWGNotify_RightClickTriggered = WGAllocateNotificationCode();
