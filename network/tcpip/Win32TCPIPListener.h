#pragma once

#include "network/handlers/NetServer.h"
#include "platform/framework/CSocket.h"

// Accepts joining machines on a port (0xFFFF until it is set) for its server.
class Win32TCPIPListener : public NetServerListener, public CSocket {
public:
    void SetPort(int port) { m_port = port; }
    int GetPort() const { return m_port; }
    // The port it listens on: the one the system chose when the port set was 0.
    int GetListeningPort() const;

    bool Configure() override;
    // Throws Win32NetException when the socket cannot be made or cannot listen.
    void Listen(NetServer* server) override;
    // Nothing: deleting the listener closes its socket.
    void StopListening() override {}

protected:
    void OnAccept(int error) override;

private:
    int m_port = 0xFFFF;
};
