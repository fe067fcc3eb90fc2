#pragma once

// The thread that watches every socket for its notifications and posts each to the message queue
// of the thread that made the socket. A socket is known by an id that is never reused, so a
// notification for a socket closed meanwhile finds nothing.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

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
    };

    SocketPoller();
    void Run();
    void WakeLocked();
    void PostLocked(std::uint64_t id, const Entry& entry, long event);
    void NoteReady(std::uint64_t id, short ready);
    static void Deliver(std::uintptr_t notification);

    std::mutex m_mutex;
    std::map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_wakeHandle;
    bool m_stopping = false;
    std::atomic<std::uint64_t> m_wakes{0};
    std::thread m_thread;
};
