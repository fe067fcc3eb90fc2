/*
 * Turns messages into frames of bytes and frames back into messages. On the way out a message is
 * serialised whole into one buffer, class id first, and the finished frame goes to Deliver, which
 * hands it to a connection or a memory buffer. On the way in, OnReceive queues blocks under a lock
 * while the reading side drains them through SerializeBytes, so ReadMessage sees one continuous
 * stream however the bytes were split. The kept-field functions record the bytes of one read so
 * that it can be repeated later with a database.
 */
#include "network/messages/NetArchive.h"

#include "foundation/Thread.h"
#include "network/connections/NetConnection.h"
#include "network/messages/NetClass.h"
#include "network/messages/NetException.h"
#include "network/messages/NetMessage.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// OnReceive signals nobody, so bytes that arrive while a reader sleeps wait for the end of that
// sleep.
constexpr uint32_t kIdleReadMilliseconds = 50;

// Lets SerializeWithDatabase carry a message, so that its references resolve in the database.
class NetMessageStep : public CKepStorable {
public:
    explicit NetMessageStep(std::function<void(NetArchive&)> step) : m_step(std::move(step)) {}
    // The cast relies on the step being run only by archives of this layer; with another kind of
    // CKepArchive it would be undefined behaviour.
    void Serialize(CKepArchive& archive) override { m_step(static_cast<NetArchive&>(archive)); }

private:
    std::function<void(NetArchive&)> m_step;
};

} // namespace

// The network limit comes before the base check: a count of 65,536 goes on to the base, while
// 65,537 or -1 throws here.
void NetArchive::CheckCount(int64_t count, uint32_t bytesEach) const {
    if (count < 0 || count > kMaxCount)
        throw NetDataErrorException();
    CKepArchive::CheckCount(count, bytesEach);
}

void NetArchive::Record(const void* data, size_t length) {
    if (m_recording) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_recording->insert(m_recording->end(), bytes, bytes + length);
    }
}

// The work is done on a copy, so when reading or writing throws, the caller's pointer still holds
// what it held before.
void NetArchive::SerializeMessage(CPtr<NetMessage>& message) {
    CPtr<NetMessage> result = message;
    SerializeRawMessage(result);
    message = result;
}

void NetWriteArchive::SerializeBytes(void* data, size_t length) {
    m_frame.Append(data, static_cast<uint32_t>(length));
}

void NetWriteArchive::WriteMessage(NetMessage& message) {
    m_frame.Reserve(0);
    // The id leads the frame and GNMessage::Serialize adds the magic after it, which is the order
    // ReadMessage expects.
    int32_t classID = message.GetClass().GetClassID();
    SerializeLong(classID);
    try {
        message.Serialize(*this);
    } catch (const CKepBadDataException&) {
        throw NetDataErrorException();
    }
    Deliver(m_frame.GetData(), m_frame.GetSize());
}

// A null pointer writes nothing at all, not even a placeholder, so the reader gets no sign of it.
void NetWriteArchive::SerializeRawMessage(CPtr<NetMessage>& message) {
    if (message)
        WriteMessage(*message);
}

void NetWriteArchive::Deliver(const uint8_t* data, uint32_t length) {
    if (NetConnection* connection = GetConnection())
        connection->SendBytes(data, length);
}

NetReadArchive::NetReadArchive(NetConnection* connection, int32_t version)
    : NetArchive(false, connection, version) {
    if (connection)
        connection->SetReceiveSink(this);
}

// The connection must outlive this archive, because it is called here to make it forget a sink
// that is about to disappear.
NetReadArchive::~NetReadArchive() {
    if (NetConnection* connection = GetConnection())
        connection->SetReceiveSink(nullptr);
}

// The bytes are copied before the lock is taken, which keeps the lock short and leaves the queue
// independent of the caller's buffer.
void NetReadArchive::OnReceive(NetConnection*, const void* data, uint32_t length) {
    Block block;
    block.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    ThreadResourceLock lock(m_blockLock);
    if (m_receiving)
        m_blocks.push_back(std::move(block));
}

// Flag and queue change under one lock, so no block can slip in between the two and survive.
void NetReadArchive::StopReceiving() {
    ThreadResourceLock lock(m_blockLock);
    m_receiving = false;
    m_blocks.clear();
}

bool NetReadArchive::HasQueuedBytes() {
    ThreadResourceLock lock(m_blockLock);
    return !m_blocks.empty();
}

// Takes what is there without waiting, so the result may be less than asked. With blocks of 3 and
// 10 bytes, a request for 8 takes 3, drops the first block, takes 5 more and leaves the second at
// offset 5.
size_t NetReadArchive::TakeQueued(uint8_t* data, size_t length) {
    ThreadResourceLock lock(m_blockLock);
    size_t taken = 0;
    while (taken < length && !m_blocks.empty()) {
        Block& front = m_blocks.front();
        const size_t count = std::min(length - taken, front.bytes.size() - front.offset);
        std::memcpy(data + taken, front.bytes.data() + front.offset, count);
        taken += count;
        front.offset += count;
        if (front.offset == front.bytes.size())
            m_blocks.pop_front();
    }
    return taken;
}

void NetReadArchive::SerializeBytes(void* data, size_t length) {
    uint8_t* next = static_cast<uint8_t*>(data);
    size_t left = length;
    // Ends with Thread::ThreadTerminatedException once the reader is asked to stop.
    while (left > 0) {
        const size_t taken = TakeQueued(next, left);
        next += taken;
        left -= taken;
        if (left > 0)
            Thread::Sleep(kIdleReadMilliseconds);
    }
    // Recorded only once the full length is in, so a read that is broken off leaves no partial
    // bytes in the recording.
    Record(data, length);
}

CPtr<NetMessage> NetReadArchive::ReadMessage() {
    int32_t classID = 0;
    SerializeLong(classID);
    // Checked before the magic is read, so an unknown id is reported without waiting for further
    // bytes.
    if (!NetClassRegistry::Instance().IsRegistered(classID))
        throw NetUnregisteredMessageException(classID);
    uint32_t magic = 0;
    SerializeLong(magic);
    if (magic != kNetFrameMagic)
        throw NetDataErrorException();
    // The new message has no reference yet; the counted pointer takes it at once, so that it is
    // released if its Serialize throws.
    CPtr<NetMessage> message = NetClassRegistry::Instance().Create(classID);
    message->Serialize(*this);
    return message;
}

void NetReadArchive::SerializeRawMessage(CPtr<NetMessage>& message) {
    message = ReadMessage();
}

void GNMemoryOutputNetWriteArchive::Deliver(const uint8_t* data, uint32_t length) {
    m_buffer.Append(data, length);
}

void GNMemoryInputNetReadArchive::SerializeBytes(void* data, size_t length) {
    // The length is tested before it is narrowed to 32 bits, where 4 GiB plus one byte would
    // become 1. Nothing is waited for here: a short buffer is an error.
    if (length > UINT32_MAX || !m_buffer.Read(data, static_cast<uint32_t>(length)))
        throw NetDataErrorException();
    Record(data, length);
}

CPtr<NetMessage> CopyMessageThroughMemory(const NetMessage& message) {
    ByteBuffer buffer;
    // The original may live on its sender's stack: it is never held by a counted pointer here.
    GNMemoryOutputNetWriteArchive writer(buffer, CKepDatabase::kCurrentDataVersion);
    // Writing only reads the message's fields.
    writer.WriteMessage(const_cast<NetMessage&>(message));
    // Both archives carry the same data version, so a Serialize that depends on the version reads
    // back the layout it wrote.
    GNMemoryInputNetReadArchive reader(buffer, CKepDatabase::kCurrentDataVersion);
    return reader.ReadMessage();
}

NetKeptFields ReadKeepingFields(NetArchive& archive, const std::function<void(NetArchive&)>& read) {
    NetKeptFields fields;
    fields.version = archive.GetVersion();
    archive.SetRecording(&fields.bytes);
    try {
        NetMessageStep step(read);
        archive.SerializeWithDatabase(step, nullptr);
    } catch (...) {
        // The recording points into a local object, so it must be detached on failure as well, or
        // later reads would append to a destroyed vector.
        archive.SetRecording(nullptr);
        throw;
    }
    archive.SetRecording(nullptr);
    return fields;
}

void ReadKeptFields(const NetKeptFields& fields, CKepDatabase* database,
                    const std::function<void(NetArchive&)>& read) {
    ByteBuffer buffer;
    buffer.Append(fields.bytes.data(), static_cast<uint32_t>(fields.bytes.size()));
    // Uses the version of the first read, so the same bytes are taken apart in the same way.
    GNMemoryInputNetReadArchive reader(buffer, fields.version);
    NetMessageStep step(read);
    reader.SerializeWithDatabase(step, database);
}
