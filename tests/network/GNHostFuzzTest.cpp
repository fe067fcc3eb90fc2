#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNClient.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "network/multiplayer/GNServer.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/framework/CSocket.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kRoundsPerPhase = 150;

template <class Message>
std::vector<uint8_t> Frame(const std::function<void(Message&)>& fill = {}) {
    CPtr<Message> message(new Message);
    if (fill)
        fill(*message);
    return FrameOf(*message);
}

// Every message a joining machine sends in set-up and in the game, with values near the real ones.
std::vector<std::vector<uint8_t>> PeerFrames(uint32_t serial, int32_t command, const KSDateTime& now) {
    const auto minute = [now](int32_t ahead) {
        return [now, ahead](GNStartingNextMinuteMessage& report) {
            report.time = KSDateTime::FromMinutes(now.GetMinutes() + ahead);
        };
    };
    return {
        Frame<GNClientHelloMessage>([](auto& hello) { hello.playerName = "Raw"; }),
        Frame<GNScenarioAckMessage>(
            [serial](auto& ack) { ack.serial = static_cast<int32_t>(serial), ack.hasFile = 1; }),
        Frame<GNUpdatePlayerMessage>([serial, command](auto& update) {
            update.serial = static_cast<int32_t>(serial), update.userId = 1, update.command = command;
            update.staffSupport = 1;
        }),
        Frame<GNChangeCommandMessage>(
            [serial](auto& change) { change.serial = static_cast<int32_t>(serial); }),
        Frame<GNChatMessage>([](auto& chat) { chat.text = "hello"; }),
        Frame<GNStartingNextMinuteMessage>(minute(1)),
        Frame<GNStartingNextMinuteMessage>(minute(5)),
        Frame<GNStartingNextMinuteMessage>(minute(0)),
        Frame<GNChangeGameSpeedMessage>([](auto& speed) { speed.speed = 4; }),
        Frame<GNFileAckMessage>(),
        Frame<GNStepNextMinuteMessage>(),
    };
}

// Counts the machines it took in, so that a peer leaves only once the host has seen it come.
class CountingServer : public GNServer {
public:
    bool AcceptConnection(NetServerConnection* connection) override {
        ++accepted;
        return GNServer::AcceptConnection(connection);
    }
    int accepted = 0;
};

// A host on the fixture battle, its own client and an in-process joiner, listening on 127.0.0.1.
class GNHostFuzzTest : public testing::Test {
protected:
    GNHostFuzzTest() {
        AfxSocketInit();
        auto* listener = new Win32TCPIPListener;
        listener->SetPort(0);
        server.AddListener(listener);
        port = static_cast<UINT>(listener->GetListeningPort());
        host.SetDocument(Win32GameDocument::Create(data.ScenarioFile(), {data.Path(), {}, {}}));
        host.SetPlayerName("Host");
        host.ConnectLocal(&server);
        loop.PumpUntil([&] { return host.GetUserKey() == 0; });
        host.GetClientSetupManager()->SetPath(data.ScenarioFile());
        server.GetServerSetupManager().ChooseScenario(*host.GetGameDocument(), data.ScenarioFile(), false);
        loop.PumpFor(20);
    }

    // Each peer sends a few damaged frames (after a proper hello every other time) and leaves; the
    // host must be back where it was after each.
    void AttackFor(int rounds, const std::vector<std::vector<uint8_t>>& frames, std::mt19937& random) {
        const size_t connections = server.GetConnections().size();
        for (int round = 0; round < rounds; ++round) {
            const int accepted = server.accepted;
            CSocket peer;
            ASSERT_TRUE(peer.Create());
            ASSERT_TRUE(peer.Connect("127.0.0.1", port));
            std::vector<uint8_t> bytes = round % 2 == 0 ? frames.front() : std::vector<uint8_t>{};
            for (int frame = 0; frame < 3; ++frame) {
                const std::vector<uint8_t> damaged = MutatedFrame(frames, random);
                bytes.insert(bytes.end(), damaged.begin(), damaged.end());
            }
            peer.Send(bytes.data(), static_cast<int>(bytes.size()));
            ASSERT_TRUE(loop.PumpUntil([&] { return server.accepted == accepted + 1; })) << "round " << round;
            peer.Close();
            ASSERT_TRUE(loop.PumpUntil([&] { return server.GetConnections().size() == connections; }, 5000))
                << "round " << round;
        }
    }

    NetEventLoop loop;
    GameDataFolder data;
    ScopedCurrentDirectory folder{data.Path().string()};
    CountingServer server;
    GNClient host;
    UINT port = 0;
};

TEST_F(GNHostFuzzTest, HostilePeersNeverDisturbTheSetUpOrTheGame) {
    std::mt19937 random(1944);
    GNServerGameSetupManager& setup = server.GetServerSetupManager();
    const uint32_t serial = setup.GetScenarioSerial();
    const int32_t hostsCommand = server.GetServerUsers().at(0)->settings.command;
    const KSDateTime start = host.GetGameDocument()->GetScenario()->GetCurrentTime();
    const auto frames = PeerFrames(serial, setup.CandidateCommands().back(), start);

    AttackFor(kRoundsPerPhase, frames, random);
    EXPECT_EQ(setup.GetScenarioSerial(), serial);
    EXPECT_EQ(server.GetServerUsers().at(0)->settings.command, hostsCommand);
    EXPECT_TRUE(host.IsConnected());

    GNClient joiner;
    joiner.SetPlayerName("Joiner");
    joiner.ConnectLocal(&server);
    ASSERT_TRUE(loop.PumpUntil([&] {
        std::vector<std::string> reasons;
        return setup.CanStartGame(reasons);
    }));
    setup.SetLock(true);
    setup.RequestStart();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted() && joiner.IsGameStarted(); }));
    const KSDateTime firstOpen = server.GetTally().GetFirstOpen();

    AttackFor(kRoundsPerPhase, frames, random);
    EXPECT_EQ(server.GetTally().GetFirstOpen(), firstOpen);
    EXPECT_FALSE(host.GetGameDocument()->IsEnded());
    EXPECT_TRUE(host.IsConnected());
    EXPECT_TRUE(joiner.IsConnected());
}

} // namespace
