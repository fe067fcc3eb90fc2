/*
 * Carries a connection's messages between the threads that send, the transport and the
 * connection's handler. A sent message becomes a frame in m_frame, which goes straight to the
 * transport when nothing is ahead of it and otherwise waits in the queue until the writer thread
 * takes all that has gathered. The queue's m_writing flag decides who may use the transport, so
 * its lock is not held during a send. The reader thread hands each message it reads to the
 * connection, and a failure on either thread is posted as an event.
 */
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

bool NetMessageQueue::Put(const uint8_t* frame, size_t length) {
    ThreadResourceLock lock(m_lock);
    // The bound itself is still allowed: with 4194000 bytes waiting, a frame of 304 fits and one
    // of 305 is refused whole.
    if (m_bytes.size() + length > kMaxQueuedBytes)
        return false;
    m_bytes.insert(m_bytes.end(), frame, frame + length);
    return true;
}

void NetMessageQueue::PutEnd() {
    ThreadResourceLock lock(m_lock);
    m_ended = true;
}

bool NetMessageQueue::TakeAll(std::vector<uint8_t>& bytes) {
    ThreadResourceLock lock(m_lock);
    // An end mark is not reported either while a sender is writing; the writer's next pass finds
    // it.
    if (m_writing)
        return false;
    // An empty take must not claim the transport, because WriteQueued calls DoneWriting only after
    // it has sent something.
    m_writing = !m_bytes.empty();
    if (bytes.empty())
        bytes.swap(m_bytes);
    else
        bytes.insert(bytes.end(), m_bytes.begin(), m_bytes.end());
    m_bytes.clear();
    return m_ended;
}

void NetMessageQueue::DoneWriting() {
    ThreadResourceLock lock(m_lock);
    m_writing = false;
}

bool NetMessageQueue::BeginWritingAtOnce() {
    ThreadResourceLock lock(m_lock);
    if (m_writing || m_ended || !m_bytes.empty())
        return false;
    m_writing = true;
    return true;
}

bool NetMessageQueue::QueueUnwritten(const uint8_t* rest, size_t length) {
    {
        ThreadResourceLock lock(m_lock);
        m_writing = false;
    }
    // The queue was empty when the direct write began and senders hold the connection's send lock,
    // so no other frame can get in front of the rest.
    return length == 0 || Put(rest, length);
}

size_t NetMessageQueue::GetQueuedBytes() {
    ThreadResourceLock lock(m_lock);
    return m_bytes.size();
}

void NetMessageQueue::Clear() {
    ThreadResourceLock lock(m_lock);
    // Swapping with a temporary gives the memory back, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(m_bytes);
}

NetMessageWriter::FrameArchive::FrameArchive(NetConnection& connection, std::vector<uint8_t>& frame)
    : NetWriteArchive(&connection, connection.GetDataVersion()), m_frame(frame) {}

void NetMessageWriter::FrameArchive::Deliver(const uint8_t* data, uint32_t length) {
    m_frame.assign(data, data + length);
}

NetMessageWriter::NetMessageWriter(NetConnection& connection)
    : m_archive(connection, m_frame), m_connection(connection) {}

NetMessageWriter::~NetMessageWriter() {
    Stop();
}

bool NetMessageWriter::Queue(NetMessage& message) {
    try {
        m_archive.WriteMessage(message);
    } catch (const NetDataErrorException&) {
        // Nothing of it was queued: the stream stays whole and the connection goes on.
        std::fprintf(stderr, "A network message could not be written and was dropped\n");
        // False would tell the caller that the queue is over its bound, which is not the case
        // here.
        return true;
    }
    return SendOrQueueFrame();
}

bool NetMessageWriter::SendOrQueueFrame() {
    const auto length = static_cast<uint32_t>(m_frame.size());
    uint32_t sent = 0;
    if (m_queue.BeginWritingAtOnce()) {
        sent = m_connection.SendBytesWithoutWaiting(m_frame.data(), length);
        if (!m_queue.QueueUnwritten(m_frame.data() + sent, length - sent))
            return false;
    } else if (!m_queue.Put(m_frame.data(), length)) {
        return false;
    }
    // If the transport took 60 of 100 bytes, the other 40 are queued and the writer is woken; a
    // frame that went out whole wakes nobody.
    if (sent < length)
        Wake();
    return true;
}

void NetMessageWriter::WriteQueued() {
    const bool ended = m_queue.TakeAll(m_sending);
    if (!m_sending.empty()) {
        m_connection.SendBytes(m_sending.data(), static_cast<uint32_t>(m_sending.size()));
        m_sending.clear();
        m_queue.DoneWriting();
    }
    // The end mark stays set, so later passes see it again; the flag keeps the event to one.
    if (ended && !m_endPosted) {
        m_endPosted = true;
        PostNetEvent(new NetConnectionTimeToDieEvent(&m_connection));
    }
}

void NetMessageWriter::Run() {
    try {
        for (;;) {
            WriteQueued();
            SleepFor(kIdleMilliseconds);
        }
    } catch (const ThreadTerminatedException&) {
        // Termination is a requested stop, not a lost connection, so it posts no event.
        throw;
    } catch (...) {
        // The peer cannot be written to: the connection is lost.
        PostNetEvent(new NetConnectionTimeToDieEvent(&m_connection));
    }
}

NetMessageReader::NetMessageReader(NetConnection& connection)
    : m_archive(&connection, connection.GetDataVersion()), m_connection(connection) {}

NetMessageReader::~NetMessageReader() {
    Stop();
}

void NetMessageReader::Finish() {
    const auto deadline = std::chrono::steady_clock::now() + kFinishLimit;
    // A reader that has ended would leave its bytes untaken, so the wait also stops when the
    // thread does.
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
