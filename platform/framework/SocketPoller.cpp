#include "platform/framework/SocketPoller.h"

#include "platform/base/Clock.h"
#include "platform/framework/CSocket.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/User.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEventBits = 8;
// The socket is done with, whatever was asked for: poll reports these at once, on every call.
constexpr short kHungUp = POLLHUP | POLLERR | POLLNVAL;

std::uintptr_t PackNotification(std::uint64_t id, long event) {
    return static_cast<std::uintptr_t>(id << kEventBits | static_cast<std::uint64_t>(event));
}

short PollEventsFor(long armed) {
    short events = 0;
    if (armed & (FD_READ | FD_ACCEPT))
        events |= POLLIN;
    if (armed & FD_CLOSE)
        events |= POLLRDHUP;
    if (armed & FD_OOB)
        events |= POLLPRI;
    return events;
}

} // namespace

SocketPoller& SocketPoller::Instance() {
    static SocketPoller poller;
    return poller;
}

SocketPoller::SocketPoller()
    : m_wakeHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_thread(&SocketPoller::Run, this) {}

SocketPoller::~SocketPoller() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        WakeLocked();
    }
    m_thread.join();
    close(m_wakeHandle);
}

std::uint64_t SocketPoller::Add(CSocket* socket, int handle) {
    std::lock_guard lock(m_mutex);
    const std::uint64_t id = m_nextId++;
    m_entries[id] = Entry{socket, handle, 0, user::QueueRegistry::Instance().Current()};
    return id;
}

void SocketPoller::Remove(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    m_entries.erase(id);
    WakeLocked();
}

void SocketPoller::Arm(std::uint64_t id, long events) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    found->second.armed |= events;
    WakeLocked();
}

void SocketPoller::Post(std::uint64_t id, long event) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found != m_entries.end())
        PostLocked(id, found->second, event);
}

void SocketPoller::WakeLocked() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeHandle, &one, sizeof one);
}

void SocketPoller::PostLocked(std::uint64_t id, const Entry& entry, long event) {
    entry.queue->Post(MSG{nullptr, WM_SOCKET_NOTIFY, PackNotification(id, event),
                          reinterpret_cast<LPARAM>(&SocketPoller::Deliver), GetTickCount(), POINT{}});
}

void SocketPoller::NoteReady(std::uint64_t id, short ready) {
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    if ((ready & POLLPRI) && (entry.armed & FD_OOB)) {
        entry.armed &= ~FD_OOB;
        PostLocked(id, entry, FD_OOB);
    }
    // No out-of-band data follows a hang-up; still watched for it, the socket would wake this
    // thread again at once, for as long as it stays open.
    if (ready & kHungUp)
        entry.armed &= ~FD_OOB;
    // Data or a pending connection (or the end of the stream, which a read finds): told once,
    // until re-armed.
    for (const long event : {FD_ACCEPT, FD_READ}) {
        if ((ready & (POLLIN | kHungUp)) && (entry.armed & event)) {
            entry.armed &= ~event;
            PostLocked(id, entry, event);
            return;
        }
    }
    if ((ready & (POLLRDHUP | kHungUp)) && (entry.armed & FD_CLOSE)) {
        entry.armed = 0;
        PostLocked(id, entry, FD_CLOSE);
    }
}

void SocketPoller::Run() {
    std::vector<pollfd> watched;
    std::vector<std::uint64_t> ids;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            watched.assign(1, pollfd{m_wakeHandle, POLLIN, 0});
            ids.assign(1, 0);
            for (const auto& [id, entry] : m_entries) {
                if (const short events = PollEventsFor(entry.armed)) {
                    watched.push_back(pollfd{entry.handle, events, 0});
                    ids.push_back(id);
                }
            }
        }
        const int polled = poll(watched.data(), watched.size(), -1);
        ++m_wakes;
        if (polled < 0)
            continue;
        std::uint64_t drained = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_wakeHandle, &drained, sizeof drained);
        std::lock_guard lock(m_mutex);
        for (size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents)
                NoteReady(ids[i], watched[i].revents);
        }
    }
}

void SocketPoller::Deliver(std::uintptr_t notification) {
    const std::uint64_t id = notification >> kEventBits;
    const long event = static_cast<long>(notification & ((1u << kEventBits) - 1));
    CSocket* socket = nullptr;
    {
        SocketPoller& poller = Instance();
        std::lock_guard lock(poller.m_mutex);
        const auto found = poller.m_entries.find(id);
        if (found != poller.m_entries.end())
            socket = found->second.socket;
    }
    if (socket)
        socket->Notify(event, 0);
}
