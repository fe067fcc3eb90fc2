/*
 * Finds the next message for the calling thread and puts the thread to sleep while there is none.
 * Peek makes one attempt through Next, then stamps the result, shows it to the hooks and hands it
 * out. Get and WaitForMessage repeat Peek, sleeping on the queue between attempts for no longer
 * than NextDue allows. Input, the input script and screen composition are touched on the interface
 * thread alone; other threads go from posted messages straight to quit, paint and timers.
 */
#include "platform/window/MessageRetrieval.h"

#include "platform/backend/Backend.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadId.h"
#include "platform/window/HookChain.h"
#include "platform/window/InputQueue.h"
#include "platform/window/InputRouter.h"
#include "platform/window/InputScript.h"
#include "platform/window/Invalidation.h"
#include "platform/window/MessageSender.h"
#include "platform/window/Screen.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTable.h"

namespace user {

namespace {

// Thread messages have a null window and so never count as lost.
bool IsForLostWindow(const MSG& message) {
    return message.hwnd && !WindowTable::Instance().Find(message.hwnd);
}

std::optional<MSG> TakePosted(ThreadQueue& queue, const MessageFilter& filter, bool remove) {
    while (std::optional<MSG> posted = queue.TakePosted(filter, remove)) {
        if (!IsForLostWindow(*posted))
            return posted;
        // Without removal the lost message is still in the queue. It has to be taken out here, or
        // the loop would find the same one again without end.
        if (!remove)
            queue.TakePosted(filter, true);
    }
    return std::nullopt;
}

// Before a paint the input script has its turn, once a retrieval, so that a window that paints
// without end does not keep the script's input out.
bool RunInputScriptBeforePaint(ThreadQueue& queue) {
    platform::InputScript* script = platform::InputScript::Playing();
    return script && script->RunBeforePaint(queue.Timers().NextDue());
}

std::optional<MSG> Next(ThreadQueue& queue, const MessageFilter& filter, bool remove,
                        bool scriptMayRun = true) {
    const bool readsInput = IsInterfaceThread();
    for (;;) {
        // Sent messages run on each round whatever the filter says, since their senders are
        // blocked until they are answered.
        RunSentMessages(queue);
        if (std::optional<MSG> posted = TakePosted(queue, filter, remove))
            return posted;
        if (!readsInput)
            break;
        MSG input{};
        const InputRouter::Outcome outcome = InputRouter::Instance().Take(input, filter, remove);
        if (outcome == InputRouter::Outcome::Found)
            return input;
        // An outcome other than Found or None starts another round, so messages sent or posted in
        // the meantime come before further input.
        if (outcome == InputRouter::Outcome::None)
            break;
    }
    if (const std::optional<int> quit = queue.TakeQuit(filter, remove))
        return MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*quit), 0, 0, POINT{0, 0}};
    // WM_PAINT is built from the window's state rather than taken from a queue, so the remove flag
    // plays no part; it keeps coming until the window no longer needs painting.
    if (Window* window = Invalidation::FindWindowToPaint(queue.ThreadId(), filter)) {
        // After the script has run, the search starts over so that its input can overtake the
        // paint. Passing false stops the script from running a second time in the same retrieval.
        if (readsInput && scriptMayRun && RunInputScriptBeforePaint(queue))
            return Next(queue, filter, remove, false);
        return MSG{window->handle, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    }
    return queue.Timers().TakeDue(filter, remove, platform::ClockMilliseconds());
}

// The next timer, or the composition the interface thread put off, whichever is first.
std::optional<std::uint64_t> NextDue(ThreadQueue& queue) {
    std::optional<std::uint64_t> due = queue.Timers().NextDue();
    if (!IsInterfaceThread())
        return due;
    // With a timer due at 500 and a composition at 420 the wait ends at 420; with neither it has
    // no time limit.
    if (const std::optional<std::uint64_t> composition = Screen::Instance().PendingCompositionTick())
        due = due ? std::min(*due, *composition) : *composition;
    return due;
}

// Zero means not filled in yet, so values set at posting or by input survive. WM_QUIT keeps its
// position of 0, 0.
void Stamp(MSG& message) {
    if (message.time == 0)
        message.time = GetTickCount();
    if (message.message != WM_QUIT && message.pt.x == 0 && message.pt.y == 0)
        message.pt = InputQueue::Instance().Cursor();
}

} // namespace

bool MessageRetrieval::Peek(MSG& message, const MessageFilter& filter, bool remove) {
    const std::shared_ptr<ThreadQueue> queue = QueueRegistry::Instance().Current();
    if (IsInterfaceThread()) {
        // Events are collected before the search, so input that has just arrived can be found in
        // this same call.
        platform::CurrentBackend()->PollEvents();
        Screen::Instance().SyncFormat();
    }
    std::optional<MSG> next = Next(*queue, filter, remove);
    if (!next) {
        if (IsInterfaceThread())
            Screen::Instance().ComposeIfDirtyWhenIdle();
        return false;
    }
    if (IsInterfaceThread())
        Screen::Instance().ComposeIfDirtyAndDue();
    Stamp(*next);
    // The hooks get a pointer to the message before it is recorded and copied out, so a change
    // made by a hook reaches both the record and the caller.
    HookChain& hooks = HookChain::Instance();
    if (hooks.HasHooks(WH_GETMESSAGE))
        hooks.Call(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
                   reinterpret_cast<LPARAM>(&*next));
    if (remove)
        queue->NoteRetrieved(*next);
    message = *next;
    return true;
}

// WM_QUIT is also written to the message, so the caller finds the exit code in wParam although the
// result is false.
bool MessageRetrieval::Get(MSG& message, const MessageFilter& filter) {
    const std::shared_ptr<ThreadQueue> queue = QueueRegistry::Instance().Current();
    while (!Peek(message, filter, true))
        queue->Wait(NextDue(*queue));
    return message.message != WM_QUIT;
}

void MessageRetrieval::WaitForMessage() {
    const std::shared_ptr<ThreadQueue> queue = QueueRegistry::Instance().Current();
    MSG message;
    // The message is left in place for the caller's next retrieval.
    while (!Peek(message, MessageFilter{}, false))
        queue->Wait(NextDue(*queue));
}

} // namespace user
