#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Every wait takes milliseconds; this value waits as long as it takes.
constexpr std::uint32_t kWaitForever = 0x13131313;

// An auto-reset event, created non-signalled: one Set releases one Wait, or the next one when nobody
// waits yet.
class ThreadEvent {
public:
    ThreadEvent() = default;
    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    // True when the event was signalled within the time-out.
    bool Wait(std::uint32_t milliseconds);
    void Set();

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_signalled = false;
};
