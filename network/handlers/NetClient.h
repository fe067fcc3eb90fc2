#pragma once

#include "network/handlers/NetMessageHandler.h"

#include <cstdint>

class NetClientConnection;
class NetClientRemoteConnection;
class NetServer;

// Holds one connection to a server; runs on the interface thread, driven by network events.
class NetClient : public NetMessageHandler {
public:
    NetClient() = default;
    bool OnMessage(NetMessage* message) override;
    virtual void OnConnected() {}
    virtual void OnDisconnected();
    virtual void OnError(int32_t code);
    virtual void MessageReceived(NetMessage* message);
    virtual ~NetClient();

    // Joins this client to a server in the same process.
    void ConnectLocal(NetServer* server);
    // Owned from now on; deleted again, with the exception passed on, when it cannot connect.
    void ConnectRemote(NetClientRemoteConnection* connection);
    void Disconnect();
    void Send(NetMessage* message);

    NetClientConnection* GetConnection() const { return m_connection; }
    bool IsConnected() const { return m_connection != nullptr; }

private:
    void Adopt(NetClientConnection* connection);
    void LetGo();

    NetClientConnection* m_connection = nullptr;
};
