/*
 * Keeps one process-wide queue of network events, filled from any thread and emptied in order by
 * one thread at a time. PostNetEvent appends an event, then wakes the window on top of the target
 * stack or, with no target, runs the queue on the posting thread. RunMainThreadCalls takes the
 * events off one by one; each Run passes its news to the server, client or connection and deletes
 * the event. Events hold plain pointers to these objects, so whoever destroys one must first call
 * DiscardNetEvents for it.
 */
#include "network/events/NetEvent.h"

#include "foundation/InterfaceWakeHold.h"
#include "foundation/ThreadResource.h"
#include "network/connections/NetConnection.h"
#include "network/handlers/NetClient.h"
#include "network/handlers/NetServer.h"
#include "network/messages/NetException.h"
#include "network/messages/NetMessage.h"
#include "platform/window/User.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace {

struct NetEventQueue {
    // Guards events. The posted flag is set under it but read without it.
    ThreadResource lock;
    std::deque<NetEvent*> events;
    // Stays set after the first post, so it spares the locking just for a program that has posted
    // nothing yet.
    std::atomic<bool> posted{false};
    // Held by the thread that runs events, so handlers do not run on two threads at once.
    std::timed_mutex dispatchLock;
    bool dispatching = false;
    // Guards targets, and is taken here only after lock has been released, so the two cannot
    // deadlock.
    ThreadResource targetLock;
    std::vector<NetEventTarget> targets;
};

// Never destroyed: connection threads may still post, and the objects that the program ends after it
// may still discard, while the program ends.
NetEventQueue& Queue() {
    static auto* queue = new NetEventQueue;
    return *queue;
}

// The event leaves the queue before it runs, so DiscardNetEvents cannot delete it during its own
// Run. The lock is free again by then, and handlers may post.
NetEvent* TakeFirstEvent() {
    NetEventQueue& queue = Queue();
    ThreadResourceLock lock(queue.lock);
    if (queue.events.empty())
        return nullptr;
    NetEvent* event = queue.events.front();
    queue.events.pop_front();
    return event;
}

// Nothing a handler throws reaches the message loop; the events that carry a message have ended
// its connection already when the failure was a network one.
void RunGuarded(NetEvent* event) {
    try {
        event->Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "A network event failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "A network event failed\n");
    }
}

// A wake that was held may find the events run already.
void WakeTargetForWaitingEvents() {
    NetEventQueue& queue = Queue();
    {
        ThreadResourceLock lock(queue.lock);
        if (queue.events.empty())
            return;
    }
    const NetEventTarget target = GetNetEventTarget();
    if (target.valid)
        PostMessage(target.window, target.message, 0, 0);
}

} // namespace

bool NetServerMessageReceivedEvent::Concerns(const void* object) const {
    return object == m_connection;
}

void NetServerMessageReceivedEvent::Run() {
    m_message->SetConnection(m_connection);
    NetServer* server = m_connection->GetServer();
    // The locals take over what is still needed, because the event is deleted before the handler
    // runs: a handler that throws then leaves no event behind, and this pointer keeps the message
    // alive.
    CPtr<NetMessage> message = m_message;
    NetServerConnection* connection = m_connection;
    delete this;
    if (server != nullptr) {
        try {
            server->MessageReceived(message);
        } catch (const NetException&) {
            // The server hears of the bad data first; the exception then goes on to RunGuarded,
            // which logs it and lets the next event run.
            server->OnError(NetEvent::kInvalidDataCode, connection);
            throw;
        }
    }
}

NetServerDisconnectEvent::~NetServerDisconnectEvent() {
    delete m_connection;
}

// Discarding for a server matches here too, and the connection is then freed along with the event.
bool NetServerDisconnectEvent::Concerns(const void* object) const {
    return object == m_connection || object == m_connection->GetServer();
}

void NetServerDisconnectEvent::Run() {
    if (NetServer* server = m_connection->GetServer()) {
        CPtr<NetMessage> message = new NetDisconnectMessage(m_connection);
        server->MessageReceived(message);
    }
    // Deleted last, unlike the message events: the destructor frees the connection, which the
    // disconnect message still refers to while the server handles it.
    delete this;
}

NetServerAcceptConnectionEvent::~NetServerAcceptConnectionEvent() {
    if (m_connection != nullptr) {
        m_connection->Shut();
        // Closing gave it to a disconnect event of its own, which frees it.
    }
}

bool NetServerAcceptConnectionEvent::Concerns(const void* object) const {
    return object == m_server || object == m_connection;
}

void NetServerAcceptConnectionEvent::Run() {
    NetServer* server = m_server;
    NetServerConnection* connection = m_connection;
    // Cleared so that the destructor does not shut the connection that the server is about to
    // receive.
    m_connection = nullptr;
    delete this;
    server->AcceptConnection(connection);
}

bool NetClientMessageReceivedEvent::Concerns(const void* object) const {
    return object == m_connection || object == m_connection->GetClient();
}

void NetClientMessageReceivedEvent::Run() {
    m_message->SetConnection(m_connection);
    NetClient* client = m_connection->GetClient();
    CPtr<NetMessage> message = m_message;
    delete this;
    if (client != nullptr) {
        try {
            client->MessageReceived(message);
        } catch (const NetException&) {
            client->OnError(NetEvent::kInvalidDataCode);
            throw;
        }
    }
}

NetClientDisconnectEvent::~NetClientDisconnectEvent() {
    delete m_connection;
}

bool NetClientDisconnectEvent::Concerns(const void* object) const {
    return object == m_connection;
}

void NetClientDisconnectEvent::Run() {
    if (NetClient* client = m_connection->GetClient()) {
        CPtr<NetMessage> message = new NetDisconnectMessage(m_connection);
        client->MessageReceived(message);
    }
    delete this;
}

void NetConnectionTimeToDieEvent::Run() {
    NetConnection* connection = m_connection;
    delete this;
    connection->Shut();
}

void NetErrorEvent::Run() {
    NetConnection* connection = m_connection;
    const int32_t code = m_code;
    delete this;
    // The connection's type tells which side to inform. A server is also told which connection
    // failed, a client gets just the code, and without an owner the error is dropped.
    if (auto* served = dynamic_cast<NetServerConnection*>(connection)) {
        if (NetServer* server = served->GetServer())
            server->OnError(code, served);
    } else if (auto* client = dynamic_cast<NetClientConnection*>(connection)) {
        if (NetClient* owner = client->GetClient())
            owner->OnError(code);
    }
}

void PostNetEvent(NetEvent* event) {
    NetEventQueue& queue = Queue();
    {
        ThreadResourceLock lock(queue.lock);
        queue.events.push_back(event);
        queue.posted = true;
    }
    // This must come after the queue lock is released, since running the events here takes the
    // same lock for each one.
    if (GetNetEventTarget().valid)
        InterfaceWakeHold::WakeOrHold(&WakeTargetForWaitingEvents);
    else
        RunMainThreadCalls();
}

void RunMainThreadCalls() {
    NetEventQueue& queue = Queue();
    if (!queue.posted)
        return;
    // A thread that finds the lock taken returns at once instead of waiting for the other
    // dispatch.
    std::unique_lock dispatch(queue.dispatchLock, std::try_to_lock);
    if (!dispatch.owns_lock() || queue.dispatching)
        return;
    queue.dispatching = true;
    // The queue is read afresh on each turn, so events posted by a handler run in this same pass,
    // behind those already waiting.
    while (NetEvent* event = TakeFirstEvent())
        RunGuarded(event);
    queue.dispatching = false;
}

void DiscardNetEvents(const void* object) {
    NetEventQueue& queue = Queue();
    // Deletion waits until the walk is over and the lock released. A disconnect event frees a
    // connection that the Concerns of later events may still read, and an unrun accept event shuts
    // its connection, which queues a new event.
    std::vector<NetEvent*> discarded;
    {
        ThreadResourceLock lock(queue.lock);
        for (auto it = queue.events.begin(); it != queue.events.end();) {
            if ((*it)->Concerns(object)) {
                discarded.push_back(*it);
                it = queue.events.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (NetEvent* event : discarded)
        delete event;
}

void SetNetEventTarget(HWND window, UINT message) {
    NetEventQueue& queue = Queue();
    ThreadResourceLock lock(queue.targetLock);
    const NetEventTarget target{true, window, message};
    if (queue.targets.empty())
        queue.targets.push_back(target);
    else
        queue.targets.back() = target;
}

// Copies the top entry so that a nested window can set its own target and later give the old one
// back: from [A], push gives [A, A], setting B gives [A, B], and pop leaves [A]. On an empty stack
// it pushes an invalid target, with which posts still run directly.
void PushNetEventTarget() {
    NetEventQueue& queue = Queue();
    ThreadResourceLock lock(queue.targetLock);
    queue.targets.push_back(queue.targets.empty() ? NetEventTarget{} : queue.targets.back());
}

void PopNetEventTarget() {
    NetEventQueue& queue = Queue();
    ThreadResourceLock lock(queue.targetLock);
    if (!queue.targets.empty())
        queue.targets.pop_back();
}

NetEventTarget GetNetEventTarget() {
    NetEventQueue& queue = Queue();
    ThreadResourceLock lock(queue.targetLock);
    return queue.targets.empty() ? NetEventTarget{} : queue.targets.back();
}
