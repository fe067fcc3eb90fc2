/*
 * Runs the host's and the joiner's networks in one process over loopback TCP/IP, from the
 * configuration prompts to the choice of a game file. Canned answers stand in for the dialogs and
 * alerts are captured, so a test reads failures from the list of alert texts. Prompts and port
 * belong to the class, not to one network, so the fixture sets the prompts before each test and
 * restores both afterwards. Whatever needs the other side to answer is awaited by pumping the
 * event loop.
 */
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSlaveNetwork.h"

#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/framework/CSocket.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The configuration dialogs answered as a player would, and the set-up dialog left at once.
class AnsweringPrompts : public GNMultiPlayerPrompts {
public:
    // The name is filled in even when the answer is false; the return value alone tells a
    // cancelled dialog from a confirmed one.
    bool AskHostSettings(std::string& playerName) override {
        playerName = "Host";
        return answer;
    }
    bool AskJoinSettings(std::string& playerName, std::string& hostAddress) override {
        playerName = "Joiner";
        hostAddress = address;
        return answer;
    }
    bool RunGameSetup(GNMultiPlayerNetwork&) override { return false; }

    bool answer = true;
    std::string address = "127.0.0.1";
};

class GNMultiPlayerNetworkTest : public testing::Test {
protected:
    GNMultiPlayerNetworkTest() {
        AfxSocketInit();
        GNMultiPlayerNetwork::SetPrompts(&prompts);
    }
    // The class holds a bare pointer to a member of this fixture, so it is cleared here while the
    // member still exists. A port left over from one test would otherwise be used by the next.
    ~GNMultiPlayerNetworkTest() override {
        GNMultiPlayerNetwork::SetPrompts(nullptr);
        GNMultiPlayerNetwork::SetPort(GNMultiPlayerNetwork::kDefaultPort);
    }

    NetEventLoop loop;
    AnsweringPrompts prompts;
    AlertCapture alerts{KSAlertImp::kAlert};
};

TEST_F(GNMultiPlayerNetworkTest, FailuresToListenOrConnectAreShownWithTheSocketsText) {
    // The port is taken by another listener, and a socket that does not listen holds a second one.
    RecordingServer other;
    auto* listener = new Win32TCPIPListener;
    // Port 0 lets the system pick a free port, so the real number is read back only after
    // AddListener.
    listener->SetPort(0);
    other.AddListener(listener);
    GNMultiPlayerNetwork::SetPort(listener->GetListeningPort());
    {
        GNMasterNetwork host;
        EXPECT_FALSE(host.PrepareGame());
    }
    // Keeping this socket open without listening reserves its port: no other program can start to
    // listen there, so the connection is refused.
    CSocket bound;
    ASSERT_TRUE(bound.Create());
    CString address;
    UINT silentPort = 0;
    ASSERT_TRUE(bound.GetSockName(address, silentPort));
    prompts.address = "127.0.0.1:" + std::to_string(silentPort);
    {
        GNSlaveNetwork joiner;
        EXPECT_FALSE(joiner.PrepareGame());
        joiner.SendAction(GNChangeStaffSupportAction(1));
        EXPECT_FALSE(joiner.IsConnected()) << "an action without a connection is dropped";
    }
    // The texts come in the order of the attempts, and the dropped action adds none of its own.
    EXPECT_EQ(alerts.texts,
              (std::vector<std::string>{"Could not start server: TCP/IP Error: Address already in use.",
                                        "Connection failed: TCP/IP Error: Connection refused."}));
}

TEST_F(GNMultiPlayerNetworkTest, ACancelledConfigurationStartsNothingAndSaysNothing) {
    // Holds only if earlier tests put the port back, as the fixture's destructor does.
    EXPECT_EQ(GNMultiPlayerNetwork::GetPort(), 1944);
    prompts.answer = false;
    GNMasterNetwork host;
    GNSlaveNetwork joiner;
    EXPECT_FALSE(host.PrepareGame());
    EXPECT_FALSE(joiner.PrepareGame());
    EXPECT_TRUE(host.GNServer::GetListeners().empty());
    EXPECT_TRUE(alerts.texts.empty());
}

// The host lists its own key and the joining machine's once both are logged in; joining by the
// address and port the host listens on.
TEST_F(GNMultiPlayerNetworkTest, TheHostListsBothPlayersKeys) {
    GNMultiPlayerNetwork::SetPort(0);
    GNMasterNetwork host;
    std::string error;
    ASSERT_TRUE(host.StartHosting("Host", error)) << error;
    GNSlaveNetwork joiner;
    ASSERT_TRUE(joiner.ConnectToHost("Joiner", "127.0.0.1:" + std::to_string(host.GetListeningPort()), error))
        << error;
    // The master network is both a server and a client; the qualified call reads the user list as
    // its own client knows it. Key 1 reaches the joiner only through the loop, so both conditions
    // are awaited.
    ASSERT_TRUE(loop.PumpUntil(
        [&] { return host.GNClient::GetUsers().GetUsers().size() == 2 && joiner.GetLocalPlayerKey() >= 0; }));
    std::vector<int32_t> keys;
    host.GetPlayerKeys(keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(joiner.GetLocalPlayerKey(), 1);
    EXPECT_TRUE(joiner.IsJoining());
    EXPECT_FALSE(host.IsJoining());
    // The joiner learns of this only while the loop runs. Key 7 belongs to no user and throws
    // instead of being ignored.
    host.DisconnectUser(1);
    EXPECT_TRUE(loop.PumpUntil([&] { return !joiner.IsConnected(); }));
    EXPECT_THROW(host.DisconnectUser(7), GNServer::NoSuchUserException);
}

// Each choice replaces the host's document and is announced with a new serial; a file that cannot
// be opened is told and the previous game kept.
TEST_F(GNMultiPlayerNetworkTest, TheHostChoosesTheGameFile) {
    GameDataFolder data;
    const ScopedCurrentDirectory folder(data.Path().string());
    GNMasterNetwork host;
    host.ChooseGame(data.ScenarioFile(), false);
    Win32GameDocument* first = host.GetDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ScenarioDocument::GetCurrent(), first);
    // The same file again still counts as a new choice, so the serial reaches 2. The pointer in
    // first is not used after this, since its document has been replaced.
    host.ChooseGame(data.ScenarioFile(), false);
    ASSERT_NE(host.GetDocument(), nullptr);
    EXPECT_EQ(ScenarioDocument::GetCurrent(), host.GetDocument());
    EXPECT_EQ(host.GetServerSetupManager().GetScenarioSerial(), 2u);
    Win32GameDocument* second = host.GetDocument();
    // A failed choice leaves the document, the current document and the file name as they were,
    // and raises one alert.
    host.ChooseGame("Scenarios/Missing.crs", false);
    EXPECT_EQ(host.GetDocument(), second);
    EXPECT_EQ(ScenarioDocument::GetCurrent(), second);
    EXPECT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(host.GetGameFileName(), data.ScenarioFile());
}

} // namespace
