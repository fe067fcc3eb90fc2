#pragma once

#include "foundation/ByteBuffer.h"
#include "foundation/ThreadResource.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class NetConnection;
class NetMessage;

// The data version archives on remote connections carry.
constexpr int32_t kNetConnectionDataVersion = 999999;

// The archive of the network layer: texts travel unfiltered, object references resolve in the
// database set for a call, and no count or text read from a peer may exceed 65,536.
class NetArchive : public CKepArchive {
public:
    static constexpr int64_t kMaxCount = 65536;

    NetArchive(bool storing, NetConnection* connection, int32_t version)
        : CKepArchive(storing), m_connection(connection), m_version(version) {}

    int32_t GetVersion() const override { return m_version; }
    void CheckCount(int64_t count, uint32_t bytesEach) const override;
    // Writes the held message, or reads the next one into the pointer.
    virtual void SerializeMessage(CPtr<NetMessage>& message);

    NetConnection* GetConnection() const { return m_connection; }
    // While set, every byte the archive reads is also appended to the recording.
    void SetRecording(std::vector<uint8_t>* recording) { m_recording = recording; }

protected:
    virtual void SerializeRawMessage(CPtr<NetMessage>& message) = 0;
    void Record(const void* data, size_t length);

private:
    NetConnection* m_connection;
    int32_t m_version;
    std::vector<uint8_t>* m_recording = nullptr;
};

// Writes whole frames: a message's bytes are collected and handed on in one piece, so a message
// that fails to serialise sends nothing and a frame is never split into one send per field.
class NetWriteArchive : public NetArchive {
public:
    NetWriteArchive(NetConnection* connection, int32_t version) : NetArchive(true, connection, version) {}

    void SerializeBytes(void* data, size_t length) override;
    // NetDataErrorException, with nothing written, when a text is too long.
    void WriteMessage(NetMessage& message);

protected:
    void SerializeRawMessage(CPtr<NetMessage>& message) override;
    // Where a finished frame goes: the connection's socket.
    virtual void Deliver(const uint8_t* data, uint32_t length);

private:
    ByteBuffer m_frame;
};

// Told of the bytes that arrive on a connection, on the thread that owns its socket.
class NetReceiveNotify {
public:
    virtual ~NetReceiveNotify() = default;
    virtual void OnReceive(NetConnection* connection, const void* data, uint32_t length) = 0;
};

// Reads messages from the blocks of bytes its connection receives, waiting for more on the
// connection's reader thread; made for a connection, it becomes the connection's receive sink.
class NetReadArchive : public NetArchive, public NetReceiveNotify {
public:
    NetReadArchive(NetConnection* connection, int32_t version);
    ~NetReadArchive() override;

    void SerializeBytes(void* data, size_t length) override;
    void OnReceive(NetConnection* connection, const void* data, uint32_t length) override;
    // A new message; throws NetUnregisteredMessageException, NetAbstractMessageException or
    // NetDataErrorException for a frame that cannot be one.
    CPtr<NetMessage> ReadMessage();
    // Drops what is queued and every block that arrives from now on.
    void StopReceiving();
    bool HasQueuedBytes();

protected:
    void SerializeRawMessage(CPtr<NetMessage>& message) override;

private:
    struct Block {
        std::vector<uint8_t> bytes;
        size_t offset = 0;
    };

    size_t TakeQueued(uint8_t* data, size_t length);

    ThreadResource m_blockLock;
    std::deque<Block> m_blocks;
    bool m_receiving = true;
};

// A frame in memory: the copy of a message that is built exactly as a receiver would build it.
class GNMemoryOutputNetWriteArchive : public NetWriteArchive {
public:
    GNMemoryOutputNetWriteArchive(ByteBuffer& buffer, int32_t version)
        : NetWriteArchive(nullptr, version), m_buffer(buffer) {}

protected:
    void Deliver(const uint8_t* data, uint32_t length) override;

private:
    ByteBuffer& m_buffer;
};

class GNMemoryInputNetReadArchive : public NetReadArchive {
public:
    GNMemoryInputNetReadArchive(ByteBuffer& buffer, int32_t version)
        : NetReadArchive(nullptr, version), m_buffer(buffer) {}

    // NetDataErrorException past the end of the buffer.
    void SerializeBytes(void* data, size_t length) override;
    int64_t GetBytesRemaining() const override { return m_buffer.GetRemaining(); }

private:
    ByteBuffer& m_buffer;
};

// An independent copy of the message, written to memory and read back as a connection reads it.
CPtr<NetMessage> CopyMessageThroughMemory(const NetMessage& message);

// Fields read with no database for their object references, kept as the bytes they came in, so
// that they can be read again where the references may be resolved.
struct NetKeptFields {
    std::vector<uint8_t> bytes;
    int32_t version = 0;
};

// Reads through the step with no database for object references and keeps the bytes it took.
NetKeptFields ReadKeepingFields(NetArchive& archive, const std::function<void(NetArchive&)>& read);
// Reads kept fields again through the step, their object references resolved in the database.
void ReadKeptFields(const NetKeptFields& fields, CKepDatabase* database,
                    const std::function<void(NetArchive&)>& read);
