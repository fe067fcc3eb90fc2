#pragma once

// A thread's message queue: posted messages, messages sent from other threads waiting to run here,
// the quit request, the thread's timers and the time of its last message. Posting, sending, waking
// and completing run on any thread; taking messages and waiting only on the queue's own thread.
//
// Waiting: a queue waits until it is woken (a post, a send, a reply, input, or a fake clock moving)
// or until the due time of its next timer passes on a clock that runs by itself. The interface
// thread waits in the back end, so that device events wake it as well.

#include "platform/window/MessageFilter.h"
#include "platform/window/TimerTable.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace user {

class ThreadQueue;

// A message sent to a window of another thread. The receiver runs it and completes it through the
// sender's queue, which the sender waits on.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadQueue> sender;
    LRESULT result = 0;
    bool done = false;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : m_threadId(threadId) {}

    DWORD ThreadId() const { return m_threadId; }

    void Post(const MSG& message);
    // Posts unless the same message still waits in the queue, which needs no second wake-up.
    void PostUnlessWaiting(const MSG& message);
    void PostQuit(int exitCode);
    void Deliver(const std::shared_ptr<SentMessage>& message);
    // Called by the receiving thread on the sender's queue.
    void Complete(SentMessage& message, LRESULT result);
    void Wake();
    // The thread has ended: messages sent to it complete with 0.
    void Abandon();

    std::optional<MSG> TakePosted(const MessageFilter& filter, bool remove);
    std::optional<int> TakeQuit(const MessageFilter& filter, bool remove);
    std::shared_ptr<SentMessage> TakeSent();
    bool IsDone(const SentMessage& message) const;
    bool HasPosted(const MessageFilter& filter) const;
    void RemovePostedFor(HWND window);
    void Clear();
    void Wait(std::optional<std::uint64_t> dueTick);

    TimerTable& Timers() { return m_timers; }
    void NoteRetrieved(const MSG& message) { m_lastMessage = message; }
    const MSG& LastRetrieved() const { return m_lastMessage; }

private:
    bool WaitsInBackend() const;

    const DWORD m_threadId;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_woken = false;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::optional<int> m_quitCode;
    TimerTable m_timers;
    MSG m_lastMessage{};
};

class QueueRegistry {
public:
    static QueueRegistry& Instance();

    // The calling thread's queue, made on first use.
    std::shared_ptr<ThreadQueue> Current();
    std::shared_ptr<ThreadQueue> Find(DWORD threadId) const;
    void WakeAll() const;

private:
    friend struct QueueHolder;
    void Unregister(DWORD threadId);

    mutable std::mutex m_mutex;
    std::map<DWORD, std::weak_ptr<ThreadQueue>> m_queues;
};

} // namespace user
