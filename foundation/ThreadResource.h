#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A lock within the process. The thread that holds it may take it again; owners embed it by value.
class ThreadResource {
public:
    ThreadResource() = default;
    ThreadResource(const ThreadResource&) = delete;
    ThreadResource& operator=(const ThreadResource&) = delete;

    // Waits as long as it takes.
    void Lock();
    // Waits at most the time; false when the resource stayed held by another thread.
    bool TryLock(std::uint32_t milliseconds);
    void Unlock();

private:
    std::recursive_timed_mutex m_mutex;
};

// Holds a resource, from construction or from Lock, until Unlock or destruction.
class ThreadResourceLock {
public:
    explicit ThreadResourceLock(ThreadResource& resource, bool lockNow = true);
    ~ThreadResourceLock();
    ThreadResourceLock(const ThreadResourceLock&) = delete;
    ThreadResourceLock& operator=(const ThreadResourceLock&) = delete;

    void Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }
    const ThreadResource& Resource() const { return m_resource; }

private:
    ThreadResource& m_resource;
    bool m_locked = false;
};

// Takes several resources together and holds them until destruction. They are always taken in one
// process-wide order, whatever the order they were added in, so two of these over the same resources
// can never wait for each other.
class ThreadMultiResourceLock {
public:
    ThreadMultiResourceLock() = default;
    ThreadMultiResourceLock(const ThreadMultiResourceLock&) = delete;
    ThreadMultiResourceLock& operator=(const ThreadMultiResourceLock&) = delete;

    void Add(ThreadResource& resource);
    void Lock();

private:
    std::vector<std::unique_ptr<ThreadResourceLock>> m_locks;
};
