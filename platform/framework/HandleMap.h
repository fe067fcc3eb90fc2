#pragma once

// Which framework object stands for a handle, as the framework keeps it. A wrapper that took a handle
// with Attach is that handle's permanent wrapper, found from every thread. FromHandle for any other
// handle gives a temporary wrapper that belongs to the asking thread and lives until that thread calls
// DeleteTempMap (the application does so when idle) or ends; deleting a temporary wrapper detaches it
// first, so its handle lives on. A pointer that FromHandle gave stays valid until then: a temporary is
// never replaced by another one for the same handle.
//
// Unlike the framework, permanent wrappers are shared by all threads, so that a wrapper attached on one
// thread and destroyed on another leaves no stale entry behind.

#include <memory>
#include <mutex>
#include <unordered_map>

namespace framework {

// Wrapper has a Detach() that forgets its handle and answers it. Only the framework's .cpp files use
// a map, so that the library holds its one instance.
template <class Wrapper, class Handle>
class HandleMap {
public:
    // Never destroyed: wrappers with static storage still detach at exit.
    static HandleMap& Instance() {
        static HandleMap* const instance = new HandleMap;
        return *instance;
    }

    void SetPermanent(Handle handle, Wrapper* wrapper) {
        const std::lock_guard lock(m_mutex);
        m_permanent[handle] = wrapper;
    }

    // Only while the handle is still this wrapper's: an earlier owner detaching late leaves the new
    // owner in place.
    void RemovePermanent(Handle handle, const Wrapper* wrapper) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_permanent.find(handle);
        if (found != m_permanent.end() && found->second == wrapper)
            m_permanent.erase(found);
    }

    // The handle's permanent wrapper when wanted(wrapper), else the calling thread's temporary one,
    // which makeTemporary(handle) makes on first use; null for a null handle or when the wrapper there
    // is not wanted.
    template <class Wanted, class MakeTemporary>
    Wrapper* FromHandle(Handle handle, Wanted&& wanted, MakeTemporary&& makeTemporary) {
        if (!handle)
            return nullptr;
        Wrapper* permanent = Permanent(handle);
        if (permanent && wanted(permanent))
            return permanent;
        auto [entry, added] = Temporaries().try_emplace(handle);
        if (added)
            entry->second = Temporary(makeTemporary(handle).release());
        return wanted(entry->second.get()) ? entry->second.get() : nullptr;
    }

    void DeleteTemporaries() { Temporaries().clear(); }

    // The handle's permanent wrapper only; null when there is none.
    Wrapper* FindPermanent(Handle handle) const { return handle ? Permanent(handle) : nullptr; }

private:
    struct Detaching {
        void operator()(Wrapper* wrapper) const {
            wrapper->Detach();
            delete wrapper;
        }
    };
    using Temporary = std::unique_ptr<Wrapper, Detaching>;
    using TemporaryMap = std::unordered_map<Handle, Temporary>;

    HandleMap() = default;

    Wrapper* Permanent(Handle handle) const {
        const std::lock_guard lock(m_mutex);
        const auto found = m_permanent.find(handle);
        return found != m_permanent.end() ? found->second : nullptr;
    }

    static TemporaryMap& Temporaries() {
        thread_local TemporaryMap temporaries;
        return temporaries;
    }

    mutable std::mutex m_mutex;
    std::unordered_map<Handle, Wrapper*> m_permanent;
};

} // namespace framework
