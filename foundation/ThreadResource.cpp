#include "foundation/ThreadResource.h"

void ThreadResource::Lock() {
    m_mutex.lock();
}

void ThreadResource::Unlock() {
    m_mutex.unlock();
}

ThreadResourceLock::ThreadResourceLock(ThreadResource& resource) : m_resource(resource) {
    m_resource.Lock();
}

ThreadResourceLock::~ThreadResourceLock() {
    m_resource.Unlock();
}
