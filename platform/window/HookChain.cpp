/*
 * Keeps the installed hooks and calls them newest first. Call copies the hooks that apply to the
 * thread and starts at the first; a hook that wants the rest to run comes back through CallNext,
 * which reads its place from a thread-local record. The lock covers only the list, never a running
 * procedure, so a hook can add or remove hooks without a deadlock.
 */
#include "platform/window/HookChain.h"

#include "platform/base/ThreadId.h"

#include <algorithm>

namespace user {

namespace {

// The chain and position of the hook running on this thread, for CallNextHookEx.
struct RunningHook {
    // Untyped because Chain is private to HookChain. It points at the local copy in Call, which
    // lives until the outermost hook returns.
    const void* chain = nullptr;
    std::size_t index = 0;
};
thread_local RunningHook running;

} // namespace

HookChain& HookChain::Instance() {
    static HookChain chain;
    return chain;
}

HHOOK HookChain::Add(int kind, HOOKPROC procedure, DWORD threadId) {
    auto hook = std::make_shared<Hook>(kind, procedure, threadId);
    std::lock_guard lock(m_mutex);
    m_hooks.push_back(hook);
    // The handle is the hook's address. Remove only compares it and does not follow it, so a stale
    // handle is harmless to look up.
    return reinterpret_cast<HHOOK>(hook.get());
}

bool HookChain::Remove(HHOOK handle) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_hooks.begin(), m_hooks.end(), [handle](const auto& hook) {
        return reinterpret_cast<HHOOK>(hook.get()) == handle;
    });
    if (found == m_hooks.end())
        return false;
    (*found)->removed = true;
    // Copied chains still share the hook after it leaves the list; the flag set just before makes
    // CallFrom skip it there.
    m_hooks.erase(found);
    return true;
}

void HookChain::Clear() {
    std::lock_guard lock(m_mutex);
    for (const auto& hook : m_hooks)
        hook->removed = true;
    m_hooks.clear();
}

HookChain::Chain HookChain::ChainFor(int kind) const {
    const DWORD thread = GetCurrentThreadId();
    Chain chain;
    std::lock_guard lock(m_mutex);
    for (auto hook = m_hooks.rbegin(); hook != m_hooks.rend(); ++hook)
        if ((*hook)->kind == kind && ((*hook)->threadId == thread || (*hook)->threadId == 0))
            chain.push_back(*hook);
    return chain;
}

bool HookChain::HasHooks(int kind) const {
    return !ChainFor(kind).empty();
}

LRESULT HookChain::CallFrom(const Chain& chain, std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
    while (index < chain.size() && chain[index]->removed)
        ++index;
    if (index >= chain.size())
        return 0;
    // Saved because hooks nest: when hook 0 calls CallNext, index 1 runs, and on return the record
    // must say 0 again.
    const RunningHook outer = running;
    running = RunningHook{&chain, index};
    const LRESULT result = chain[index]->procedure(code, wParam, lParam);
    running = outer;
    return result;
}

LRESULT HookChain::Call(int kind, int code, WPARAM wParam, LPARAM lParam) {
    const Chain chain = ChainFor(kind);
    return CallFrom(chain, 0, code, wParam, lParam);
}

LRESULT HookChain::CallNext(int code, WPARAM wParam, LPARAM lParam) {
    if (!running.chain)
        return 0;
    const auto& chain = *static_cast<const Chain*>(running.chain);
    return CallFrom(chain, running.index + 1, code, wParam, lParam);
}

} // namespace user
