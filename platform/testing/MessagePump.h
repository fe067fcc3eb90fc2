#pragma once

// Running the calling thread's messages the way an application loop does (TranslateMessage, then
// DispatchMessage), until nothing is left to do at the current time.

#include "platform/testing/FakeClock.h"

#include <optional>

namespace platform::test {

struct PumpResult {
    int dispatched = 0;
    // Set when WM_QUIT was taken; pumping stops there.
    std::optional<int> quitCode;
    // False when the pump gave up after its limit of messages (a window that never validates, say).
    bool idle = true;
};

class MessagePump {
public:
    static constexpr int kDefaultLimit = 100000;

    // Until no message is left and no timer is due; the screen is composed at the end.
    static PumpResult UntilIdle(int limit = kDefaultLimit);
    // Moves the clock forward, stopping at every timer due on the way and pumping there, so a timer
    // fires as often as the time allows and timers fire in the order of their due times.
    static PumpResult AdvanceClock(FakeClock& clock, std::uint64_t milliseconds, int limit = kDefaultLimit);
};

} // namespace platform::test
