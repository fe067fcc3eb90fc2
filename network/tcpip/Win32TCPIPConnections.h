#pragma once

#include "network/connections/NetConnection.h"
#include "network/tcpip/Win32TCPIPSocket.h"

#include <string>

class Win32TCPIPServerConnection : public Win32TCPIPConnection<NetServerConnection> {};

// Port 0xFFFF until it is set.
class Win32TCPIPClientConnection : public Win32TCPIPConnection<NetClientRemoteConnection> {
public:
    void SetHost(const std::string& host, int port);
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }

    // Asks for the server's address and port; false when cancelled.
    bool Configure() override;
    // Throws Win32NetException when the socket cannot be made or the server cannot be reached.
    void Connect() override;

private:
    std::string m_host;
    int m_port = 0xFFFF;
};
