/*
 * Moves messages between threads and puts a thread to sleep until it has something to do. Posting,
 * sending and completing change a queue under its mutex and then call Wake, which sets m_woken and
 * signals the waiting thread; Wait uses up that flag. A sent message travels from Deliver on the
 * receiver's queue through TakeSent to Complete on the sender's queue. QueueRegistry finds queues
 * by thread id through weak pointers, while a thread-local QueueHolder owns the queue and closes
 * it down at thread exit.
 */
#include "platform/window/ThreadQueue.h"

#include "platform/backend/Backend.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadId.h"
#include "platform/window/InputScript.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace user {

void ThreadQueue::Post(const MSG& message) {
    {
        // The lock ends with this block because Wake takes the same mutex, which is not recursive.
        std::lock_guard lock(m_mutex);
        m_posted.push_back(message);
    }
    Wake();
}

void ThreadQueue::PostUnlessWaiting(const MSG& message) {
    {
        std::lock_guard lock(m_mutex);
        // Time and cursor position are not compared, so a repeat posted later still counts as the
        // same message.
        const auto same = [&](const MSG& waiting) {
            return waiting.hwnd == message.hwnd && waiting.message == message.message &&
                   waiting.wParam == message.wParam && waiting.lParam == message.lParam;
        };
        if (std::any_of(m_posted.begin(), m_posted.end(), same))
            return;
        m_posted.push_back(message);
    }
    Wake();
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(m_mutex);
        // The quit request is a single value beside the queue: a second call before it is taken
        // replaces the exit code.
        m_quitCode = exitCode;
    }
    Wake();
}

void ThreadQueue::Deliver(const std::shared_ptr<SentMessage>& message) {
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back(message);
    }
    Wake();
}

// The lock is that of the sender's queue, the same one IsDone takes, so a sender that sees done
// also sees result.
void ThreadQueue::Complete(SentMessage& message, LRESULT result) {
    {
        std::lock_guard lock(m_mutex);
        message.result = result;
        message.done = true;
    }
    Wake();
}

void ThreadQueue::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_condition.notify_all();
    // The interface thread sleeps in the back end and not on m_condition, so it needs this second
    // signal.
    if (WaitsInBackend())
        platform::CurrentBackend()->Wake();
}

void ThreadQueue::Abandon() {
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(m_mutex);
        // The messages are moved out first because Complete locks the sender's mutex; holding both
        // could deadlock two queues, or one queue with itself.
        pending.swap(m_sent);
    }
    for (const auto& message : pending)
        message->sender->Complete(*message, 0);
}

std::optional<MSG> ThreadQueue::TakePosted(const MessageFilter& filter, bool remove) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_posted.begin(), m_posted.end(),
                                    [&](const MSG& message) { return filter.Takes(message); });
    if (found == m_posted.end())
        return std::nullopt;
    const MSG message = *found;
    if (remove)
        m_posted.erase(found);
    return message;
}

std::optional<int> ThreadQueue::TakeQuit(const MessageFilter& filter, bool remove) {
    std::lock_guard lock(m_mutex);
    // Quit belongs to no window, so the filter must take both the null window and WM_QUIT.
    if (!m_quitCode || !filter.TakesWindow(nullptr) || !filter.TakesMessage(WM_QUIT))
        return std::nullopt;
    const int code = *m_quitCode;
    if (remove)
        m_quitCode.reset();
    return code;
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent() {
    std::lock_guard lock(m_mutex);
    if (m_sent.empty())
        return nullptr;
    std::shared_ptr<SentMessage> message = std::move(m_sent.front());
    m_sent.pop_front();
    return message;
}

bool ThreadQueue::IsDone(const SentMessage& message) const {
    std::lock_guard lock(m_mutex);
    return message.done;
}

bool ThreadQueue::HasPosted(const MessageFilter& filter) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_posted.begin(), m_posted.end(),
                       [&](const MSG& message) { return filter.Takes(message); });
}

void ThreadQueue::RemovePostedFor(HWND window) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posted, [window](const MSG& message) { return message.hwnd == window; });
}

void ThreadQueue::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_posted.clear();
        m_quitCode.reset();
        m_woken = false;
    }
    m_timers.Clear();
}

bool ThreadQueue::WaitsInBackend() const {
    return m_threadId == InterfaceThreadId();
}

namespace {

// A script's input comes when the interface thread would wait; true when it must look at its queues
// again at once.
bool RunInputScript(std::optional<std::chrono::milliseconds>& timeout, std::optional<std::uint64_t> dueTick) {
    platform::InputScript* script = platform::InputScript::Playing();
    return script && script->RunWhileIdle(timeout, dueTick);
}

} // namespace

void ThreadQueue::Wait(std::optional<std::uint64_t> dueTick) {
    std::optional<std::chrono::milliseconds> timeout;
    // On a clock that does not run by itself no timeout is set here. Otherwise a due time of 1500
    // at 1200 gives 300 ms, and one already past gives 0.
    if (dueTick && platform::ClockRunsByItself()) {
        const std::uint64_t now = platform::ClockMilliseconds();
        timeout = std::chrono::milliseconds(*dueTick > now ? *dueTick - now : 0);
    }
    if (WaitsInBackend()) {
        bool woken;
        {
            std::lock_guard lock(m_mutex);
            // A wake-up that came before the wait is used up here, and the thread then returns
            // without sleeping or running the script.
            woken = std::exchange(m_woken, false);
        }
        if (!woken && !RunInputScript(timeout, dueTick))
            platform::CurrentBackend()->WaitEvents(timeout);
        std::lock_guard lock(m_mutex);
        // Wake-ups during the wait are dropped too: what they announce was stored before the flag
        // was set, so the next look at the queues finds it.
        m_woken = false;
        return;
    }
    std::unique_lock lock(m_mutex);
    const auto woken = [this] { return m_woken; };
    if (timeout)
        m_condition.wait_for(lock, *timeout, woken);
    else
        m_condition.wait(lock, woken);
    m_woken = false;
}

QueueRegistry& QueueRegistry::Instance() {
    static QueueRegistry registry;
    return registry;
}

// Keeps the thread's queue for the thread's life and takes it out of the registry when the thread ends.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;

    ~QueueHolder() {
        if (!queue)
            return;
        // Unregistered first, so that Find stops handing out the queue before its waiting messages
        // are completed with 0.
        QueueRegistry::Instance().Unregister(queue->ThreadId());
        queue->Abandon();
    }
};

std::shared_ptr<ThreadQueue> QueueRegistry::Current() {
    thread_local QueueHolder holder;
    if (!holder.queue) {
        holder.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        std::lock_guard lock(m_mutex);
        m_queues[holder.queue->ThreadId()] = holder.queue;
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> QueueRegistry::Find(DWORD threadId) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_queues.find(threadId);
    return found == m_queues.end() ? nullptr : found->second.lock();
}

void QueueRegistry::WakeAll() const {
    // Strong pointers are collected under the registry's lock and woken after its release, so the
    // queues stay alive and the registry is not held while a queue is locked.
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, queue] : m_queues)
            if (auto alive = queue.lock())
                queues.push_back(std::move(alive));
    }
    for (const auto& queue : queues)
        queue->Wake();
}

void QueueRegistry::Unregister(DWORD threadId) {
    std::lock_guard lock(m_mutex);
    m_queues.erase(threadId);
}

} // namespace user
