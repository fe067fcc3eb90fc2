// The message functions of the platform: sending, posting, retrieving and dispatching messages,
// registered messages, timers and thread hooks.
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadId.h"
#include "platform/window/AtomTable.h"
#include "platform/window/HookChain.h"
#include "platform/window/InputQueue.h"
#include "platform/window/KeyboardInput.h"
#include "platform/window/MessageRetrieval.h"
#include "platform/window/MessageSender.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

using namespace user;

namespace {

// Only another thread's queue goes through Find, which can come back empty, so callers test the
// result before using it.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
    QueueRegistry& queues = QueueRegistry::Instance();
    return threadId == GetCurrentThreadId() ? queues.Current() : queues.Find(threadId);
}

// Time and cursor are taken at the moment of posting. Stamp fills in only zero values later, so
// GetMessageTime and GetMessagePos report when the message was posted, not when it was retrieved.
MSG Made(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, GetTickCount(), InputQueue::Instance().Cursor()};
}

// The way of posting comes in as a member pointer, so PostThreadMessage and PostThreadMessageOnce
// share one lookup and one failure path.
BOOL PostToThread(DWORD threadId, const MSG& message, void (ThreadQueue::*post)(const MSG&)) {
    const std::shared_ptr<ThreadQueue> queue = QueueOf(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    ((*queue).*post)(message);
    return TRUE;
}

// Null and -1 are values MessageFilter understands but not windows of the table, so they are
// accepted before the table is asked.
bool IsValidFilterWindow(HWND window) {
    return !window || window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) ||
           WindowTable::Instance().Find(window);
}

bool IsOfferedHook(int kind) {
    return kind == WH_KEYBOARD || kind == WH_MOUSE || kind == WH_GETMESSAGE || kind == WH_CALLWNDPROC ||
           kind == WH_CBT;
}

} // namespace

// The shared pointer is held across the send, so the window object outlives a procedure that
// destroys its own window.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<Window> window = Lookup(handle);
    return window ? Send(*window, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!handle)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || window->IsGone() || window->IsDesktop())
        return FALSE;
    // The queue is that of the thread owning the window, whichever thread posts, because the owner
    // is the one that retrieves and dispatches the message.
    const std::shared_ptr<ThreadQueue> queue = QueueOf(window->threadId);
    if (!queue)
        return FALSE;
    queue->Post(Made(handle, message, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostToThread(threadId, Made(nullptr, message, wParam, lParam), &ThreadQueue::Post);
}

BOOL PostThreadMessageOnce(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostToThread(threadId, Made(nullptr, message, wParam, lParam), &ThreadQueue::PostUnlessWaiting);
}

// The exit code is kept apart from the posted messages. Retrieval asks for it only once no posted
// message or input passes the filter, so work already waiting is handled before WM_QUIT appears.
void PostQuitMessage(int exitCode) {
    QueueRegistry::Instance().Current()->PostQuit(exitCode);
}

BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removal) {
    if (!message)
        return FALSE;
    return MessageRetrieval::Peek(*message, MessageFilter{window, filterMin, filterMax},
                                  (removal & PM_REMOVE) != 0);
}

BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    // Failure is -1, not FALSE, which stands for WM_QUIT. A caller looping on a non-zero result
    // would go on after an error, so it has to test for a result above 0.
    if (!message || !IsValidFilterWindow(window)) {
        SetLastError(message ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    return MessageRetrieval::Get(*message, MessageFilter{window, filterMin, filterMax}) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MessageRetrieval::WaitForMessage();
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    return message ? KeyboardInput::Instance().Translate(*message) : FALSE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message)
        return 0;
    // A timer with a procedure bypasses the window procedure. The pointer in lParam is called only
    // if the thread's timers confirm window, id and procedure together; otherwise the message is
    // dropped with 0.
    if (message->message == WM_TIMER && message->lParam) {
        const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        if (QueueRegistry::Instance().Current()->Timers().Runs(message->hwnd, message->wParam, procedure))
            procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    // This message has no window, so it has to be caught before the window lookup. lParam carries
    // the function and wParam its only argument.
    if (message->message == WM_SOCKET_NOTIFY && !message->hwnd && message->lParam) {
        reinterpret_cast<SOCKETNOTIFYPROC>(message->lParam)(message->wParam);
        return 0;
    }
    const std::shared_ptr<Window> window = LookupOwn(message->hwnd);
    // CallProcedure is used directly, so WH_CALLWNDPROC hooks see sent messages but not dispatched
    // ones.
    return window ? CallProcedure(*window, message->message, message->wParam, message->lParam) : 0;
}

// Peek records a message here only when it removes it, so looking without removal leaves this time
// and the position below unchanged.
LONG GetMessageTime() {
    return static_cast<LONG>(QueueRegistry::Instance().Current()->LastRetrieved().time);
}

DWORD GetMessagePos() {
    const POINT point = QueueRegistry::Instance().Current()->LastRetrieved().pt;
    // x goes in the low word and y in the high word, 16 bits each: (-5, 10) becomes 0x000AFFFB.
    // Readers must sign-extend both halves to get negative coordinates back.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

UINT RegisterWindowMessage(LPCTSTR name) {
    return name ? AtomTable::Instance().Add(name) : 0;
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (handle && !LookupOwn(handle))
        return 0;
    // The timer joins the calling thread's queue and is started on the same clock that retrieval
    // passes to TakeDue, so due times can be compared with it.
    return QueueRegistry::Instance().Current()->Timers().Set(handle, id, elapse, procedure,
                                                             platform::ClockMilliseconds());
}

// Only the calling thread's timers are searched, so a timer has to be killed on the thread that
// set it.
BOOL KillTimer(HWND handle, UINT_PTR id) {
    return QueueRegistry::Instance().Current()->Timers().Kill(handle, id);
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
    if (!IsOfferedHook(kind) || !procedure) {
        SetLastError(procedure ? ERROR_INVALID_HOOK_FILTER : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return HookChain::Instance().Add(kind, procedure, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    if (HookChain::Instance().Remove(hook))
        return TRUE;
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

// The hook handle is ignored; HookChain itself has to know which hook is running to find the next
// one.
LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
    return HookChain::Instance().CallNext(code, wParam, lParam);
}
