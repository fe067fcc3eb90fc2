#pragma once

// A clock that moves only when a test moves it (Sleep moves it too), so that timers, tick counts and
// message times come out the same on every run. Moving it wakes every waiting message queue.

#include "platform/base/Clock.h"

#include <atomic>
#include <cstdint>

namespace platform::test {

class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t start = 1'000'000) : m_now(start) {}

    std::uint64_t Milliseconds() const override { return m_now.load(); }
    void Sleep(DWORD milliseconds) override { Advance(milliseconds); }
    bool RunsByItself() const override { return false; }

    void Advance(std::uint64_t milliseconds);
    void SetTo(std::uint64_t now);

private:
    std::atomic<std::uint64_t> m_now;
};

} // namespace platform::test
