#include "foundation/KSObserver.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/messages/GNGameMessages.h"
#include "network/messages/NetArchive.h"
#include "network/multiplayer/GNClient.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "network/multiplayer/GNServer.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// What a client tells its observers.
class ClientLog : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void* data) override {
        if (code == GNClient::kChatLine)
            chat.push_back(*static_cast<std::string*>(data));
        else if (code == GNClient::kRefused)
            refusals.push_back(*static_cast<std::string*>(data));
        else if (code == GNClient::kConnectionClosed)
            closed.push_back(*static_cast<uint8_t*>(data) != 0);
    }
    std::vector<std::string> chat;
    std::vector<std::string> refusals;
    std::vector<bool> closed;
};

// A host in set-up on the fixture battle: its server, its own client (key 0) and a joining client
// (key 1), all in this process.
class GNTwoPlayerSetupTest : public testing::Test {
protected:
    GNTwoPlayerSetupTest() {
        host.SetDocument(Win32GameDocument::Create(data.ScenarioFile(), {data.Path(), {}, {}}));
        host.Attach(&hostLog);
        joiner.Attach(&joinerLog);
    }
    ~GNTwoPlayerSetupTest() override {
        host.Detach(&hostLog);
        joiner.Detach(&joinerLog);
    }

    void Join(GNClient& client, const char* name) {
        client.SetPlayerName(name);
        client.ConnectLocal(&server);
        ASSERT_TRUE(loop.PumpUntil([&] { return client.GetUserKey() >= 0; }));
    }
    void JoinBoth() {
        Join(host, "Host");
        Join(joiner, "Joiner");
    }
    void ChooseTheBattle() {
        host.GetClientSetupManager()->SetPath(data.ScenarioFile());
        setup().ChooseScenario(*host.GetGameDocument(), data.ScenarioFile(), false);
        ASSERT_TRUE(loop.PumpUntil([&] { return EveryPlayerAcknowledged(); }));
    }
    bool EveryPlayerAcknowledged() {
        for (const GNServerUser* user : server.GetServerUsers())
            if (user->state == GNUser::kLoggedIn && user->scenarioSerial != setup().GetScenarioSerial())
                return false;
        return true;
    }
    bool CanStart() {
        std::vector<std::string> reasons;
        return setup().CanStartGame(reasons);
    }
    std::vector<std::string> Reasons() {
        std::vector<std::string> reasons;
        setup().CanStartGame(reasons);
        return reasons;
    }
    GNServerGameSetupManager& setup() { return server.GetServerSetupManager(); }
    int32_t CommandOf(GNClient& client, int32_t key) { return client.GetUsers().Find(key).settings.command; }
    int32_t TopCommandOfSide(size_t side) { return setup().CandidateCommands().at(side); }

    NetEventLoop loop;
    GameDataFolder data;
    ScopedCurrentDirectory folder{data.Path().string()};
    GNServer server;
    GNClient host;
    GNClient joiner;
    ClientLog hostLog;
    ClientLog joinerLog;
};

TEST_F(GNTwoPlayerSetupTest, PlayersAreAdmittedChatAndGetASideEach) {
    JoinBoth();
    EXPECT_EQ(host.GetUserKey(), 0);
    EXPECT_EQ(joiner.GetUserKey(), 1);
    ASSERT_TRUE(loop.PumpUntil([&] { return host.GetUsers().GetUsers().size() == 2; }));
    EXPECT_EQ(host.FindUser(1).settings.name, "Joiner");
    EXPECT_EQ(Reasons(), std::vector<std::string>{GNServerGameSetupManager::kNoScenarioReason});

    host.SendChat(GNChatMessage::kEveryUser, "hello");
    ASSERT_TRUE(loop.PumpUntil([&] { return joinerLog.chat.size() == 1 && hostLog.chat.size() == 1; }));
    EXPECT_EQ(joinerLog.chat[0], "Host : hello");
    EXPECT_EQ(hostLog.chat[0], "Host : hello");

    ChooseTheBattle();
    EXPECT_TRUE(CanStart()) << ::testing::PrintToString(Reasons());
    EXPECT_EQ(CommandOf(joiner, 0), TopCommandOfSide(0));
    EXPECT_EQ(CommandOf(joiner, 1), TopCommandOfSide(1));

    // The "-" button: the host steps to side B's top command and the joiner is moved to side A's.
    host.SendChangeCommand();
    ASSERT_TRUE(loop.PumpUntil([&] { return CommandOf(joiner, 0) == TopCommandOfSide(1); }));
    ASSERT_TRUE(loop.PumpUntil([&] { return CommandOf(joiner, 1) == TopCommandOfSide(0); }));
}

TEST_F(GNTwoPlayerSetupTest, ANewChoiceOutdatesAnOldAcknowledgement) {
    JoinBoth();
    ChooseTheBattle();
    ASSERT_TRUE(CanStart());
    const uint32_t first = setup().GetScenarioSerial();
    ChooseTheBattle();
    EXPECT_EQ(setup().GetScenarioSerial(), first + 1);
    CPtr<GNScenarioAckMessage> stale(new GNScenarioAckMessage);
    stale->serial = static_cast<int32_t>(first);
    stale->hasFile = 1;
    joiner.Send(stale.Get());
    ASSERT_TRUE(loop.PumpUntil([&] { return !CanStart(); }));
    EXPECT_EQ(Reasons(), std::vector<std::string>{"Joiner doesn't have this scenario."});
}

TEST_F(GNTwoPlayerSetupTest, AloneTheHostWaitsForAnOpponent) {
    Join(host, "Host");
    ChooseTheBattle();
    const std::vector<std::string> reasons = Reasons();
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(reasons.back(), GNServerGameSetupManager::kWaitingReason);
}

// Hellos the host refuses, each with its reason, after which the connection is closed.
TEST_F(GNTwoPlayerSetupTest, HellosAreRefusedWithTheirReasons) {
    const struct {
        uint32_t identity;
        uint32_t version;
        bool lockFirst;
        bool twoPlayersFirst;
        std::string reason;
    } cases[] = {
        {0x4B575138, GNClientHelloMessage::kVersion, false, false,
         GNServerGameSetupManager::kNotSameGameText},
        {GNClientHelloMessage::kGameIdentity, 0x01020028, false, false,
         "Your version of the game (1.2.40) is incompatible with the version running on the host (1.2.46)."},
        {GNClientHelloMessage::kGameIdentity, GNClientHelloMessage::kVersion, true, false,
         GNServerGameSetupManager::kLockedText},
        {GNClientHelloMessage::kGameIdentity, GNClientHelloMessage::kVersion, false, true,
         GNServerGameSetupManager::kTwoPlayersText},
    };
    Join(host, "Host");
    for (const auto& refused : cases) {
        setup().SetLock(refused.lockFirst);
        if (refused.twoPlayersFirst)
            Join(joiner, "Joiner");
        RecordingClient stranger;
        stranger.ConnectLocal(&server);
        CPtr<GNClientHelloMessage> hello(new GNClientHelloMessage);
        hello->identity = refused.identity;
        hello->version = refused.version;
        hello->lowestVersion = refused.version;
        stranger.Send(hello.Get());
        ASSERT_TRUE(loop.PumpUntil([&] { return stranger.disconnects == 1; })) << refused.reason;
        std::string reason;
        for (const auto& message : stranger.received)
            if (auto* rejected = dynamic_cast<GNClientRejectedMessage*>(message.Get()))
                reason = rejected->reason;
        EXPECT_EQ(reason, refused.reason);
    }
}

// A player may ask only for a side on offer and a staff support of 0 or 1: anything else is echoed
// back as it stood.
TEST_F(GNTwoPlayerSetupTest, AnUpdateOutsideTheOffersIsEchoedUnchanged) {
    JoinBoth();
    ChooseTheBattle();
    const int32_t command = CommandOf(joiner, 1);
    for (const auto& [asked, staff] : {std::pair{command, 5}, std::pair{command + 9999, 0}}) {
        joiner.SendUpdatePlayer(asked, staff, 2);
        loop.PumpFor(30);
        const GNServerUser* user = server.GetServerUsers().at(1);
        EXPECT_EQ(user->settings.command, command);
        EXPECT_EQ(user->settings.staffSupport, 0);
        EXPECT_EQ(CommandOf(joiner, 1), command);
        EXPECT_EQ(joiner.FindUser(1).settings.staffSupport, 0);
    }
    joiner.SendUpdatePlayer(command, 1, 2);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.GetServerUsers().at(1)->settings.staffSupport == 1; }));
}

// A connection whose hello never came is no player: choosing a scenario does not log it in, it does
// not hold up the start, and starting the game lets it go; each player then holds exactly the four
// first permissions.
TEST_F(GNTwoPlayerSetupTest, TheStartDropsSilentConnectionsAndHandsOutFourPermissions) {
    JoinBoth();
    RecordingClient silent;
    silent.ConnectLocal(&server);
    loop.PumpFor(20);
    ChooseTheBattle();
    EXPECT_EQ(server.GetServerUsers().at(2)->state, GNUser::kConnected);
    EXPECT_EQ(Reasons(), std::vector<std::string>{});
    server.StartGame();
    ASSERT_TRUE(loop.PumpUntil([&] { return silent.disconnects == 1; }));
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted() && joiner.IsGameStarted(); }));
    EXPECT_EQ(server.GetTally().GetAllowed().GetMinutes() - server.GetTally().GetFirstOpen().GetMinutes(), 3);
    for (GNClient* client : {&host, &joiner}) {
        ASSERT_TRUE(loop.PumpUntil([&] { return client->IsStepPending(); }));
        loop.PumpFor(20);
        int32_t steps = 0;
        for (std::vector<CPtr<GNMessage>> actions; client->IsStepPending(); ++steps)
            client->StartingNextMinute(actions);
        EXPECT_EQ(steps, 4);
    }
}

// Once the game runs, a machine speaks only for its own player: a speed request is relayed under
// the sender's key, and an action naming the other machine's player is dropped and its sender let go.
TEST_F(GNTwoPlayerSetupTest, APlayerActsOnlyForHimself) {
    JoinBoth();
    ChooseTheBattle();
    joiner.SendUpdatePlayer(CommandOf(joiner, 1), 1, 2);
    host.SendUpdatePlayer(CommandOf(host, 0), 1, 2);
    loop.PumpFor(30);
    setup().SetLock(true);
    setup().RequestStart();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted() && joiner.IsGameStarted(); }));
    const auto playerOf = [](GNClient& client, int32_t command) {
        auto* scenCommand = dynamic_cast<ScenCommand*>(
            client.GetGameDocument()->GetScenarioDatabase().LoadByID(ScenCommand::kClassID, command));
        return dynamic_cast<ScenHumanPlayer*>(scenCommand->GetPlayer());
    };
    const int32_t joinersCommand = CommandOf(joiner, 1);
    const int32_t hostsCommand = CommandOf(joiner, 0);
    const auto sendStaffAction = [&](ScenHumanPlayer* player) {
        CPtr<GNChangeStaffSupportAction> action(new GNChangeStaffSupportAction(0));
        action->SetPlayer(player);
        // As read on the host from the joining machine's bytes: the player is looked up in the host's game.
        joiner.Send(CopyMessageThroughMemory(*action).Get());
    };
    sendStaffAction(playerOf(joiner, joinersCommand));
    loop.PumpFor(50);
    EXPECT_TRUE(joinerLog.closed.empty()) << "an action for his own player is relayed";
    // A speed request that names the host is taken as the joining player's own.
    CPtr<GNChangeGameSpeedMessage> speed(new GNChangeGameSpeedMessage);
    speed->sender = 0;
    speed->speed = 3;
    joiner.Send(speed.Get());
    loop.PumpFor(50);
    EXPECT_EQ(host.GetGameDocument()->GetGameSpeed(), 0);
    sendStaffAction(playerOf(joiner, hostsCommand));
    ASSERT_TRUE(loop.PumpUntil([&] { return !joinerLog.closed.empty(); }));
    EXPECT_FALSE(joinerLog.closed[0]) << "let go by the host";
}

// A joining machine that asks for a speed the moment its game starts: the request reaches the
// host while the host's own client is still being started.
class SpeedOnStart : public KSObserver {
public:
    explicit SpeedOnStart(GNClient& client) : m_client(client) {}
    void ReceiveNotification(int32_t code, void*) override {
        if (code != GNClient::kGameStarted)
            return;
        CPtr<GNChangeGameSpeedMessage> speed(new GNChangeGameSpeedMessage);
        speed->sender = m_client.GetUserKey();
        speed->speed = 3;
        m_client.Send(speed.Get());
    }

private:
    GNClient& m_client;
};

// Messages of a joining machine that cross the start on their way to the host: a speed request sent
// as its game starts, and set-up requests sent just before. Neither machine is let go, and neither is
// sent a set-up answer its client no longer takes.
TEST_F(GNTwoPlayerSetupTest, MessagesThatCrossTheStartKeepBothMachinesInTheGame) {
    JoinBoth();
    ChooseTheBattle();
    SpeedOnStart speedOnStart(joiner);
    joiner.Attach(&speedOnStart);
    setup().RequestStart();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.IsGameStarted() && joiner.IsGameStarted(); }));
    joiner.Detach(&speedOnStart);
    CPtr<GNScenarioAckMessage> ack(new GNScenarioAckMessage);
    ack->serial = static_cast<int32_t>(setup().GetScenarioSerial());
    ack->hasFile = 1;
    const std::vector<std::pair<const char*, std::function<void()>>> lateRequests = {
        {"a scenario acknowledgement", [&] { joiner.Send(ack.Get()); }},
        {"a player update", [&] { joiner.SendUpdatePlayer(CommandOf(joiner, 1), 1, 2); }},
        {"a change of command", [&] { joiner.SendChangeCommand(); }},
    };
    for (const auto& [what, send] : lateRequests) {
        SCOPED_TRACE(what);
        send();
        loop.PumpFor(50);
        EXPECT_TRUE(joinerLog.closed.empty());
        EXPECT_TRUE(hostLog.closed.empty());
        EXPECT_EQ(server.CountLoggedInUsers(), 2);
    }
}

// What a host sends that does not fit the scenario it described, or that no state allows, ends
// the connection instead of reaching the game.
TEST(GNClientTest, AHostsInvalidDataEndsTheConnection) {
    const auto detailsWithWeather = [](int32_t weather) {
        CPtr<GNScenarioDetailsMessage> details(new GNScenarioDetailsMessage);
        details->details.sides.resize(1);
        details->details.sides[0].schedules = {"Standard"};
        details->options.sides.resize(1);
        details->options.weather = weather;
        return CPtr<NetMessage>(details.Get());
    };
    CPtr<GNUserUpdateMessage> badState(new GNUserUpdateMessage);
    badState->state = 3;
    CPtr<GNUpdatePlayerMessage> unlistedCommand(new GNUpdatePlayerMessage);
    unlistedCommand->command = 77;
    const struct {
        const char* name;
        std::vector<CPtr<NetMessage>> messages;
    } cases[] = {
        {"a user state of 3", {badState.Get()}},
        {"weather 4", {detailsWithWeather(4)}},
        {"an unlisted command", {detailsWithWeather(1), unlistedCommand.Get()}},
    };
    NetEventLoop loop;
    for (const auto& bad : cases) {
        RecordingServer hostServer;
        GNClient client;
        ClientLog log;
        client.Attach(&log);
        client.ConnectLocal(&hostServer);
        ASSERT_TRUE(loop.PumpUntil([&] { return !hostServer.GetConnections().empty(); }));
        for (const auto& message : bad.messages)
            hostServer.SendTo(hostServer.GetConnections().front(), message.Get());
        EXPECT_TRUE(loop.PumpUntil([&] { return !log.closed.empty(); })) << bad.name;
        client.Detach(&log);
    }
}

} // namespace
