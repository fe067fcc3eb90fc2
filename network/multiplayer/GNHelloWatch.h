#pragma once

#include "foundation/Thread.h"

#include <chrono>
#include <mutex>
#include <optional>

class GNServer;

// Wakes the host's interface thread when the earliest hello deadline of its connections has
// passed, so that a connection that stays silent, or speaks too slowly to finish its hello, is let go
// even when nothing else happens on the network.
class GNHelloWatch : public Thread {
public:
    using Clock = std::chrono::steady_clock;

    explicit GNHelloWatch(GNServer& server);
    ~GNHelloWatch() override;

    // The server is told once the time has come, or the earliest time already asked for.
    void WakeAt(Clock::time_point due);

protected:
    void Run() override;

private:
    // How long to sleep before looking again; `due` when the time has come (and is forgotten).
    std::chrono::milliseconds TakeWait(bool& due);

    GNServer& m_server;
    std::mutex m_mutex;
    std::optional<Clock::time_point> m_due;
};
