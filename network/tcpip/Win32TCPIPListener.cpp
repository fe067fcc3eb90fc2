/*
 * Opens the listening socket and turns each accepted connection into an event for the server. The
 * port must be set, directly or through Configure, before Listen binds to it.
 */
#include "network/tcpip/Win32TCPIPListener.h"

#include "network/events/NetEvent.h"
#include "network/messages/NetArchive.h"
#include "network/tcpip/Win32NetException.h"
#include "network/tcpip/Win32TCPIPConfigureDialogs.h"
#include "network/tcpip/Win32TCPIPConnections.h"

namespace {

constexpr int kListenBacklog = 5;

} // namespace

void Win32TCPIPListener::Listen(NetServer* server) {
    if (!Create(static_cast<UINT>(m_port)) || !CSocket::Listen(kListenBacklog))
        throw Win32NetException();
    SetServer(server);
}

int Win32TCPIPListener::GetListeningPort() const {
    CString address;
    UINT port = 0;
    // If the socket's name cannot be read, the configured port is returned instead.
    return GetSockName(address, port) ? static_cast<int>(port) : m_port;
}

void Win32TCPIPListener::OnAccept(int) {
    auto* connection = new Win32TCPIPServerConnection;
    if (!Accept(*connection)) {
        // No event has been posted yet, so the connection still belongs to this method.
        delete connection;
        return;
    }
    // Both settings are made before the event hands the connection over.
    connection->SetSendTimeout(Win32TCPIPSocket::kSendTimeoutMilliseconds);
    connection->SetDataVersion(kNetConnectionDataVersion);
    // The server takes it in on the interface thread.
    PostNetEvent(new NetServerAcceptConnectionEvent(GetServer(), connection));
}

bool Win32TCPIPListener::Configure() {
    Win32TCPIPServerConfigureDialog dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    m_port = dialog.m_port;
    return true;
}
