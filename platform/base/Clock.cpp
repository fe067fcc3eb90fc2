/*
 * Keeps the installed clock and sends tick counts and Sleep through it. Callers take a shared
 * pointer under the lock and use the clock after releasing it, so a long sleep does not hold up
 * SetClock, and a replaced clock lives until its last caller is done.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {

namespace {

class RealClock final : public Clock {
public:
    std::uint64_t Milliseconds() const override {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    }
    void Sleep(DWORD milliseconds) override {
        if (milliseconds == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    bool RunsByItself() const override { return true; }
};

// Guards the installed pointer, not the clock behind it, which may be called from several threads
// at once.
std::mutex clockMutex;

// Never destroyed: threads that outlive the program's static objects, as the socket poller's does
// while the process exits, still read the clock.
std::shared_ptr<Clock>& InstalledClock() {
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
    return *clock;
}

std::shared_ptr<Clock> CurrentClock() {
    std::lock_guard lock(clockMutex);
    return InstalledClock();
}

} // namespace

void SetClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex);
    InstalledClock() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

std::uint64_t ClockMilliseconds() {
    return CurrentClock()->Milliseconds();
}

bool ClockRunsByItself() {
    return CurrentClock()->RunsByItself();
}

} // namespace platform

DWORD GetTickCount() {
    // Keeps the low 32 bits, which start again from 0 after about 49.7 days.
    return static_cast<DWORD>(platform::ClockMilliseconds());
}

std::uint64_t GetTickCount64() {
    return platform::ClockMilliseconds();
}

void Sleep(DWORD milliseconds) {
    platform::CurrentClock()->Sleep(milliseconds);
}
