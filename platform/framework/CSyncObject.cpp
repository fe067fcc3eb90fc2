/*
 * Builds the framework's locks and events on the standard library's mutexes and condition
 * variable. Events keep a set flag and a pulse count under m_mutex, and waiters check both;
 * CSingleLock holds any CSyncObject for the length of a scope.
 */
#include "platform/framework/CSyncObject.h"

#include <chrono>

namespace {

std::chrono::milliseconds Duration(DWORD timeout) {
    return std::chrono::milliseconds(timeout);
}

} // namespace

BOOL CCriticalSection::Lock(DWORD timeout) {
    if (timeout == INFINITE) {
        m_mutex.lock();
        return TRUE;
    }
    // A timeout of 0 makes one try without waiting.
    return m_mutex.try_lock_for(Duration(timeout)) ? TRUE : FALSE;
}

BOOL CCriticalSection::Unlock() {
    m_mutex.unlock();
    return TRUE;
}

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset)
    : m_set(initiallyOwn != FALSE), m_manualReset(manualReset != FALSE) {}

BOOL CEvent::SetEvent() {
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
    return TRUE;
}

BOOL CEvent::ResetEvent() {
    const std::lock_guard lock(m_mutex);
    m_set = false;
    return TRUE;
}

BOOL CEvent::PulseEvent() {
    {
        const std::lock_guard lock(m_mutex);
        // Frees the threads waiting now through the changed count, while the cleared flag makes
        // later ones wait.
        ++m_pulses;
        m_set = false;
    }
    m_changed.notify_all();
    return TRUE;
}

BOOL CEvent::Lock(DWORD timeout) {
    std::unique_lock lock(m_mutex);
    // Remembered on entry, so only a pulse after this point counts.
    const unsigned pulses = m_pulses;
    const auto released = [&] { return m_set || m_pulses != pulses; };
    if (timeout == INFINITE)
        m_changed.wait(lock, released);
    else if (!m_changed.wait_for(lock, Duration(timeout), released))
        return FALSE;
    // All waiters are woken, but the first to get the mutex clears the flag, and the others go
    // back to waiting.
    if (!m_manualReset)
        m_set = false;
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object) {
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() {
    Unlock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
    // Already locked answers TRUE without locking the object again, so one Unlock is enough;
    // without an object it answers FALSE.
    if (!m_object || m_locked)
        return m_locked ? TRUE : FALSE;
    m_locked = m_object->Lock(timeout) != FALSE;
    return m_locked ? TRUE : FALSE;
}

BOOL CSingleLock::Unlock() {
    // Makes the destructor's call harmless after an earlier Unlock or a Lock that timed out.
    if (!m_locked)
        return TRUE;
    m_locked = false;
    return m_object->Unlock();
}
