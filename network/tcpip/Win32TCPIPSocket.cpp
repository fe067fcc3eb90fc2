#include "network/tcpip/Win32TCPIPSocket.h"

namespace {

constexpr int kReceiveBlock = 128;

} // namespace

void Win32TCPIPSocket::OnReceive(int) {
    char bytes[kReceiveBlock];
    const int count = Receive(bytes, sizeof bytes);
    if (count > 0) {
        OnDataReceived(bytes, count);
        return;
    }
    // The peer has closed (no bytes) or the socket failed.
    if (count == SOCKET_ERROR)
        ShutSocket();
    OnSocketClosed();
}

void Win32TCPIPSocket::OnClose(int) {
    OnSocketClosed();
}

void Win32TCPIPSocket::ShutSocket() {
    if (m_hSocket != INVALID_SOCKET)
        ShutDown(both);
}
