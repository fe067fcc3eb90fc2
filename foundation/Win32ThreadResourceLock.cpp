/*
 * A scoped lock whose m_locked flag keeps taking and releasing paired: Lock on a held lock
 * succeeds without taking the resource again, and Unlock, which the destructor also runs, releases
 * only what is held.
 */
#include "foundation/Win32ThreadResourceLock.h"

#include "foundation/Thread.h"

Win32ThreadResourceLock::Win32ThreadResourceLock(ThreadResource& resource, bool lockNow)
    : m_resource(resource) {
    if (!lockNow)
        return;
    while (!m_resource.TryLock(kTryMilliseconds))
        Thread::Sleep(kTryMilliseconds);
    m_locked = true;
}

Win32ThreadResourceLock::~Win32ThreadResourceLock() {
    Unlock();
}

bool Win32ThreadResourceLock::Lock(std::uint32_t milliseconds) {
    if (m_locked)
        return true;
    if (milliseconds == kForever)
        m_resource.Lock();
    // After the unlimited wait the left side is already true, so TryLock does not take the
    // resource a second time.
    m_locked = milliseconds == kForever || m_resource.TryLock(milliseconds);
    return m_locked;
}

void Win32ThreadResourceLock::Unlock() {
    if (!m_locked)
        return;
    m_resource.Unlock();
    m_locked = false;
}
