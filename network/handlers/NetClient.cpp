/*
 * Manages a client's single connection, from joining to letting go. Both ways of connecting end in
 * Adopt and then OnConnected. Incoming messages go through the hooks and OnMessage, and one that
 * nobody takes is treated as an error. LetGo clears the link in both directions.
 */
#include "network/handlers/NetClient.h"

#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/handlers/NetServer.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetException.h"
#include "network/messages/NetMessage.h"

namespace {} // namespace

NetClient::~NetClient() {
    // The connection is let go first, then the events still addressed to this client are discarded
    // before it disappears.
    Disconnect();
    DiscardNetEvents(this);
}

bool NetClient::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message) == nullptr)
        return false;
    OnDisconnected();
    return true;
}

void NetClient::OnDisconnected() {
    LetGo();
}

void NetClient::OnError(int32_t) {
    // Only shuts the connection; m_connection stays set until OnDisconnected or Disconnect lets it
    // go.
    if (m_connection != nullptr && !m_connection->IsClosing())
        m_connection->Shut();
}

void NetClient::MessageReceived(NetMessage* message) {
    if (!HandleMessage(message))
        OnError(NetEvent::kUnhandledMessageCode);
}

void NetClient::Adopt(NetClientConnection* connection) {
    connection->SetClient(this);
    connection->SetDataVersion(kNetConnectionDataVersion);
    m_connection = connection;
}

void NetClient::LetGo() {
    if (m_connection != nullptr) {
        m_connection->SetClient(nullptr);
        m_connection = nullptr;
    }
}

void NetClient::ConnectLocal(NetServer* server) {
    auto* serverSide = new NetServerLocalConnection;
    auto* clientSide = new NetClientLocalConnection;
    JoinLocalConnections(*serverSide, *clientSide);
    // Both ends are joined and this one adopted before the server accepts the other, so the link
    // is complete when OnConnected runs.
    Adopt(clientSide);
    serverSide->SetDataVersion(kNetConnectionDataVersion);
    server->AcceptConnection(serverSide);
    OnConnected();
}

void NetClient::ConnectRemote(NetClientRemoteConnection* connection) {
    try {
        connection->Connect();
    } catch (const NetException&) {
        // Not adopted yet, so m_connection never points at the deleted object.
        delete connection;
        throw;
    }
    Adopt(connection);
    OnConnected();
}

void NetClient::Disconnect() {
    if (m_connection != nullptr && !m_connection->IsClosing())
        m_connection->Shut();
    LetGo();
}

void NetClient::Send(NetMessage* message) {
    if (m_connection != nullptr)
        m_connection->Send(message);
}
