/*
 * Grants a claim by testing and setting a flag under a short lock; ThreadClaimLock polls for it
 * and sleeps between attempts.
 */
#include "foundation/ThreadClaimResource.h"

#include <chrono>
#include <thread>

bool ThreadClaimResource::TryClaim() {
    ThreadResourceLock lock(m_lock);
    if (m_claimed)
        return false;
    m_claimed = true;
    return true;
}

void ThreadClaimResource::Release() {
    ThreadResourceLock lock(m_lock);
    m_claimed = false;
}

ThreadClaimLock::ThreadClaimLock(ThreadClaimResource& resource) : m_resource(resource) {
    while (!m_resource.TryClaim())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_held = true;
}

ThreadClaimLock::~ThreadClaimLock() {
    Release();
}

void ThreadClaimLock::Release() {
    // A claim already given up is not released again, since another thread may have taken it
    // meanwhile.
    if (!m_held)
        return;
    m_resource.Release();
    m_held = false;
}
