// A minute report sent by a client and echoed by its host over 127.0.0.1, through the writer,
// reader and event threads and the host's interface thread; and a stream of 100-byte messages.
#include "network/events/NetEvent.h"
#include "network/handlers/NetClient.h"
#include "network/handlers/NetServer.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"
#include "network/tcpip/Win32TCPIPConnections.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The 24 bytes of a client's report before a minute.
class BenchReport : public GNMessage {
public:
    // Defined below the class constants, since each of them takes its message class as a template
    // argument and GetClass returns the constant.
    const NetClass& GetClass() const override;
    // The base part goes first, then the four words, 16 of the 24 bytes. Changing the order or the
    // number of words changes the message that is measured.
    void Serialize(NetArchive& archive) override {
        GNMessage::Serialize(archive);
        for (int32_t& word : words)
            archive.SerializeLong(word);
    }
    int32_t words[4] = {};
};

// 100 bytes: id, magic, a text of 88.
class BenchChunk : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override {
        GNMessage::Serialize(archive);
        archive.SerializeString(text);
    }
    std::string text = std::string(88, 'c');
};

const NetClassImp<BenchReport> kReportClass("BenchReport", 960, 1);
const NetClassImp<BenchChunk> kChunkClass("BenchChunk", 961, 1);

const NetClass& BenchReport::GetClass() const {
    return kReportClass;
}

const NetClass& BenchChunk::GetClass() const {
    return kChunkClass;
}

class EchoServer : public NetServer {
public:
    // The base class sees each message first, and only what it leaves unhandled is echoed, to the
    // connection it came from. The cast relies on a server's messages arriving on server
    // connections.
    bool OnMessage(NetMessage* message) override {
        if (NetServer::OnMessage(message))
            return true;
        SendTo(static_cast<NetServerConnection*>(message->GetConnection()), message);
        return true;
    }
};

class CountingClient : public NetClient {
public:
    bool OnMessage(NetMessage* message) override {
        if (NetClient::OnMessage(message))
            return true;
        ++received;
        return true;
    }
    // Runs on for the life of the client and is never reset, so a benchmark compares it with a
    // value read before sending.
    int received = 0;
};

// The host's and the client's interface thread are this one.
class LoopbackGame {
public:
    LoopbackGame()
        : m_window(
              CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
        AfxSocketInit();
        PushNetEventTarget();
        SetNetEventTarget(m_window, 0x402);
        auto* listener = new Win32TCPIPListener;
        // Port 0 lets the system pick a free port, so the number is asked of the listener only
        // after the server has taken it on.
        listener->SetPort(0);
        server.AddListener(listener);
        const int port = listener->GetListeningPort();
        auto* connection = new Win32TCPIPClientConnection;
        connection->SetHost("127.0.0.1", static_cast<int>(port));
        client.ConnectRemote(connection);
        PumpUntil([&] { return !server.GetConnections().empty(); });
    }
    // The host learns of the disconnection through events sent to the window, so the pumping comes
    // before the target is popped and the window destroyed.
    ~LoopbackGame() {
        client.Disconnect();
        PumpUntil([&] { return server.GetConnections().empty(); });
        PopNetEventTarget();
        DestroyWindow(m_window);
    }

    // Empties this thread's message queue, then tests the deadline, until done() holds. Returns
    // false once ten seconds have passed without it.
    template <class Done>
    bool PumpUntil(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&message);
                RunMainThreadCalls();
            }
            if (Clock::now() > deadline)
                return false;
            // Gives way to the network threads without a sleep, whose length would be added to the
            // measured times.
            std::this_thread::yield();
        }
        return true;
    }

    EchoServer server;
    CountingClient client;

private:
    // Declared before m_window, so the session exists when the constructor's initialiser creates
    // the window.
    platform::test::HeadlessSession m_session;
    HWND m_window;
};

void BM_MinuteReportRoundTrip(benchmark::State& state) {
    LoopbackGame game;
    std::vector<double> micros;
    for (auto _ : state) {
        const int before = game.client.received;
        const auto start = Clock::now();
        game.client.Send(new BenchReport);
        // Only one report is under way at a time, so the next message counted is its echo.
        if (!game.PumpUntil([&] { return game.client.received > before; })) {
            state.SkipWithError("the echo did not come back");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // With the 2000 samples set below, the sorted entries read are 1000 for the median and 1980
    // for the 99th percentile.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_MinuteReportRoundTrip)->Iterations(2000);

void BM_ThousandChunksEachWay(benchmark::State& state) {
    LoopbackGame game;
    constexpr int kChunks = 1000;
    for (auto _ : state) {
        // Counted from the present total: if 3000 have been received, this pass waits for 4000.
        const int target = game.client.received + kChunks;
        for (int i = 0; i < kChunks; ++i)
            game.client.Send(new BenchChunk);
        if (!game.PumpUntil([&] { return game.client.received >= target; })) {
            state.SkipWithError("the echoes did not all come back");
            return;
        }
    }
    // Counts one direction only: five passes in a second give 5000, though 10000 messages crossed.
    state.counters["messages_each_way_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kChunks, benchmark::Counter::kIsRate);
}
// Real time, because much of the work is done by other threads, which this thread's processor time
// would miss.
BENCHMARK(BM_ThousandChunksEachWay)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
