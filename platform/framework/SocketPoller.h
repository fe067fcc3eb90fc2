#pragma once

// The thread that watches every socket for its notifications and posts each to the message queue
// of the thread that made the socket. A socket is known by an id that is never reused, so a
// notification for a socket closed meanwhile finds nothing. Arming a socket changes what the
// system watches for it directly: the watching thread wakes only when a socket is ready.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CSocket;

namespace user {
class ThreadQueue;
}

class SocketPoller {
public:
    static SocketPoller& Instance();
    ~SocketPoller();

    // Registers a socket of the calling thread; nothing is watched until armed.
    std::uint64_t Add(CSocket* socket, int handle);
    void Remove(std::uint64_t id);
    // Watches for these notifications (FD_READ, FD_OOB, FD_ACCEPT, FD_CLOSE), each once.
    void Arm(std::uint64_t id, long events);
    // Posts a notification that needs no watching (FD_WRITE, FD_CONNECT).
    void Post(std::uint64_t id, long event);
    // How often the watching thread has woken: a socket that keeps it from waiting shows here.
    std::uint64_t GetWakeCount() const { return m_wakes; }

private:
    struct Entry {
        CSocket* socket;
        int handle;
        long armed;
        std::shared_ptr<user::ThreadQueue> queue;
        // Whether the system watches it, armed or not.
        bool known = false;
    };

    // A notification taken from the watch, posted once the lock is let go: the thread it wakes may
    // well run at once, and would only wait for the lock.
    struct Notification {
        std::shared_ptr<user::ThreadQueue> queue;
        std::uint64_t id;
        long event;
    };

    SocketPoller();
    void Run();
    void WatchLocked(std::uint64_t id, Entry& entry);
    void NoteReady(std::uint64_t id, std::uint32_t ready, std::vector<Notification>& told);
    static void PostNotification(const Notification& notification);
    static void Deliver(std::uintptr_t notification);

    std::mutex m_mutex;
    std::map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_watchHandle;
    int m_wakeHandle;
    bool m_stopping = false;
    std::atomic<std::uint64_t> m_wakes{0};
    std::thread m_thread;
};
