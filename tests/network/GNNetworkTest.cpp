/*
 * Checks the single-player network: its life as the current network, its queue of inbound actions
 * and what those actions do to a scenario. SendAction serialises an action and queues a copy read
 * back from the bytes; the game changes only when a test pops that copy and executes it on the
 * scenario database. Tests that need a player add him to the fixture's database before the
 * document is opened, then bind him as the local player, so that SetLocalPlayer has someone to
 * give the action.
 */
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "network/messages/NetClass.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/network/NetTestMessages.h"

#include <gtest/gtest.h>

namespace {

// Remembers the order in which its actions ran.
class MarkAction : public GNAction {
public:
    // The log is kept by reference, so it must outlive the action, even one still waiting in a
    // queue.
    explicit MarkAction(int32_t mark, std::vector<int32_t>& log) : m_mark(mark), m_log(log) {}
    const NetClass& GetClass() const override {
        // Static, so that the returned reference stays valid and all marks share one descriptor.
        static const NetClassImp<MarkAction> descriptor("MarkAction", 999, GNAction::kClassID);
        return descriptor;
    }
    void Execute() override { m_log.push_back(m_mark); }

private:
    int32_t m_mark;
    std::vector<int32_t>& m_log;
};

TEST(GNNetworkTest, CurrentOnlyWhileTheNetworkLives) {
    EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
    {
        auto network = GNSinglePlayerNetwork::Create();
        EXPECT_EQ(GNNetwork::GetCurrent(), network.get());
        EXPECT_EQ(network->GetSlotCount(), 1);
        // The 5 already in the list shows that keys are appended, not replaced; the lone player
        // adds key 0.
        std::vector<int32_t> keys{5};
        network->GetPlayerKeys(keys);
        EXPECT_EQ(keys, (std::vector<int32_t>{5, 0}));
        EXPECT_EQ(network->IsMultiPlayer(), 0);
        EXPECT_TRUE(network->IsReadyForNextMinute());
    }
    EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
}

TEST(GNNetworkTest, ActionsComeOutInTheOrderTheyWentIn) {
    auto network = GNSinglePlayerNetwork::Create();
    std::vector<int32_t> log;
    for (int32_t mark : {3, 1, 2}) {
        // This queues the object itself and hands it over to the network, with no copy through an
        // archive as SendAction makes.
        network->QueueInboundAction(new MarkAction(mark, log));
    }
    // An empty queue gives a null pointer, which ends the loop.
    while (CPtr<GNMessage> action = network->PopInboundAction()) {
        dynamic_cast<GNAction&>(*action).Execute();
    }
    EXPECT_EQ(log, (std::vector<int32_t>{3, 1, 2}));
    network->QueueInboundAction(new MarkAction(4, log));
    network->ClearInboundActions();
    EXPECT_EQ(network->PopInboundAction(), nullptr);
}

TEST(GNNetworkTest, ASentActionIsQueuedAsACopyReadFromItsSerialisedForm) {
    GameDataFolder folder([](CKepDatabase& database) { database.Add(new ScenHumanPlayer); });
    auto network = GNSinglePlayerNetwork::Create();
    network->SetDocument(Win32GameDocument::CreateForKind(folder.ScenarioFile(), 1, {folder.Path(), {}, {}}));
    ScenHumanPlayer* player = nullptr;
    // The object id the database gave the player is not known here, so he is looked for by class.
    for (CKepDatabaseIterator entry(network->GetDocument()->GetScenarioDatabase(), false); !entry.AtEnd();
         entry.Next()) {
        if (entry.GetClassID() == ScenHumanPlayer::kClassID) {
            player = dynamic_cast<ScenHumanPlayer*>(network->GetDocument()->GetScenarioDatabase().LoadByID(
                entry.GetClassID(), entry.GetObjectID()));
        }
    }
    ASSERT_NE(player, nullptr);
    network->GetDocument()->BindLocalPlayer(player);

    // A send-orders action's frame: id 104, the magic, then the human player's class and object id.
    GNSendOrdersAction orders;
    // Takes the player bound just above, so the binding has to come first.
    orders.SetLocalPlayer();
    const std::vector<uint8_t> frame = FrameOf(orders);
    const int32_t id = player->GetObjectID();
    // Each field is four bytes, low byte first: 0x68 0 0 0 is 104 and 0x4D 0 0 0 is class id 77.
    // An object id of 258 would read 2 1 0 0.
    const std::vector<uint8_t> start = {0x68,
                                        0,
                                        0,
                                        0,
                                        0xFF,
                                        0xCA,
                                        0xED,
                                        0xFE,
                                        0x4D,
                                        0,
                                        0,
                                        0,
                                        static_cast<uint8_t>(id),
                                        static_cast<uint8_t>(id >> 8),
                                        static_cast<uint8_t>(id >> 16),
                                        static_cast<uint8_t>(id >> 24)};
    // Stops the test before the next line could read past the end of a short frame.
    ASSERT_GE(frame.size(), start.size());
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 16), start);

    GNRequestStrikeAction strike({1200, 3400});
    strike.SetLocalPlayer();
    network->SendAction(strike);
    GNChangeStaffSupportAction staff(0);
    staff.SetLocalPlayer();
    network->SendAction(staff);

    CPtr<GNMessage> first = network->PopInboundAction();
    ASSERT_NE(first, nullptr);
    // The sent action lives on this function's stack; a different address shows that the queue
    // holds an object of its own.
    EXPECT_NE(first.Get(), &strike);
    auto* copy = dynamic_cast<GNRequestStrikeAction*>(first.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPoint(), KSPoint<int32_t>(1200, 3400));
    // Carried out, the copy asks for the strike as the player.
    CKepDatabase& database = network->GetDocument()->GetScenarioDatabase();
    const int32_t requests = database.GetObjectCount(ScenStrikeRequest::kClassID);
    // The frame names the player only by class and object id, so the copy needs a database to find
    // him in. That is why GetPlayer is checked after this call.
    copy->ExecuteIn(database);
    EXPECT_EQ(copy->GetPlayer(), player);
    EXPECT_EQ(database.GetObjectCount(ScenStrikeRequest::kClassID), requests + 1);

    CPtr<GNMessage> second = network->PopInboundAction();
    ASSERT_NE(dynamic_cast<GNAction*>(second.Get()), nullptr);
    // Still 1 after sending: the change to 0 comes with ExecuteIn, not with SendAction.
    EXPECT_EQ(player->GetStaffSupport(), 1);
    dynamic_cast<GNAction&>(*second).ExecuteIn(database);
    EXPECT_EQ(player->GetStaffSupport(), 0);
}

// Notes, when it goes, whether the current network still held its document.
class DocumentWatchingAction : public MarkAction {
public:
    DocumentWatchingAction(std::vector<int32_t>& log, bool& documentWasThere)
        : MarkAction(0, log), m_documentWasThere(documentWasThere) {}
    // Runs at the moment the queue lets the action go, so it records whether the network and its
    // document were still there then.
    ~DocumentWatchingAction() override {
        m_documentWasThere = GNNetwork::GetCurrent() && GNNetwork::GetCurrent()->GetDocument();
    }

private:
    bool& m_documentWasThere;
};

// An action still queued when the game is left holds objects of the game's database (its player):
// it goes before the document does.
TEST(GNNetworkTest, LeavingAGameFreesTheActionsStillQueuedBeforeTheDocument) {
    GameDataFolder folder([](CKepDatabase& database) { database.Add(new ScenHumanPlayer); });
    auto network = GNSinglePlayerNetwork::Create();
    network->SetDocument(Win32GameDocument::CreateForKind(folder.ScenarioFile(), 1, {folder.Path(), {}, {}}));
    std::vector<int32_t> log;
    // Starts false, so the test also fails if Shutdown never frees the action.
    bool documentWasThere = false;
    network->QueueInboundAction(new DocumentWatchingAction(log, documentWasThere));
    // Log and flag are declared after the network and would be destroyed before it. Shutdown frees
    // the action while both still exist.
    network->Shutdown();
    EXPECT_TRUE(documentWasThere);
    EXPECT_EQ(network->GetDocument(), nullptr);
    EXPECT_EQ(network->PopInboundAction(), nullptr);
}

// Neither a preferences change nor an acceptance without an offer changes the game.
TEST(GNNetworkTest, ActionsThatHaveNothingToDoChangeNothing) {
    GameDataFolder folder([](CKepDatabase& database) {
        auto* root = dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
        auto* player = new ScenHumanPlayer;
        database.Add(player);
        // Links the player to the first command, which is how the test finds him again once the
        // file has been loaded.
        player->SetCommand(root->GetCommands()[0].Get());
    });
    auto network = GNSinglePlayerNetwork::Create();
    network->SetDocument(Win32GameDocument::CreateForKind(folder.ScenarioFile(), 1, {folder.Path(), {}, {}}));
    ScenScenario& scenario = *network->GetDocument()->GetScenario();
    auto* player = dynamic_cast<ScenHumanPlayer*>(scenario.GetCommands()[0]->GetPlayer());
    ASSERT_NE(player, nullptr);
    network->GetDocument()->BindLocalPlayer(player);

    GNChangePreferencesAction preferences;
    preferences.SetLocalPlayer();
    // Command id, magic, player class and player object id at four bytes each make 16, so a
    // preferences change carries no data of its own.
    EXPECT_EQ(FrameOf(preferences).size(), 16u);
    GNAcceptSurrenderAction accept;
    accept.SetLocalPlayer();
    network->SendAction(preferences);
    network->SendAction(accept);
    // Read after sending and before the queue is emptied, so the comparison below covers just the
    // execution of the two actions.
    const int32_t changes = player->GetChangeCounter();
    while (CPtr<GNMessage> action = network->PopInboundAction()) {
        ASSERT_NE(dynamic_cast<GNPlayerAction*>(action.Get()), nullptr);
        dynamic_cast<GNAction&>(*action).ExecuteIn(network->GetDocument()->GetScenarioDatabase());
        EXPECT_EQ(dynamic_cast<GNPlayerAction&>(*action).GetPlayer(), player);
    }
    EXPECT_EQ(player->GetChangeCounter(), changes);
    // The acceptance came without an offer, so no side may have left surrender state 0 and the
    // scenario must still be running.
    for (const auto& side : scenario.GetSides())
        EXPECT_EQ(side->GetSurrenderState(), 0);
    EXPECT_FALSE(scenario.IsEnded());
}

} // namespace
