#pragma once

// The framework's synchronisation objects: CCriticalSection (a lock the owning thread may take again),
// CEvent (auto-reset or manual-reset, optionally set at creation) and CSingleLock, which takes one of
// them and gives it back when destroyed. Waits use real time, whatever clock the window system runs
// on.

#include "platform/base/WinTypes.h"

#include <condition_variable>
#include <mutex>

constexpr DWORD INFINITE = 0xFFFFFFFF;

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    // TRUE when taken within the time (milliseconds; INFINITE waits for ever).
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

class CCriticalSection : public CSyncObject {
public:
    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

class CEvent : public CSyncObject {
public:
    // The framework's arguments: initially set, manual reset (the name and security are not offered).
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE);

    BOOL SetEvent();
    BOOL ResetEvent();
    // Releases the threads waiting now and leaves the event reset.
    BOOL PulseEvent();
    // Waits until set; an auto-reset event is reset by the wait it ends.
    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
    const bool m_manualReset;
    // Counts pulses so that a pulse wakes the threads that waited before it.
    unsigned m_pulses = 0;
};

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked ? TRUE : FALSE; }

private:
    CSyncObject* m_object;
    bool m_locked = false;
};
