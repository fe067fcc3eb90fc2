#pragma once

#include "foundation/ThreadResource.h"

#include <cstdint>

// A scoped lock that waits for its resource in short tries, sleeping between them through the
// thread-aware sleep, so that a worker thread asked to stop while it waits ends instead of hanging.
class Win32ThreadResourceLock {
public:
    // Lock's time-out that waits for ever.
    static constexpr std::uint32_t kForever = 0x13131313;
    static constexpr std::uint32_t kTryMilliseconds = 10;

    explicit Win32ThreadResourceLock(ThreadResource& resource, bool lockNow = true);
    ~Win32ThreadResourceLock();
    Win32ThreadResourceLock(const Win32ThreadResourceLock&) = delete;
    Win32ThreadResourceLock& operator=(const Win32ThreadResourceLock&) = delete;

    // False when the resource could not be had within the time.
    bool Lock(std::uint32_t milliseconds);
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    ThreadResource& m_resource;
    bool m_locked = false;
};
