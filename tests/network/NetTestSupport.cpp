/*
 * Gives network tests a thread loop to wait in and handlers that remember what reached them. The
 * loop makes its own window the target of network events, then alternates between window messages,
 * queued main-thread calls and the caller's condition. The recording handlers note a message or
 * error first and then pass it to the real handler. SentBlocks guards its list with a mutex, so
 * blocks can be added on one thread and read on another.
 */
#include "tests/network/NetTestSupport.h"

#include "platform/window/User.h"

#include <chrono>
#include <thread>

namespace {

constexpr UINT kWakeMessage = 0x402;

} // namespace

NetEventLoop::NetEventLoop()
    : m_window(CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
    PushNetEventTarget();
    SetNetEventTarget(m_window, kWakeMessage);
}

NetEventLoop::~NetEventLoop() {
    // What is still queued (disconnect events that own their connections) is run and freed.
    PumpFor(20);
    RunMainThreadCalls();
    PopNetEventTarget();
    DestroyWindow(m_window);
}

bool NetEventLoop::PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&message);
            RunMainThreadCalls();
        }
        // Needed even when no window message came, so that queued calls run before the condition
        // is tested.
        RunMainThreadCalls();
        // Tested before the deadline, so even a wait of 0 ms makes one full pass.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool RecordingServer::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message))
        ++disconnects;
    else
        received.push_back(message);
    // The base handler still runs; only its result is overridden.
    return NetServer::OnMessage(message) || true;
}

void RecordingServer::OnError(int32_t code, NetServerConnection* connection) {
    errors.push_back(code);
    NetServer::OnError(code, connection);
}

bool RecordingClient::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message))
        ++disconnects;
    else
        received.push_back(message);
    return NetClient::OnMessage(message) || true;
}

void RecordingClient::OnError(int32_t code) {
    errors.push_back(code);
    NetClient::OnError(code);
}

void SentBlocks::Add(const void* data, uint32_t length) {
    std::lock_guard lock(m_mutex);
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_blocks.emplace_back(bytes, bytes + length);
}

std::vector<std::vector<uint8_t>> SentBlocks::Get() {
    std::lock_guard lock(m_mutex);
    return m_blocks;
}
