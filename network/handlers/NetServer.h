#pragma once

#include "network/handlers/NetMessageHandler.h"

#include <cstdint>
#include <vector>

class NetConnection;
class NetServerConnection;
class NetServerListener;
class NetUser;

// Accepts connections from its listeners (or the in-process pair) and owns them; runs on the
// interface thread, driven by network events.
class NetServer : public NetMessageHandler {
public:
    NetServer() = default;
    bool OnMessage(NetMessage* message) override;
    virtual ~NetServer();
    virtual void Disconnect(NetServerConnection* connection);
    // False, with the connection shut, when no user is made for it.
    virtual bool AcceptConnection(NetServerConnection* connection);
    virtual void RemoveConnection(NetServerConnection* connection);
    virtual void OnError(int32_t code, NetServerConnection* connection);
    virtual void MessageReceived(NetMessage* message);
    virtual NetUser* CreateUser();

    // Owned from now on; the listener is removed again, and the exception passed on, when it
    // cannot listen.
    void AddListener(NetServerListener* listener);
    void RemoveListener(NetServerListener* listener);
    void SendTo(NetServerConnection* connection, NetMessage* message);

    const std::vector<NetServerConnection*>& GetConnections() const { return m_connections; }
    const std::vector<NetServerListener*>& GetListeners() const { return m_listeners; }

private:
    std::vector<NetServerConnection*> m_connections;
    std::vector<NetServerListener*> m_listeners;
};

// Where joining machines are accepted from.
class NetServerListener {
public:
    virtual ~NetServerListener() = default;
    virtual bool Configure() = 0;
    // Throws a NetException when it cannot listen.
    virtual void Listen(NetServer* server) = 0;
    virtual void StopListening() = 0;

    NetServer* GetServer() const { return m_server; }

protected:
    void SetServer(NetServer* server) { m_server = server; }

private:
    NetServer* m_server = nullptr;
};
