/*
 * Keeps the server's lists of listeners and connections. An accepted connection gets a user and a
 * link back to the server before it is listed, and a disconnect message takes it off again.
 * Messages that neither hooks nor OnMessage handle lead to OnError, which disconnects the sender.
 */
#include "network/handlers/NetServer.h"

#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/handlers/NetUser.h"
#include "network/messages/NetException.h"
#include "network/messages/NetMessage.h"

#include <algorithm>

namespace {} // namespace

NetServer::~NetServer() {
    // Loops over a copy, since RemoveListener erases from m_listeners.
    for (NetServerListener* listener : std::vector<NetServerListener*>(m_listeners))
        RemoveListener(listener);
    for (NetServerConnection* connection : std::vector<NetServerConnection*>(m_connections)) {
        // Its later disconnect event only frees it.
        connection->SetServer(nullptr);
        // Named in full because an override in a derived class can no longer run during this
        // destructor.
        NetServer::Disconnect(connection);
    }
    m_connections.clear();
    // A joining machine accepted but not yet taken in is closed and freed.
    DiscardNetEvents(this);
}

bool NetServer::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message) == nullptr)
        return false;
    RemoveConnection(static_cast<NetServerConnection*>(message->GetConnection()));
    return true;
}

void NetServer::Disconnect(NetServerConnection* connection) {
    connection->Disconnect();
}

bool NetServer::AcceptConnection(NetServerConnection* connection) {
    // An override may return null to refuse the connection, which is then shut without being
    // listed.
    NetUser* user = CreateUser();
    if (user == nullptr) {
        connection->Shut();
        return false;
    }
    connection->SetUser(user);
    connection->SetServer(this);
    m_connections.push_back(connection);
    return true;
}

void NetServer::RemoveConnection(NetServerConnection* connection) {
    const auto found = std::find(m_connections.begin(), m_connections.end(), connection);
    // An unlisted connection is ignored, so removing one twice does nothing the second time.
    if (found == m_connections.end())
        return;
    m_connections.erase(found);
    // Unlinks the connection without deleting it.
    connection->SetServer(nullptr);
}

void NetServer::OnError(int32_t, NetServerConnection* connection) {
    Disconnect(connection);
}

void NetServer::MessageReceived(NetMessage* message) {
    if (!HandleMessage(message))
        OnError(NetEvent::kUnhandledMessageCode, static_cast<NetServerConnection*>(message->GetConnection()));
}

NetUser* NetServer::CreateUser() {
    return new NetUser;
}

void NetServer::AddListener(NetServerListener* listener) {
    // Listed before Listen runs; if that throws, pop_back takes it off again, which relies on it
    // still being the last entry.
    m_listeners.push_back(listener);
    try {
        listener->Listen(this);
    } catch (const NetException&) {
        m_listeners.pop_back();
        delete listener;
        throw;
    }
}

void NetServer::RemoveListener(NetServerListener* listener) {
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return;
    // Stopped while still listed, and deleted only after it has left the list. A listener that is
    // not in the list is neither stopped nor deleted.
    listener->StopListening();
    m_listeners.erase(found);
    delete listener;
}

void NetServer::SendTo(NetServerConnection* connection, NetMessage* message) {
    connection->Send(message);
}
