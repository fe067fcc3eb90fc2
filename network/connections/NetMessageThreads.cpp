#include "network/connections/NetMessageThreads.h"

#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/messages/NetException.h"
#include "network/messages/NetMessage.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr uint32_t kIdleMilliseconds = 50;
constexpr auto kFinishLimit = std::chrono::seconds(1);

} // namespace

void NetMessageQueue::Put(const CPtr<NetMessage>& message) {
    ThreadResourceLock lock(m_lock);
    m_messages.push_back(message);
}

bool NetMessageQueue::Take(CPtr<NetMessage>& message) {
    ThreadResourceLock lock(m_lock);
    if (m_messages.empty())
        return false;
    message = m_messages.front();
    m_messages.pop_front();
    return true;
}

NetMessageWriter::NetMessageWriter(NetConnection& connection)
    : m_archive(&connection, connection.GetDataVersion()), m_connection(connection) {}

NetMessageWriter::~NetMessageWriter() {
    Stop();
}

void NetMessageWriter::WriteQueued() {
    CPtr<NetMessage> message;
    while (m_queue.Take(message)) {
        if (!message) {
            PostNetEvent(new NetConnectionTimeToDieEvent(&m_connection));
            continue;
        }
        try {
            m_archive.WriteMessage(*message);
        } catch (const NetDataErrorException&) {
            // Nothing of it was sent: the stream is whole and the connection goes on.
            std::fprintf(stderr, "A network message could not be written and was dropped\n");
        }
        message = nullptr;
    }
}

void NetMessageWriter::Run() {
    try {
        for (;;) {
            WriteQueued();
            SleepFor(kIdleMilliseconds);
        }
    } catch (const ThreadTerminatedException&) {
        throw;
    } catch (...) {
        PostNetEvent(new NetErrorEvent(&m_connection, NetEvent::kInvalidDataCode));
    }
}

NetMessageReader::NetMessageReader(NetConnection& connection)
    : m_archive(&connection, connection.GetDataVersion()), m_connection(connection) {}

NetMessageReader::~NetMessageReader() {
    Stop();
}

void NetMessageReader::Finish() {
    const auto deadline = std::chrono::steady_clock::now() + kFinishLimit;
    while (IsRunning() && m_archive.HasQueuedBytes() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void NetMessageReader::Run() {
    try {
        for (;;) {
            CPtr<NetMessage> message = m_archive.ReadMessage();
            m_connection.MessageReceived(message);
        }
    } catch (const ThreadTerminatedException&) {
        throw;
    } catch (...) {
        // A reader that has ended keeps nothing more, so a peer cannot fill the memory.
        m_archive.StopReceiving();
        PostNetEvent(new NetErrorEvent(&m_connection, NetEvent::kInvalidDataCode));
    }
}
