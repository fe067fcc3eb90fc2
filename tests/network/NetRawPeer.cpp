/*
 * Plain blocking TCP sockets on the loopback address, with poll putting a limit on the waits.
 * Nothing here throws: a peer that failed to connect keeps an invalid socket and a listener that
 * failed keeps port 0, and the other methods check for these.
 */
#include "tests/network/NetRawPeer.h"

#include "platform/net/WinSock.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr int kSmallReceiveBuffer = 4096;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Whether the socket became readable within the time.
bool WaitReadable(SOCKET handle, int milliseconds) {
    // A hang-up or an error also makes poll return above zero, so the call that follows has to
    // find out what happened.
    pollfd waiting{handle, POLLIN, 0};
    return ::poll(&waiting, 1, milliseconds) > 0;
}

} // namespace

RawPeer::RawPeer(int port, bool smallReceiveBuffer) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    if (m_socket == INVALID_SOCKET)
        return;
    // Set before connecting, because TCP settles the scale of its receive window during the
    // handshake.
    if (smallReceiveBuffer) {
        const int size = kSmallReceiveBuffer;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
    }
    const sockaddr_in address = Loopback(port);
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

RawPeer::~RawPeer() {
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
}

bool RawPeer::Send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (m_socket != INVALID_SOCKET && sent < bytes.size()) {
        // One call may take only part of the bytes, so the next goes on from there. MSG_NOSIGNAL
        // turns a closed connection into an error result; without it SIGPIPE would end the test
        // process.
        const int count = send(m_socket, reinterpret_cast<const char*>(bytes.data() + sent),
                               static_cast<int>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return m_socket != INVALID_SOCKET;
}

bool RawPeer::WaitUntilClosed(int milliseconds) {
    // Fixed once, so a peer that keeps sending cannot stretch the wait with each block.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    char dropped[4096];
    while (m_socket != INVALID_SOCKET) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitReadable(m_socket, static_cast<int>(left.count())))
            return false;
        // Zero is an orderly close and a negative result a reset; both count as closed.
        if (recv(m_socket, dropped, sizeof dropped, 0) <= 0)
            return true;
    }
    return false;
}

RawListener::RawListener() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    const sockaddr_in address = Loopback(0);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (m_socket == INVALID_SOCKET ||
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_socket, 16) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    // Reached only when each step above succeeded. Port 0 in the bind lets the system choose, and
    // getsockname tells which port it took.
    m_port = ntohs(bound.sin_port);
}

RawListener::~RawListener() {
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
}

std::unique_ptr<RawPeer> RawListener::Accept(int milliseconds) {
    if (m_port == 0 || !WaitReadable(m_socket, milliseconds))
        return nullptr;
    const SOCKET accepted = ::accept(m_socket, nullptr, nullptr);
    // The Accepted wrapper picks the constructor that takes over a handle; a bare number could be
    // taken for a port to connect to.
    return accepted == INVALID_SOCKET ? nullptr : std::make_unique<RawPeer>(RawPeer::Accepted{accepted});
}
