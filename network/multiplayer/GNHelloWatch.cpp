#include "network/multiplayer/GNHelloWatch.h"

#include "network/events/NetEvent.h"
#include "network/multiplayer/GNServer.h"

#include <algorithm>

namespace {

// With nothing to wait for, the thread looks again now and then; a new deadline wakes it at once.
constexpr std::chrono::milliseconds kIdleWait{1000};

// Goes with the watch that posted it.
class GNHelloDeadlineEvent : public NetEvent {
public:
    GNHelloDeadlineEvent(const GNHelloWatch* watch, GNServer* server) : m_watch(watch), m_server(server) {}
    void Run() override {
        GNServer* server = m_server;
        delete this;
        server->CloseSilentConnections();
    }
    bool Concerns(const void* object) const override { return object == m_watch || object == m_server; }

private:
    const GNHelloWatch* m_watch;
    GNServer* m_server;
};

} // namespace

GNHelloWatch::GNHelloWatch(GNServer& server) : m_server(server) {}

GNHelloWatch::~GNHelloWatch() {
    Stop();
    DiscardNetEvents(this);
}

void GNHelloWatch::WakeAt(Clock::time_point due) {
    {
        std::lock_guard lock(m_mutex);
        if (m_due && *m_due <= due)
            return;
        m_due = due;
    }
    Wake();
}

std::chrono::milliseconds GNHelloWatch::TakeWait(bool& due) {
    std::lock_guard lock(m_mutex);
    due = false;
    if (!m_due)
        return kIdleWait;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_due - Clock::now());
    if (left.count() > 0)
        return std::min(left, kIdleWait);
    m_due.reset();
    due = true;
    return kIdleWait;
}

void GNHelloWatch::Run() {
    for (;;) {
        bool due = false;
        const std::chrono::milliseconds wait = TakeWait(due);
        // Outside the lock: with no window to wake, the event runs here and may ask for a new time.
        if (due)
            PostNetEvent(new GNHelloDeadlineEvent(this, &m_server));
        SleepFor(static_cast<uint32_t>(wait.count()));
    }
}
