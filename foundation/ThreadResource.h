#pragma once

#include <mutex>

// A lock within the process. The thread that holds it may take it again; owners embed it by value.
class ThreadResource {
public:
    ThreadResource() = default;
    ThreadResource(const ThreadResource&) = delete;
    ThreadResource& operator=(const ThreadResource&) = delete;

    // Waits as long as it takes.
    void Lock();
    void Unlock();

private:
    std::recursive_mutex m_mutex;
};

// Holds a resource for as long as it lives.
class ThreadResourceLock {
public:
    explicit ThreadResourceLock(ThreadResource& resource);
    ~ThreadResourceLock();
    ThreadResourceLock(const ThreadResourceLock&) = delete;
    ThreadResourceLock& operator=(const ThreadResourceLock&) = delete;

private:
    ThreadResource& m_resource;
};
