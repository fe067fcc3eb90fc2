#pragma once

#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/handlers/NetClient.h"
#include "network/handlers/NetServer.h"
#include "network/messages/NetMessage.h"
#include "platform/testing/HeadlessSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The interface thread of a test: a window that the network events wake, and a loop that runs
// the thread's messages and the events, as the application's does.
class NetEventLoop {
public:
    NetEventLoop();
    ~NetEventLoop();

    // Until the condition holds; false when the time is up.
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);
    void PumpFor(int milliseconds) {
        PumpUntil([] { return false; }, milliseconds);
    }

private:
    platform::test::HeadlessSession m_session;
    HWND m_window;
};

// A server that records what reaches it.
class RecordingServer : public NetServer {
public:
    bool OnMessage(NetMessage* message) override;
    void OnError(int32_t code, NetServerConnection* connection) override;

    std::vector<CPtr<NetMessage>> received;
    std::vector<int32_t> errors;
    int32_t disconnects = 0;
};

class RecordingClient : public NetClient {
public:
    bool OnMessage(NetMessage* message) override;
    void OnError(int32_t code) override;

    std::vector<CPtr<NetMessage>> received;
    std::vector<int32_t> errors;
    int32_t disconnects = 0;
};

// The byte blocks a connection sent; it outlives the connection.
class SentBlocks {
public:
    void Add(const void* data, uint32_t length);
    std::vector<std::vector<uint8_t>> Get();

private:
    std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_blocks;
};

// A remote client connection whose socket is a list of the byte blocks it sent.
class PipeConnection : public NetClientRemoteConnection {
public:
    ~PipeConnection() override { StopThreads(); }
    bool Configure() override { return false; }
    void Connect() override {}
    void SendBytes(const void* data, uint32_t length) override { sent->Add(data, length); }
    void Shut() override { Close(); }

    std::shared_ptr<SentBlocks> sent = std::make_shared<SentBlocks>();
};
