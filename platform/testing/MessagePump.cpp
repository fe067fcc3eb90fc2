/*
 * Dispatches the calling thread's messages and sums up the outcome. AdvanceClock runs UntilIdle at
 * the current time, at each timer stop and at the target, so limit holds for each run and not for
 * the sum.
 */
#include "platform/testing/MessagePump.h"

#include "platform/window/ThreadQueue.h"
#include "platform/window/User.h"

namespace platform::test {

namespace {

void Add(PumpResult& total, const PumpResult& step) {
    total.dispatched += step.dispatched;
    // Taking the last step's values is enough, as AdvanceClock stops after a step that quit or was
    // not idle.
    total.quitCode = step.quitCode;
    total.idle = step.idle;
}

std::optional<std::uint64_t> NextTimerDue() {
    return user::QueueRegistry::Instance().Current()->Timers().NextDue();
}

} // namespace

PumpResult MessagePump::UntilIdle(int limit) {
    PumpResult result;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            result.quitCode = static_cast<int>(message.wParam);
            return result;
        }
        if (result.dispatched >= limit) {
            result.idle = false;
            return result;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
        ++result.dispatched;
    }
    return result;
}

PumpResult MessagePump::AdvanceClock(FakeClock& clock, std::uint64_t milliseconds, int limit) {
    const std::uint64_t target = clock.Milliseconds() + milliseconds;
    PumpResult total = UntilIdle(limit);
    for (std::optional<std::uint64_t> due = NextTimerDue();
         due && *due <= target && total.idle && !total.quitCode; due = NextTimerDue()) {
        // A timer still due after pumping would keep this loop at the same moment for ever.
        // Normally a 30 ms timer set at 1000 and an advance of 100 stop at 1030, 1060, 1090 and
        // finally 1100.
        if (*due <= clock.Milliseconds())
            break;
        clock.SetTo(*due);
        Add(total, UntilIdle(limit));
    }
    if (total.idle && !total.quitCode) {
        clock.SetTo(target);
        Add(total, UntilIdle(limit));
    }
    return total;
}

} // namespace platform::test
