/*
 * Holds the interface thread's ID in one atomic, claimed by the first thread to ask for it, and
 * returns the window singletons to an empty state. The reset runs in a fixed order: hooks go
 * first, then the windows, then the queues and input state that destroying windows may still
 * touch, and last the thread claim.
 */
#include "platform/window/WindowSystem.h"

#include "platform/base/ThreadId.h"
#include "platform/window/Activation.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Cursors.h"
#include "platform/window/DisplayContexts.h"
#include "platform/window/HookChain.h"
#include "platform/window/InputQueue.h"
#include "platform/window/InputRouter.h"
#include "platform/window/KeyStates.h"
#include "platform/window/KeyboardInput.h"
#include "platform/window/MouseInput.h"
#include "platform/window/Screen.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/WindowLifecycle.h"
#include "platform/window/WindowTable.h"

#include <atomic>
#include <memory>
#include <vector>

namespace user {

namespace {

std::atomic<DWORD> interfaceThread{0};

} // namespace

DWORD InterfaceThreadId() {
    return interfaceThread.load();
}

bool IsInterfaceThread() {
    return interfaceThread.load() == GetCurrentThreadId();
}

void ClaimInterfaceThread() {
    DWORD none = 0;
    // The exchange succeeds only while the stored ID is 0, so a later claim by another thread
    // changes nothing.
    interfaceThread.compare_exchange_strong(none, GetCurrentThreadId());
}

void ResetWindowSystem() {
    HookChain::Instance().Clear();
    Window& desktop = WindowTable::Instance().Desktop();
    // Destroying windows changes the desktop's child list, so the loop walks a copy whose shared
    // pointers keep each window alive until its turn.
    std::vector<std::shared_ptr<Window>> topLevels;
    for (Window* window : desktop.children)
        topLevels.push_back(window->shared_from_this());
    // A window may already have gone along with an earlier one, hence the IsGone check.
    for (const auto& window : topLevels)
        if (!window->IsGone() && window->threadId == GetCurrentThreadId())
            WindowLifecycle::Destroy(*window);
    // Takes what is left, including other threads' windows; the loop ends because each Discard
    // shortens the list.
    while (!desktop.children.empty())
        WindowLifecycle::Discard(*desktop.children.front());
    QueueRegistry::Instance().Current()->Clear();
    InputRouter::Instance().Reset();
    InputQueue::Instance().Clear(POINT{0, 0});
    KeyStates::Instance().Reset();
    MouseInput::Instance().Reset();
    KeyboardInput::Instance().Reset();
    Activation::Instance().Reset();
    Cursors::Instance().Reset();
    DisplayContexts::CloseAll();
    Screen::Instance().Reset();
    Clipboard::Instance().Reset();
    interfaceThread.store(0);
}

} // namespace user
