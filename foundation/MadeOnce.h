#pragma once

#include "foundation/ThreadResource.h"

#include <atomic>
#include <memory>

// An object derived from others, made by the first thread that asks for it and then read by any
// thread without a lock. Making takes the owner's lock, so that the owner may guard other derived
// data with the same one. Drop forgets the object; it runs while nobody reads it.
template <class T>
class MadeOnce {
public:
    // The object, made with make() when there is none.
    template <class Make>
    const T& Get(ThreadResource& lock, Make make) const {
        if (const T* ready = m_ready.load(std::memory_order_acquire))
            return *ready;
        ThreadResourceLock held(lock);
        if (!m_object) {
            m_object = make();
            m_ready.store(m_object.get(), std::memory_order_release);
        }
        return *m_object;
    }
    void Drop() {
        m_ready.store(nullptr, std::memory_order_release);
        m_object.reset();
    }

private:
    mutable std::unique_ptr<T> m_object;
    mutable std::atomic<const T*> m_ready = nullptr;
};
