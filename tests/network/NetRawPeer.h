#pragma once

#include "platform/net/WinSockBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// A machine that speaks to this process with the bare socket calls, as a stranger on the network
// would: it can be used from any thread, and nothing it does passes through this process's socket
// notifications.
class RawPeer {
public:
    // Connected to 127.0.0.1 on the port. A small receive buffer makes what it leaves unread back up
    // on the sender soon.
    explicit RawPeer(int port, bool smallReceiveBuffer = false);
    // An accepted connection, owned from now on.
    struct Accepted {
        SOCKET handle;
    };
    explicit RawPeer(Accepted accepted) : m_socket(accepted.handle) {}
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool IsConnected() const { return m_socket != INVALID_SOCKET; }
    // False once the other end no longer takes what is sent.
    bool Send(const std::vector<uint8_t>& bytes);
    // Whether the other end has closed the connection, waiting for it at most the time given; what
    // it sent meanwhile is read and dropped.
    bool WaitUntilClosed(int milliseconds);

private:
    SOCKET m_socket = INVALID_SOCKET;
};

// Listens on 127.0.0.1, on a port of the system's choosing.
class RawListener {
public:
    RawListener();
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int GetPort() const { return m_port; }
    // The next machine that connects, waiting for it at most the time given; null when none came.
    std::unique_ptr<RawPeer> Accept(int milliseconds);

private:
    SOCKET m_socket = INVALID_SOCKET;
    int m_port = 0;
};
