#pragma once

#include "network/messages/NetMessage.h"
#include "persistence/CKepPtr.h"
#include "platform/window/UserTypes.h"

#include <cstdint>

class NetClientConnection;
class NetConnection;
class NetServer;
class NetServerConnection;

// What the connection threads and sockets report, run on the interface thread between window
// messages. Made with new by the posting thread; Run performs the event and deletes it.
class NetEvent {
public:
    // The codes error events carry: a message no handler takes, and data that is no message.
    static constexpr int32_t kUnhandledMessageCode = 1;
    static constexpr int32_t kInvalidDataCode = 2;

    virtual ~NetEvent() = default;
    virtual void Run() = 0;
    // Whether the event refers to the connection, server or client.
    virtual bool Concerns(const void*) const { return false; }
};

class NetServerMessageReceivedEvent : public NetEvent {
public:
    NetServerMessageReceivedEvent(NetServerConnection* connection, NetMessage* message)
        : m_connection(connection), m_message(message) {}
    void Run() override;
    // Never run after its connection has gone.
    bool Concerns(const void* object) const override;

private:
    NetServerConnection* m_connection;
    CPtr<NetMessage> m_message;
};

// Owns its connection: deleting the event deletes the connection.
class NetServerDisconnectEvent : public NetEvent {
public:
    explicit NetServerDisconnectEvent(NetServerConnection* connection) : m_connection(connection) {}
    ~NetServerDisconnectEvent() override;
    void Run() override;
    bool Concerns(const void* object) const override;

private:
    NetServerConnection* m_connection;
};

// Deleted unrun, it closes and frees its connection.
class NetServerAcceptConnectionEvent : public NetEvent {
public:
    NetServerAcceptConnectionEvent(NetServer* server, NetServerConnection* connection)
        : m_server(server), m_connection(connection) {}
    ~NetServerAcceptConnectionEvent() override;
    void Run() override;
    bool Concerns(const void* object) const override;

private:
    NetServer* m_server;
    NetServerConnection* m_connection;
};

class NetClientMessageReceivedEvent : public NetEvent {
public:
    NetClientMessageReceivedEvent(NetClientConnection* connection, NetMessage* message)
        : m_connection(connection), m_message(message) {}
    void Run() override;
    bool Concerns(const void* object) const override;

private:
    NetClientConnection* m_connection;
    CPtr<NetMessage> m_message;
};

class NetClientDisconnectEvent : public NetEvent {
public:
    explicit NetClientDisconnectEvent(NetClientConnection* connection) : m_connection(connection) {}
    ~NetClientDisconnectEvent() override;
    void Run() override;
    bool Concerns(const void* object) const override;

private:
    NetClientConnection* m_connection;
};

class NetConnectionTimeToDieEvent : public NetEvent {
public:
    explicit NetConnectionTimeToDieEvent(NetConnection* connection) : m_connection(connection) {}
    void Run() override;
    bool Concerns(const void* object) const override { return object == m_connection; }

private:
    NetConnection* m_connection;
};

// 1: a message nobody took; 2: invalid data on the connection.
class NetErrorEvent : public NetEvent {
public:
    NetErrorEvent(NetConnection* connection, int32_t code) : m_connection(connection), m_code(code) {}
    void Run() override;
    bool Concerns(const void* object) const override { return object == m_connection; }

private:
    NetConnection* m_connection;
    int32_t m_code;
};

// A window woken when an event is queued.
struct NetEventTarget {
    bool valid = false;
    HWND window = nullptr;
    UINT message = 0;
};

// Any thread. Wakes the target on top of the stack, or, with none, dispatches at once here.
void PostNetEvent(NetEvent* event);
// Runs the queued events on this thread, unless another dispatch is under way.
void RunMainThreadCalls();
// Deletes unrun every queued event that concerns the object.
void DiscardNetEvents(const void* object);
void SetNetEventTarget(HWND window, UINT message);
void PushNetEventTarget();
void PopNetEventTarget();
NetEventTarget GetNetEventTarget();
