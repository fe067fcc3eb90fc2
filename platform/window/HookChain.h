#pragma once

// Thread hooks: for each kind a chain, newest first, of the hooks installed for the calling thread
// and of those installed for every thread. A hook is called with the code and parameters of its kind;
// CallNextHookEx calls the hook after the one running now, so hooks may be installed and removed
// inside a hook. Safe to use from several threads.

#include "platform/window/UserTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace user {

class HookChain {
public:
    static HookChain& Instance();

    // threadId 0 hooks every thread.
    HHOOK Add(int kind, HOOKPROC procedure, DWORD threadId);
    bool Remove(HHOOK hook);
    void Clear();
    bool HasHooks(int kind) const;
    // Calls the calling thread's chain of the kind from its first hook; 0 without hooks.
    LRESULT Call(int kind, int code, WPARAM wParam, LPARAM lParam);
    // Calls the hook after the running one; 0 at the end of the chain or outside a hook.
    LRESULT CallNext(int code, WPARAM wParam, LPARAM lParam);

private:
    struct Hook {
        Hook(int kind, HOOKPROC procedure, DWORD threadId)
            : kind(kind), procedure(procedure), threadId(threadId) {}

        const int kind;
        const HOOKPROC procedure;
        const DWORD threadId;
        std::atomic<bool> removed{false};
    };
    using Chain = std::vector<std::shared_ptr<Hook>>;

    Chain ChainFor(int kind) const;
    static LRESULT CallFrom(const Chain& chain, std::size_t index, int code, WPARAM wParam, LPARAM lParam);

    mutable std::mutex m_mutex;
    // Oldest first.
    std::vector<std::shared_ptr<Hook>> m_hooks;
};

} // namespace user
