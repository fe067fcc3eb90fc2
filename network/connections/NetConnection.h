#pragma once

#include "foundation/ThreadResource.h"
#include "persistence/CKepPtr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class NetClient;
class NetMessage;
class NetMessageReader;
class NetMessageWriter;
class NetReceiveNotify;
class NetServer;
class NetUser;

// One end of the link between a server and a client. A remote connection writes its messages on
// a writer thread and reads them on a reader thread, each made when first needed; everything it
// has to tell reaches the interface thread as a network event.
class NetConnection {
public:
    NetConnection() = default;
    // Discards the events that concern it.
    virtual ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // Hands the message's frame to the transport, or queues it for the writer; nothing once the
    // connection is closing. A peer that has left too much unread is shut instead, through a
    // network event.
    virtual void Send(const CPtr<NetMessage>& message);
    virtual void MessageReceived(NetMessage* message) = 0;
    // Stops both threads. The server and client sides then post their disconnect event, which owns
    // the connection from then on; a second Close does nothing.
    virtual void Close();
    virtual void Shut() = 0;
    // The orderly end: what is queued is still sent, then the connection is shut.
    virtual void Disconnect();
    virtual void SendBytes(const void* data, uint32_t length) = 0;
    // As much of the bytes as the transport takes without waiting, on the calling thread: how many
    // it took. The writer sends the rest; a transport that cannot tell takes nothing here.
    virtual uint32_t SendBytesWithoutWaiting(const void*, uint32_t) { return 0; }

    // The transport's bytes, on the thread that owns its socket.
    void ReceiveBytes(const void* data, uint32_t length);
    void SetReceiveSink(NetReceiveNotify* sink) { m_receiveSink = sink; }

    int32_t GetDataVersion() const { return m_dataVersion; }
    void SetDataVersion(int32_t version) { m_dataVersion = version; }
    bool IsClosing() const { return m_closing; }
    // The bytes queued for the peer and not yet handed to the transport.
    size_t GetQueuedBytes();
    // Whether a reader or writer thread runs for it now.
    bool HasThreads() const;

protected:
    // Stops the threads the first time; true then.
    bool CloseOnce();
    void SetClosing() { m_closing = true; }
    // Every class that completes a connection calls this first in its destructor: the threads use
    // its operations.
    void StopThreads();

private:
    int32_t m_dataVersion = 0;
    NetMessageReader* m_reader = nullptr;
    NetMessageWriter* m_writer = nullptr;
    ThreadResource m_receiveLock;
    ThreadResource m_sendLock;
    NetReceiveNotify* m_receiveSink = nullptr;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_closed{false};
};

class NetServerConnection : public NetConnection {
public:
    ~NetServerConnection() override;
    void MessageReceived(NetMessage* message) override;
    void Close() override;

    NetServer* GetServer() const { return m_server; }
    void SetServer(NetServer* server) { m_server = server; }
    NetUser* GetUser() const { return m_user; }
    // Owned from now on.
    void SetUser(NetUser* user);

private:
    NetUser* m_user = nullptr;
    NetServer* m_server = nullptr;
};

class NetClientConnection : public NetConnection {
public:
    void MessageReceived(NetMessage* message) override;
    void Close() override;

    NetClient* GetClient() const { return m_client; }
    void SetClient(NetClient* client) { m_client = client; }

private:
    NetClient* m_client = nullptr;
};

// A client's connection to a server on another machine.
class NetClientRemoteConnection : public NetClientConnection {
public:
    // Asks the player where to connect; false when cancelled.
    virtual bool Configure() = 0;
    // Throws a NetException when the server cannot be reached.
    virtual void Connect() = 0;
};

// One side of the host's own client and its server, joined in the process: messages pass as
// objects to the peer, which posts its received event; no bytes and no threads are involved.
template <class Side, class PeerSide>
class NetLocalConnection : public Side {
public:
    ~NetLocalConnection() override {
        this->StopThreads();
        ForgetPeer();
    }
    void Send(const CPtr<NetMessage>& message) override {
        if (!this->IsClosing() && m_peer != nullptr)
            m_peer->MessageReceived(message);
    }
    void Close() override {
        ForgetPeer();
        Side::Close();
    }
    void Shut() override {
        if (m_peer != nullptr)
            m_peer->Close();
        this->SetClosing();
        Close();
    }
    void SendBytes(const void*, uint32_t) override {}

    void SetPeer(NetLocalConnection<PeerSide, Side>* peer) { m_peer = peer; }
    bool HasPeer() const { return m_peer != nullptr; }

private:
    template <class, class>
    friend class NetLocalConnection;

    // Neither side is left pointing at the other once one has gone.
    void ForgetPeer() {
        if (m_peer != nullptr) {
            m_peer->m_peer = nullptr;
            m_peer = nullptr;
        }
    }

    NetLocalConnection<PeerSide, Side>* m_peer = nullptr;
};

class NetServerLocalConnection : public NetLocalConnection<NetServerConnection, NetClientConnection> {};
class NetClientLocalConnection : public NetLocalConnection<NetClientConnection, NetServerConnection> {};

void JoinLocalConnections(NetServerLocalConnection& server, NetClientLocalConnection& client);
