#pragma once

#include "foundation/Thread.h"
#include "foundation/ThreadResource.h"
#include "network/messages/NetArchive.h"
#include "persistence/CKepPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NetConnection;
class NetMessage;

// The frames waiting for a writer, in the order they were sent, and the mark that ends them. What
// one peer has not yet taken is bounded: a peer that stops reading must not fill this machine's
// memory. Bytes taken out are being written, by the writer or by a sending thread, until that
// one says it is done: meanwhile no one else may write, or the peer would get them out of order.
class NetMessageQueue {
public:
    static constexpr size_t kMaxQueuedBytes = size_t{4} * 1024 * 1024;

    // False, with nothing queued, when the frame would take the queue beyond its bound.
    bool Put(const uint8_t* frame, size_t length);
    void PutEnd();
    // Moves every queued byte to the end of `bytes`, unless others are being written; true when
    // the end mark has been reached. Bytes moved are being written until DoneWriting.
    bool TakeAll(std::vector<uint8_t>& bytes);
    void DoneWriting();
    // Whether a sending thread may write its frame itself: only when nothing waits or is being
    // written before it. Ended by QueueUnwritten.
    bool BeginWritingAtOnce();
    // Ends what BeginWritingAtOnce began: the frame's bytes that could not be written wait first in
    // the queue. False, with nothing queued, when they would take the queue beyond its bound.
    bool QueueUnwritten(const uint8_t* rest, size_t length);
    size_t GetQueuedBytes();
    void Clear();

private:
    ThreadResource m_lock;
    std::vector<uint8_t> m_bytes;
    bool m_writing = false;
    bool m_ended = false;
};

// Writes a connection's queued frames, everything queued at a time in one send. A message is turned
// into its frame as it is queued, on the sending thread; one whose fields cannot be written is
// dropped unsent. When nothing waits before it, the sending thread hands the frame to the transport
// itself, as far as the transport takes it without waiting, and only the rest is left to this
// thread: a minute's report then reaches the peer without waking another thread first. At the end
// mark it asks for the connection to be shut; a send that fails (the peer gone, or taking nothing
// for longer than the socket's time-out) does the same, and ends the thread.
class NetMessageWriter : public Thread {
public:
    explicit NetMessageWriter(NetConnection& connection);
    ~NetMessageWriter() override;

    // Under the connection's send lock: sends the frame or queues it, waking the thread for what is
    // queued. False when the frame would take the queue beyond its bound.
    bool Queue(NetMessage& message);
    NetMessageQueue& GetQueue() { return m_queue; }

protected:
    void Run() override;

private:
    // A message's frame, kept for the queue rather than sent.
    class FrameArchive : public NetWriteArchive {
    public:
        FrameArchive(NetConnection& connection, std::vector<uint8_t>& frame);

    protected:
        void Deliver(const uint8_t* data, uint32_t length) override;

    private:
        std::vector<uint8_t>& m_frame;
    };

    bool SendOrQueueFrame();
    void WriteQueued();

    NetMessageQueue m_queue;
    std::vector<uint8_t> m_frame;
    FrameArchive m_archive;
    std::vector<uint8_t> m_sending;
    bool m_endPosted = false;
    NetConnection& m_connection;
};

// Reads a connection's messages as their bytes arrive and posts each. Whatever ends it (a frame
// that cannot be a message, a failure to read one) is posted as an error event with code 2; from
// then on the bytes that arrive are dropped.
class NetMessageReader : public Thread {
public:
    explicit NetMessageReader(NetConnection& connection);
    ~NetMessageReader() override;

    // Waits, a second at most, until the reader has taken every byte that has arrived.
    void Finish();

protected:
    void Run() override;

private:
    NetReadArchive m_archive;
    NetConnection& m_connection;
};
