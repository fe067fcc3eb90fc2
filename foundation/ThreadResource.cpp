/*
 * Wraps a recursive timed mutex and the objects that hold it. ThreadResourceLock remembers whether
 * it has the resource, so a repeated Lock or Unlock does nothing and the destructor releases only
 * what is held. ThreadMultiResourceLock collects such holders and locks them in address order.
 */
#include "foundation/ThreadResource.h"

#include <algorithm>
#include <chrono>
#include <functional>

void ThreadResource::Lock() {
    m_mutex.lock();
}

bool ThreadResource::TryLock(std::uint32_t milliseconds) {
    return m_mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
}

void ThreadResource::Unlock() {
    m_mutex.unlock();
}

ThreadResourceLock::ThreadResourceLock(ThreadResource& resource, bool lockNow) : m_resource(resource) {
    if (lockNow)
        Lock();
}

ThreadResourceLock::~ThreadResourceLock() {
    Unlock();
}

void ThreadResourceLock::Lock() {
    if (m_locked)
        return;
    m_resource.Lock();
    m_locked = true;
}

void ThreadResourceLock::Unlock() {
    if (!m_locked)
        return;
    m_resource.Unlock();
    m_locked = false;
}

void ThreadMultiResourceLock::Add(ThreadResource& resource) {
    // Not locked yet, because the order is known only once the resources have all been added.
    m_locks.push_back(std::make_unique<ThreadResourceLock>(resource, false));
}

void ThreadMultiResourceLock::Lock() {
    // The order is the resources' addresses: the same for every thread.
    std::ranges::sort(m_locks, std::less<>{},
                      [](const std::unique_ptr<ThreadResourceLock>& lock) { return &lock->Resource(); });
    // A resource added twice is locked twice, which the recursive mutex allows.
    for (const std::unique_ptr<ThreadResourceLock>& lock : m_locks)
        lock->Lock();
}
