/*
 * Brings a message to a window procedure and its answer back, whichever thread owns the window.
 * Send chooses by the window's thread: Deliver runs the procedure at once, while SendToOtherThread
 * puts a shared SentMessage in the owner's queue and blocks. The owner runs it in RunSentMessages
 * and completes it on the sender's queue, which ends the wait.
 */
#include "platform/window/MessageSender.h"

#include "platform/base/ThreadId.h"
#include "platform/window/HookChain.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowTable.h"

namespace user {

namespace {

// The hooks can watch but not alter the call: their result is ignored and the procedure gets the
// original arguments, not the structure.
LRESULT Deliver(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool fromThisThread) {
    HookChain& hooks = HookChain::Instance();
    if (hooks.HasHooks(WH_CALLWNDPROC)) {
        CWPSTRUCT call{lParam, wParam, message, window.handle};
        hooks.Call(WH_CALLWNDPROC, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&call));
    }
    return CallProcedure(window, message, wParam, lParam);
}

LRESULT SendToOtherThread(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<ThreadQueue> receiver = QueueRegistry::Instance().Find(window.threadId);
    if (!receiver)
        return 0;
    const std::shared_ptr<ThreadQueue> self = QueueRegistry::Instance().Current();
    const auto sent =
        std::make_shared<SentMessage>(SentMessage{window.handle, message, wParam, lParam, self});
    receiver->Deliver(sent);
    while (!self->IsDone(*sent)) {
        RunSentMessages(*self);
        // The answer may have arrived while the sent messages ran, so it is checked again before
        // going to sleep.
        if (!self->IsDone(*sent))
            self->Wait(std::nullopt);
    }
    return sent->result;
}

} // namespace

LRESULT CallProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure may destroy its own window; this reference keeps the object until the call
    // returns.
    const std::shared_ptr<Window> keepAlive = window.shared_from_this();
    const WNDPROC procedure = window.procedure;
    return procedure ? procedure(window.handle, message, wParam, lParam) : 0;
}

LRESULT Send(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window.IsGone() || window.IsDesktop())
        return 0;
    if (window.threadId != GetCurrentThreadId())
        return SendToOtherThread(window, message, wParam, lParam);
    return Deliver(window, message, wParam, lParam, true);
}

LRESULT Send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window ? Send(*window, message, wParam, lParam) : 0;
}

void RunSentMessages(ThreadQueue& queue) {
    while (const std::shared_ptr<SentMessage> sent = queue.TakeSent()) {
        // The window is looked up again by handle, since it may have been destroyed after the
        // message was sent.
        const std::shared_ptr<Window> window = WindowTable::Instance().Find(sent->window);
        const LRESULT result = window && !window->IsGone()
                                   ? Deliver(*window, sent->message, sent->wParam, sent->lParam, false)
                                   : 0;
        // This runs even when the window is gone, with 0 as the answer; without it the sender
        // would wait forever.
        sent->sender->Complete(*sent, result);
    }
}

} // namespace user
