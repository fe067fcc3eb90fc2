#pragma once

#include "foundation/ThreadResource.h"

// A claim flag. The resource guards the flag only for an instant, so a claim may be held across long
// work. Not recursive: the thread holding the claim must not claim it again.
class ThreadClaimResource {
public:
    ThreadClaimResource() = default;
    ThreadClaimResource(const ThreadClaimResource&) = delete;
    ThreadClaimResource& operator=(const ThreadClaimResource&) = delete;

    // True when the claim was free and is now taken.
    bool TryClaim();
    void Release();

private:
    ThreadResource m_lock;
    bool m_claimed = false;
};

// Holds a claim from construction until Release or destruction.
class ThreadClaimLock {
public:
    // Retries every 10 ms until the claim is free.
    explicit ThreadClaimLock(ThreadClaimResource& resource);
    ~ThreadClaimLock();
    ThreadClaimLock(const ThreadClaimLock&) = delete;
    ThreadClaimLock& operator=(const ThreadClaimLock&) = delete;

    void Release();

private:
    bool m_held = false;
    ThreadClaimResource& m_resource;
};
