/*
 * Builds the event from a flag under a mutex and a condition variable.
 */
#include "foundation/ThreadEvent.h"

#include <chrono>

bool ThreadEvent::Wait(std::uint32_t milliseconds) {
    std::unique_lock lock(m_mutex);
    const auto signalled = [this] { return m_signalled; };
    if (milliseconds == kWaitForever)
        m_signal.wait(lock, signalled);
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return false;
    // Cleared while the mutex is held, so one Set lets one waiter through; several Sets before a
    // Wait count as one.
    m_signalled = false;
    return true;
}

void ThreadEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_signal.notify_one();
}
