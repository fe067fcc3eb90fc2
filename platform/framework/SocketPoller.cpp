#include "platform/framework/SocketPoller.h"

#include "platform/base/Clock.h"
#include "platform/framework/CSocket.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/User.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kEventBits = 8;
// The socket is done with, whatever was asked for: the system reports these while anything is
// watched.
constexpr std::uint32_t kHungUp = EPOLLHUP | EPOLLERR;
// The wake of the destructor; sockets have ids from 1.
constexpr std::uint64_t kWakeId = 0;
constexpr int kReadyAtOnce = 16;

std::uintptr_t PackNotification(std::uint64_t id, long event) {
    return static_cast<std::uintptr_t>(id << kEventBits | static_cast<std::uint64_t>(event));
}

// Each watch ends with the first readiness it reports, as each notification is told once; the
// system watches for a hang-up whatever is asked, so a socket with nothing armed is left unwatched.
std::uint32_t WatchedEventsFor(long armed) {
    std::uint32_t events = 0;
    if (armed & (FD_READ | FD_ACCEPT))
        events |= EPOLLIN;
    if (armed & FD_CLOSE)
        events |= EPOLLRDHUP;
    if (armed & FD_OOB)
        events |= EPOLLPRI;
    return events;
}

} // namespace

SocketPoller& SocketPoller::Instance() {
    static SocketPoller poller;
    return poller;
}

SocketPoller::SocketPoller()
    : m_watchHandle(epoll_create1(EPOLL_CLOEXEC)), m_wakeHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    epoll_event wake{EPOLLIN, {.u64 = kWakeId}};
    epoll_ctl(m_watchHandle, EPOLL_CTL_ADD, m_wakeHandle, &wake);
    m_thread = std::thread(&SocketPoller::Run, this);
}

SocketPoller::~SocketPoller() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeHandle, &one, sizeof one);
    m_thread.join();
    close(m_wakeHandle);
    close(m_watchHandle);
}

std::uint64_t SocketPoller::Add(CSocket* socket, int handle) {
    std::lock_guard lock(m_mutex);
    const std::uint64_t id = m_nextId++;
    m_entries[id] = Entry{socket, handle, 0, user::QueueRegistry::Instance().Current()};
    return id;
}

void SocketPoller::Remove(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    if (found->second.known)
        epoll_ctl(m_watchHandle, EPOLL_CTL_DEL, found->second.handle, nullptr);
    m_entries.erase(found);
}

void SocketPoller::Arm(std::uint64_t id, long events) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    found->second.armed |= events;
    WatchLocked(id, found->second);
}

void SocketPoller::Post(std::uint64_t id, long event) {
    std::shared_ptr<user::ThreadQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(id);
        if (found == m_entries.end())
            return;
        queue = found->second.queue;
    }
    PostNotification(Notification{queue, id, event});
}

// The system learns of a socket only when it is first armed: a socket not yet connected reports a
// hang-up, which, read after the socket has connected and armed, would tell of data that is not
// there.
void SocketPoller::WatchLocked(std::uint64_t id, Entry& entry) {
    const std::uint32_t events = WatchedEventsFor(entry.armed);
    if (events == 0)
        return;
    epoll_event watch{events | EPOLLONESHOT, {.u64 = id}};
    epoll_ctl(m_watchHandle, entry.known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, entry.handle, &watch);
    entry.known = true;
}

void SocketPoller::PostNotification(const Notification& notification) {
    notification.queue->Post(MSG{nullptr, WM_SOCKET_NOTIFY,
                                 PackNotification(notification.id, notification.event),
                                 reinterpret_cast<LPARAM>(&SocketPoller::Deliver), GetTickCount(), POINT{}});
}

void SocketPoller::NoteReady(std::uint64_t id, std::uint32_t ready, std::vector<Notification>& told) {
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    const auto tell = [&](long event) { told.push_back(Notification{entry.queue, id, event}); };
    if ((ready & EPOLLPRI) && (entry.armed & FD_OOB)) {
        entry.armed &= ~FD_OOB;
        tell(FD_OOB);
    }
    // No out-of-band data follows a hang-up; still watched for it, the socket would wake this
    // thread again at once, for as long as it stays open.
    if (ready & kHungUp)
        entry.armed &= ~FD_OOB;
    // Data or a pending connection (or the end of the stream, which a read finds): told once,
    // until re-armed.
    bool toldData = false;
    for (const long event : {FD_ACCEPT, FD_READ}) {
        if (!toldData && (ready & (EPOLLIN | kHungUp)) && (entry.armed & event)) {
            entry.armed &= ~event;
            tell(event);
            toldData = true;
        }
    }
    if (!toldData && (ready & (EPOLLRDHUP | kHungUp)) && (entry.armed & FD_CLOSE)) {
        entry.armed = 0;
        tell(FD_CLOSE);
    }
    // The watch ended with this report: what is still armed is watched again.
    WatchLocked(id, entry);
}

void SocketPoller::Run() {
    std::vector<Notification> told;
    for (;;) {
        epoll_event ready[kReadyAtOnce];
        const int count = epoll_wait(m_watchHandle, ready, kReadyAtOnce, -1);
        ++m_wakes;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            for (int i = 0; i < count; ++i)
                if (ready[i].data.u64 != kWakeId)
                    NoteReady(ready[i].data.u64, ready[i].events, told);
        }
        for (const Notification& notification : told)
            PostNotification(notification);
        told.clear();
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
