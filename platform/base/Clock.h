#pragma once

// The platform's clock: tick counts, message times, timers and Sleep all read it. The real clock
// counts milliseconds of the system's monotonic clock; tests install a clock of their own that moves
// only when told, so that everything timed runs the same on every run.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds.
    virtual std::uint64_t Milliseconds() const = 0;
    virtual void Sleep(DWORD milliseconds) = 0;
    // False for a clock that moves only when told: waiting in real time then lets no time pass, so
    // waits for a due time last until something wakes the waiter.
    virtual bool RunsByItself() const = 0;
};

// A null clock puts the real one back.
void SetClock(std::shared_ptr<Clock> clock);
std::uint64_t ClockMilliseconds();
bool ClockRunsByItself();

} // namespace platform

// Milliseconds of the platform clock; the 32-bit count wraps as the platform's does.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
// 0 gives up the rest of the time slice.
void Sleep(DWORD milliseconds);
