#include "network/connections/NetConnection.h"

#include "network/connections/NetMessageThreads.h"
#include "network/events/NetEvent.h"
#include "network/handlers/NetUser.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetMessage.h"

NetConnection::~NetConnection() {
    SetClosing();
    StopThreads();
    DiscardNetEvents(this);
}

void NetConnection::Send(const CPtr<NetMessage>& message) {
    ThreadResourceLock lock(m_sendLock);
    if (m_closing || !message)
        return;
    if (m_writer == nullptr) {
        m_writer = new NetMessageWriter(*this);
        m_writer->Resume();
    }
    if (m_writer->Queue(*message))
        return;
    // A peer that has left this much unread is lost to the game: it is let go as a lost
    // connection, and what it was owed is dropped.
    SetClosing();
    m_writer->GetQueue().Clear();
    lock.Unlock();
    PostNetEvent(new NetConnectionTimeToDieEvent(this));
}

size_t NetConnection::GetQueuedBytes() {
    ThreadResourceLock lock(m_sendLock);
    return m_writer != nullptr ? m_writer->GetQueue().GetQueuedBytes() : 0;
}

void NetConnection::ReceiveBytes(const void* data, uint32_t length) {
    ThreadResourceLock lock(m_receiveLock);
    if (m_closed)
        return;
    if (m_reader == nullptr) {
        m_reader = new NetMessageReader(*this);
        m_reader->Resume();
    }
    if (m_receiveSink)
        m_receiveSink->OnReceive(this, data, length);
    m_reader->Wake();
}

void NetConnection::Close() {
    CloseOnce();
}

bool NetConnection::CloseOnce() {
    SetClosing();
    if (m_closed.exchange(true))
        return false;
    // A peer that closes after its last messages loses none of them.
    {
        ThreadResourceLock lock(m_receiveLock);
        if (m_reader != nullptr)
            m_reader->Finish();
    }
    StopThreads();
    return true;
}

void NetConnection::StopThreads() {
    ThreadMultiResourceLock lock;
    lock.Add(m_receiveLock);
    lock.Add(m_sendLock);
    lock.Lock();
    DeleteOwnedObject(m_reader);
    DeleteOwnedObject(m_writer);
}

bool NetConnection::HasThreads() const {
    return m_reader != nullptr || m_writer != nullptr;
}

void NetConnection::Disconnect() {
    ThreadResourceLock lock(m_sendLock);
    if (m_closing)
        return;
    SetClosing();
    if (m_writer != nullptr) {
        m_writer->GetQueue().PutEnd();
        m_writer->Wake();
        return;
    }
    lock.Unlock();
    Shut();
}

NetServerConnection::~NetServerConnection() {
    DeleteOwnedObject(m_user);
}

void NetServerConnection::SetUser(NetUser* user) {
    if (user != m_user)
        DeleteOwnedObject(m_user);
    m_user = user;
}

// Posted whether or not a server has taken the connection in yet: the reader can read a joining
// machine's first message before the interface thread has run the event that accepts it, which was
// posted first and so runs first. Whose server it is, if any, is asked when the message is run.
void NetServerConnection::MessageReceived(NetMessage* message) {
    PostNetEvent(new NetServerMessageReceivedEvent(this, message));
}

void NetServerConnection::Close() {
    if (CloseOnce())
        PostNetEvent(new NetServerDisconnectEvent(this));
}

void NetClientConnection::MessageReceived(NetMessage* message) {
    PostNetEvent(new NetClientMessageReceivedEvent(this, message));
}

void NetClientConnection::Close() {
    if (CloseOnce())
        PostNetEvent(new NetClientDisconnectEvent(this));
}

void JoinLocalConnections(NetServerLocalConnection& server, NetClientLocalConnection& client) {
    server.SetPeer(&client);
    client.SetPeer(&server);
}
