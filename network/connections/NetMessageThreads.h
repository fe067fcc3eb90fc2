#pragma once

#include "foundation/Thread.h"
#include "foundation/ThreadResource.h"
#include "network/messages/NetArchive.h"
#include "persistence/CKepPtr.h"

#include <deque>

class NetConnection;
class NetMessage;

// The messages waiting for a writer, in the order they were sent; a null entry marks the end.
class NetMessageQueue {
public:
    void Put(const CPtr<NetMessage>& message);
    // False when nothing is queued.
    bool Take(CPtr<NetMessage>& message);

private:
    ThreadResource m_lock;
    std::deque<CPtr<NetMessage>> m_messages;
};

// Writes a connection's queued messages, one frame a send. At the end mark it asks for the
// connection to be shut; a message whose fields cannot be written is dropped unsent; any other
// failure ends the thread with an error event.
class NetMessageWriter : public Thread {
public:
    explicit NetMessageWriter(NetConnection& connection);
    ~NetMessageWriter() override;

    NetMessageQueue& GetQueue() { return m_queue; }

protected:
    void Run() override;

private:
    void WriteQueued();

    NetMessageQueue m_queue;
    NetWriteArchive m_archive;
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
