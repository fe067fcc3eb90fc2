/*
 * Stores the new time first and wakes the message queues second, so woken waiters read the new
 * time.
 */
#include "platform/testing/FakeClock.h"

#include "platform/window/ThreadQueue.h"

namespace platform::test {

void FakeClock::Advance(std::uint64_t milliseconds) {
    SetTo(m_now.load() + milliseconds);
}

void FakeClock::SetTo(std::uint64_t now) {
    m_now.store(now);
    user::QueueRegistry::Instance().WakeAll();
}

} // namespace platform::test
