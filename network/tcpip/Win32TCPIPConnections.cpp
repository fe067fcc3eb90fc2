/*
 * Sends bytes for both ends of a TCP/IP connection and opens the client end. Configure or SetHost
 * supplies the host and port, which Connect then uses.
 */
#include "network/tcpip/Win32TCPIPConnections.h"

#include "network/tcpip/Win32NetException.h"
#include "network/tcpip/Win32TCPIPConfigureDialogs.h"

template <class Connection>
void Win32TCPIPConnection<Connection>::SendBytes(const void* data, uint32_t length) {
    if (Send(data, static_cast<int>(length)) == SOCKET_ERROR)
        throw Win32NetException();
}

template <class Connection>
uint32_t Win32TCPIPConnection<Connection>::SendBytesWithoutWaiting(const void* data, uint32_t length) {
    const int sent = SendWithoutWaiting(data, static_cast<int>(length));
    // An error result is negative and would become a huge count if cast, so it is returned as 0.
    return sent > 0 ? static_cast<uint32_t>(sent) : 0;
}

// The template's send methods are defined here, so each connection type that uses them needs an
// instantiation.
template class Win32TCPIPConnection<NetServerConnection>;
template class Win32TCPIPConnection<NetClientRemoteConnection>;

void Win32TCPIPClientConnection::SetHost(const std::string& host, int port) {
    m_host = host;
    m_port = port;
}

void Win32TCPIPClientConnection::Connect() {
    if (!Create() || !CSocket::Connect(m_host.c_str(), static_cast<UINT>(m_port)))
        throw Win32NetException();
    SetSendTimeout(kSendTimeoutMilliseconds);
}

bool Win32TCPIPClientConnection::Configure() {
    Win32TCPIPClientConfigureDialog dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    SetHost(dialog.m_address, dialog.m_port);
    return true;
}
