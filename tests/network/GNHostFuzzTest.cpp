#include "foundation/KSObserver.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/connections/NetMessageThreads.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNClient.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "network/multiplayer/GNServer.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/tcpip/Win32TCPIPConnections.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/framework/CSocket.h"
#include "scenario/core/ScenCommand.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/network/NetRawPeer.h"
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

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

// A frame as a connection writes it: the fields of actions depend on the archive's version.
std::vector<uint8_t> ConnectionFrameOf(NetMessage& message) {
    ByteBuffer buffer;
    GNMemoryOutputNetWriteArchive archive(buffer, kNetConnectionDataVersion);
    archive.WriteMessage(message);
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

std::vector<uint8_t> HelloFrame(const std::string& name, uint32_t version = GNClientHelloMessage::kVersion) {
    return Frame<GNClientHelloMessage>([&](auto& hello) {
        hello.playerName = name;
        hello.version = version;
        hello.lowestVersion = version;
    });
}

// The threads of this process, as the system counts them.
int CountThreads() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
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

    // A machine that joins over TCP/IP as the program does.
    void JoinOverTcp(GNClient& joiner) {
        auto* connection = new Win32TCPIPClientConnection;
        connection->SetHost("127.0.0.1", static_cast<int>(port));
        joiner.SetPlayerName("Joiner");
        joiner.ConnectRemote(connection);
    }
    bool CanStart() {
        std::vector<std::string> reasons;
        return server.GetServerSetupManager().CanStartGame(reasons);
    }
    bool IsServing(const NetServerConnection* connection) const {
        const auto& connections = server.GetConnections();
        return std::find(connections.begin(), connections.end(), connection) != connections.end();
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

// Anyone can open a connection and say nothing, or say his hello a byte at a time: neither holds
// up the game of the two players, and the start lets both go.
TEST_F(GNHostFuzzTest, SilentAndSlowPeersDoNotHoldUpTheStart) {
    // Long enough that the start cannot be waiting for it, however slow the machine.
    constexpr std::chrono::seconds kDeadline{20};
    server.SetHelloDeadline(kDeadline);
    RawPeer silent(static_cast<int>(port));
    RawPeer slow(static_cast<int>(port));
    const std::vector<uint8_t> hello = HelloFrame("Slow");
    size_t trickled = 0;
    auto lastByte = std::chrono::steady_clock::now();
    const auto trickle = [&] {
        if (trickled >= hello.size() || std::chrono::steady_clock::now() - lastByte < std::chrono::seconds(1))
            return;
        lastByte = std::chrono::steady_clock::now();
        slow.Send({hello[trickled]});
        ++trickled;
    };
    ASSERT_TRUE(loop.PumpUntil([&] { return trickle(), server.accepted == 3; }));
    const auto began = std::chrono::steady_clock::now();
    GNClient joiner;
    JoinOverTcp(joiner);
    ASSERT_TRUE(loop.PumpUntil([&] { return trickle(), CanStart(); }, 15000));
    server.GetServerSetupManager().SetLock(true);
    server.GetServerSetupManager().RequestStart();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted() && joiner.IsGameStarted(); }, 15000));
    EXPECT_LT(std::chrono::steady_clock::now() - began, kDeadline);
    EXPECT_LT(trickled, hello.size()) << "the slow hello was still on its way";
    EXPECT_TRUE(silent.WaitUntilClosed(2000));
    EXPECT_TRUE(slow.WaitUntilClosed(2000));
}

// A connection whose hello has not come by the deadline is closed and forgotten, however slowly it
// keeps sending.
TEST_F(GNHostFuzzTest, SilentAndSlowPeersAreLetGoAtTheirHelloDeadline) {
    server.SetHelloDeadline(std::chrono::milliseconds(300));
    RawPeer silent(static_cast<int>(port));
    RawPeer slow(static_cast<int>(port));
    ASSERT_TRUE(loop.PumpUntil([&] { return server.accepted == 3; }));
    const std::vector<uint8_t> hello = HelloFrame("Slow");
    size_t trickled = 0;
    ASSERT_TRUE(loop.PumpUntil(
        [&] {
            if (trickled < hello.size())
                slow.Send({hello[trickled++]});
            loop.PumpFor(50);
            return server.GetConnections().size() == 1;
        },
        3000));
    EXPECT_LT(trickled, hello.size());
    EXPECT_TRUE(silent.WaitUntilClosed(1000));
    EXPECT_TRUE(slow.WaitUntilClosed(1000));
    EXPECT_TRUE(host.IsConnected());
    EXPECT_EQ(server.GetServerUsers().at(0)->state, GNUser::kLoggedIn);
}

// A player who never reads while chat is relayed to him: what the host holds for him stays within
// the bound, and he is let go as a lost connection, while the host's own client stays.
TEST_F(GNHostFuzzTest, APeerThatNeverReadsIsLetGoWithinTheBound) {
    RawPeer deaf(static_cast<int>(port), true);
    ASSERT_TRUE(deaf.Send(HelloFrame("Deaf")));
    ASSERT_TRUE(loop.PumpUntil([&] { return server.CountLoggedInUsers() == 2; }));
    const NetServerConnection* connection = server.GetConnections().back();
    constexpr int kLines = 500;
    constexpr size_t kLineLength = 60000;
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        const std::vector<uint8_t> line =
            Frame<GNChatMessage>([](auto& chat) { chat.text = std::string(kLineLength, 'x'); });
        for (int sent = 0; sent < kLines && !stop && deaf.Send(line); ++sent) {
        }
    });
    size_t mostQueued = 0;
    const auto goneOrMeasured = [&] {
        if (!IsServing(connection))
            return true;
        mostQueued = std::max(mostQueued, const_cast<NetServerConnection*>(connection)->GetQueuedBytes());
        return false;
    };
    // Without the loop's pause between rounds: the host reads its sockets a little at a time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool dropped = false;
    while (!dropped && std::chrono::steady_clock::now() < giveUp) {
        dropped = loop.PumpUntil(goneOrMeasured, 0);
        std::this_thread::yield();
    }
    stop = true;
    chatter.join();
    EXPECT_TRUE(dropped);
    EXPECT_GT(mostQueued, 0u);
    EXPECT_LE(mostQueued, NetMessageQueue::kMaxQueuedBytes);
    EXPECT_TRUE(host.IsConnected());
    EXPECT_EQ(server.CountLoggedInUsers(), 1);
}

// Many machines at once, silent, sending junk or a hello the host refuses: every one is let go, and
// with them the threads their connections took.
TEST_F(GNHostFuzzTest, ManyPeersAtOnceAreAllLetGo) {
    server.SetHelloDeadline(std::chrono::milliseconds(500));
    // Beyond the listener's backlog of five the system lets each wait a second or more.
    constexpr int kPeers = 60;
    const int threadsBefore = CountThreads();
    std::mt19937 random(1944);
    // No hello among them: a damaged one may still be whole, and its sender a player.
    const auto peerFrames = PeerFrames(1, -1, KSDateTime());
    const std::vector<std::vector<uint8_t>> frames(peerFrames.begin() + 1, peerFrames.end());
    std::vector<std::unique_ptr<RawPeer>> peers(kPeers);
    // Beyond the listener's backlog a connect waits for the host to accept, which this thread does.
    std::thread connector([&] {
        for (int at = 0; at < kPeers; ++at) {
            peers[at] = std::make_unique<RawPeer>(static_cast<int>(port));
            if (at % 3 == 1)
                peers[at]->Send(MutatedFrame(frames, random));
            else if (at % 3 == 2)
                peers[at]->Send(HelloFrame("Old", 0x01020028));
        }
    });
    const bool allAccepted = loop.PumpUntil([&] { return server.accepted == kPeers + 1; }, 30000);
    connector.join();
    ASSERT_TRUE(allAccepted);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.GetConnections().size() == 1; }, 20000));
    for (auto& peer : peers)
        EXPECT_TRUE(peer->WaitUntilClosed(2000));
    EXPECT_TRUE(loop.PumpUntil([&] { return CountThreads() <= threadsBefore; }, 5000))
        << CountThreads() << " threads, " << threadsBefore << " before";
    EXPECT_TRUE(host.IsConnected());
}

// A player on a raw connection who, once the game runs, sends actions, damaged or whole, for
// himself, for the other player and for no one: the host drops him or goes on, and never breaks.
TEST_F(GNHostFuzzTest, ActionsOfAHostilePlayerNeverBreakTheHost) {
    GNServerGameSetupManager& setup = server.GetServerSetupManager();
    RawPeer player(static_cast<int>(port));
    ASSERT_TRUE(player.Send(HelloFrame("Raw")));
    ASSERT_TRUE(loop.PumpUntil([&] { return server.CountLoggedInUsers() == 2; }));
    const int32_t serial = static_cast<int32_t>(setup.GetScenarioSerial());
    ASSERT_TRUE(player.Send(
        Frame<GNScenarioAckMessage>([serial](auto& ack) { ack.serial = serial, ack.hasFile = 1; })));
    ASSERT_TRUE(loop.PumpUntil([&] { return CanStart(); }));
    setup.SetLock(true);
    setup.RequestStart();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted(); }));

    CKepDatabase& database = host.GetGameDocument()->GetScenarioDatabase();
    std::vector<ScenHumanPlayer*> players{nullptr};
    for (const GNServerUser* user : server.GetServerUsers()) {
        auto* command =
            dynamic_cast<ScenCommand*>(database.LoadByID(ScenCommand::kClassID, user->settings.command));
        players.push_back(command ? dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()) : nullptr);
    }
    std::vector<std::vector<uint8_t>> frames;
    for (ScenHumanPlayer* actor : players) {
        std::vector<CPtr<GNPlayerAction>> actions{new GNChangeStaffSupportAction(1),
                                                  new GNRequestStrikeAction({1000, 2000}),
                                                  new GNChangePreferencesAction, new GNOfferSurrenderAction};
        for (const auto& action : actions) {
            action->SetPlayer(actor);
            frames.push_back(ConnectionFrameOf(*action));
        }
    }
    std::mt19937 random(1944);
    for (int sent = 0; sent < 200 && server.CountLoggedInUsers() == 2; ++sent) {
        const std::vector<uint8_t>& whole = frames[random() % frames.size()];
        player.Send(random() % 2 == 0 ? whole : MutatedFrame(frames, random));
        loop.PumpFor(5);
    }
    // The host still serves its own player.
    host.SendChat(GNChatMessage::kEveryUser, "still here");
    EXPECT_TRUE(loop.PumpUntil([&] { return host.IsConnected() && server.CountLoggedInUsers() >= 1; }));
    EXPECT_TRUE(host.IsConnected());
}

// Every message a host sends a joining machine, with a scenario it has and one it lacks, and the
// frames of a file offered for the one it lacks.
std::vector<std::vector<uint8_t>> HostFrames(const GNFileSpec& present, const GNFileSpec& missing) {
    const auto details = [](const GNFileSpec& spec) {
        return Frame<GNScenarioDetailsMessage>([&spec](auto& message) {
            message.file = spec;
            message.serial = 1;
            message.details.sides.resize(1);
            message.details.sides[0].schedules = {"Standard"};
            message.options.sides.resize(1);
        });
    };
    return {
        Frame<GNClientAcceptedMessage>([](auto& accepted) { accepted.userId = 1; }),
        Frame<GNClientRejectedMessage>([](auto& rejected) { rejected.reason = "no"; }),
        Frame<GNUserUpdateMessage>(
            [](auto& update) { update.userId = 0, update.state = 1, update.name = "Host"; }),
        Frame<GNChatMessage>([](auto& chat) { chat.sender = 0, chat.text = "hello"; }),
        details(present),
        details(missing),
        Frame<GNUpdatePlayerMessage>([](auto& update) { update.serial = 1, update.userId = 1; }),
        Frame<GNGameSetupLockMessage>(),
        Frame<GNDownloadOrDieMessage>(),
        Frame<GNTweakScenarioMessage>([](auto& tweak) { tweak.options.sides.resize(1); }),
        Frame<GNFileHeaderMessage>(
            [&missing](auto& header) { header.transferId = 7, header.path = missing.name; }),
        Frame<GNFileChunkMessage>([](auto& chunk) {
            chunk.transferId = 7, chunk.block = {'j', 'u', 'n', 'k'};
        }),
        Frame<GNFileHeaderMessage>([&missing](auto& header) {
            header.transferId = 7, header.status = GNFileHeaderMessage::kComplete, header.path = missing.name;
        }),
        Frame<GNStartGameMessage>(),
        Frame<GNStepNextMinuteMessage>(),
    };
}

std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(entry.path().lexically_relative(folder).string() + ":" +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    std::sort(files.begin(), files.end());
    return files;
}

class ClosedCount : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void* data) override {
        closed += code == GNClient::kConnectionClosed && *static_cast<uint8_t*>(data) == 0;
    }
    int closed = 0;
};

// Whatever a host sends, whole or damaged, a joining machine ends its connection and says so, and
// writes nothing: not beside its scenarios, not outside its folder.
TEST(GNJoinerFuzzTest, WhatAHostilePeerSendsAJoiningMachineEndsOnlyItsConnection) {
    NetEventLoop loop;
    AfxSocketInit();
    TempDir dir;
    TempDir elsewhere;
    const ScopedCurrentDirectory folder(dir.Path().string());
    std::filesystem::create_directory("Scenarios");
    std::ofstream("Scenarios/Sample.crs", std::ios::binary) << "the sample battle";
    std::ofstream(elsewhere.File("Missing.crs"), std::ios::binary) << "a battle this machine lacks";
    GNFileSpec present;
    present.Fill("Scenarios/Sample.crs");
    GNFileSpec missing;
    missing.Fill(elsewhere.File("Missing.crs"));
    const auto frames = HostFrames(present, missing);
    const std::vector<std::string> filesBefore = FilesBelow(dir.Path());
    RawListener hostile;
    std::mt19937 random(1944);
    for (int round = 0; round < 60; ++round) {
        GNClient joiner;
        ClosedCount log;
        joiner.Attach(&log);
        auto* connection = new Win32TCPIPClientConnection;
        connection->SetHost("127.0.0.1", hostile.GetPort());
        joiner.ConnectRemote(connection);
        std::unique_ptr<RawPeer> host = hostile.Accept(2000);
        ASSERT_TRUE(host) << "round " << round;
        std::vector<uint8_t> bytes;
        for (int frame = 0; frame < 4; ++frame) {
            const std::vector<uint8_t> next =
                random() % 2 == 0 ? frames[random() % frames.size()] : MutatedFrame(frames, random);
            bytes.insert(bytes.end(), next.begin(), next.end());
        }
        host->Send(bytes);
        loop.PumpFor(20);
        host.reset();
        EXPECT_TRUE(loop.PumpUntil([&] { return !joiner.IsConnected(); })) << "round " << round;
        EXPECT_EQ(log.closed, 1) << "round " << round;
        joiner.Detach(&log);
    }
    EXPECT_EQ(FilesBelow(dir.Path()), filesBefore);
}

} // namespace
