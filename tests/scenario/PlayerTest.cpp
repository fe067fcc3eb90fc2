#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "tests/fixtures/FixtureGamePlan.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SidesFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr int32_t kVersion = 48;

// The Axis top force under a human player who has just been set up, with staff support.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        top = fixture.GiveCommand(fixture.Axis(), 500);
        fixture.Axis().SetTopForce(top);
        command = fixture.Add<ScenCommand>();
        command->SetSide(&fixture.Axis());
        top->SetCommand(command);
        player = fixture.Add<ScenHumanPlayer>();
        player->ApplyNetworkSetup("Varga", "North");
        player->SetCommand(command);
    }

    CKepDatabase& Database() { return fixture.GetScenarioDatabase(); }

    SidesFixture fixture;
    ScenRealForce* top = nullptr;
    ScenCommand* command = nullptr;
    ScenHumanPlayer* player = nullptr;
};
} // namespace

TEST_F(PlayerTest, SetUpGivesThePlayerAPlanOfHisOwn) {
    EXPECT_EQ(player->GetName(), "Varga");
    EXPECT_EQ(player->GetSecondText(), "North");
    ScenPlayerPlan* plan = player->GetPlayerPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetPlayer(), player);
    ASSERT_NE(plan->GetForceGroup(), nullptr);
    EXPECT_EQ(plan->GetForceGroup()->GetSubject(), nullptr);
    EXPECT_EQ(player->GetSkillLevel(), 2);
    EXPECT_EQ(player->GetStaffSupport(), 1);
    EXPECT_EQ(player->GetPreferenceA(), 3);
    EXPECT_EQ(player->GetPreferenceB(), 3);
    EXPECT_EQ(player->GetPreferenceC(), 2);
}

// The base part (name, command), the second text, the skill level as a byte, the reports, the strike
// requests, the staff support as a byte and the plan.
TEST_F(PlayerTest, StoredFormsKeepEveryMemberInOrder) {
    player->SetSkillLevel(4);
    PostReport(player, top, kReportRouting, 0, {10, 20}, "Sir, routed.");
    const ScenReport* report = player->GetReports()[0].Get();
    ScenPlayerPlan* plan = player->GetPlayerPlan();
    VersionedArchive expected(kVersion, &Database());
    expected.Text("Varga")
        .Reference(ScenCommand::kClassID, command->GetObjectID())
        .Text("North")
        .Byte(4)
        .Long(1)
        .Reference(ScenReport::kClassID, report->GetObjectID())
        .Long(0)
        .Byte(1)
        .Reference(ScenPlayerPlan::kClassID, plan->GetObjectID());
    const std::string bytes = StoreAtVersion(*player, kVersion, &Database());
    EXPECT_EQ(bytes, expected.GetBytes());
    ScenHumanPlayer loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, kVersion, &Database()));
    EXPECT_EQ(loaded.GetCommand(), command);
    EXPECT_EQ(loaded.GetSkillLevel(), 4);
    EXPECT_EQ(loaded.GetReports().size(), 1U);
    EXPECT_EQ(loaded.GetPlayerPlan(), plan);

    ScenComputerPlayer* computer = fixture.Add<ScenComputerPlayer>();
    computer->SetName("Staff");
    VersionedArchive computerBytes(kVersion, &Database());
    computerBytes.Text("Staff").NoReference();
    EXPECT_EQ(StoreAtVersion(*computer, kVersion, &Database()), computerBytes.GetBytes());

    VersionedArchive reportBytes(kVersion, &Database());
    reportBytes.Reference(ScenHumanPlayer::kClassID, player->GetObjectID())
        .Reference(ScenRealForce::kClassID, top->GetObjectID())
        .Long(ScenarioFixture::AtMinute(0).GetMinutes())
        .Byte(0)
        .Point(10, 20)
        .Byte(kReportRouting)
        .Text("Sir, routed.");
    EXPECT_EQ(StoreAtVersion(const_cast<ScenReport&>(*report), kVersion, &Database()),
              reportBytes.GetBytes());
}

// A staff-support byte other than 0 or 1 is kept as it was: it hands nothing over either way.
TEST_F(PlayerTest, AStaffSupportOutsideZeroAndOneIsKept) {
    VersionedArchive bytes(kVersion, &Database());
    bytes.Text("").NoReference().Text("").Byte(2).Long(0).Long(0).Byte(7).NoReference();
    ScenHumanPlayer loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes.GetBytes(), kVersion, &Database()));
    EXPECT_EQ(loaded.GetStaffSupport(), 7);
    EXPECT_EQ(loaded.GetPlayerPlan(), nullptr);
    EXPECT_EQ(StoreAtVersion(loaded, kVersion, &Database()), bytes.GetBytes());
}

// The thirteenth report deletes the oldest from the database; the observers hear of the new one
// once the pruning is done.
TEST_F(PlayerTest, ThePlayerKeepsTheTwelveNewestReports) {
    for (int32_t number = 1; number <= 12; ++number)
        PostReport(player, nullptr, kReportForceLost, 0, {-1, -1}, "Report " + std::to_string(number));
    const int32_t oldestID = player->GetReports().front()->GetObjectID();
    struct Listener : KSObserver {
        ScenHumanPlayer* player = nullptr;
        size_t keptWhenTold = 0;
        std::string told;
        void ReceiveNotification(int32_t code, void* data) override {
            if (code != ScenHumanPlayer::kReportAdded)
                return;
            keptWhenTold = player->GetReports().size();
            told = static_cast<ScenReport*>(data)->GetText();
        }
    } listener;
    listener.player = player;
    player->Attach(&listener);
    PostReport(player, nullptr, kReportForceLost, 0, {-1, -1}, "Report 13");
    EXPECT_EQ(listener.keptWhenTold, 12U);
    EXPECT_EQ(listener.told, "Report 13");
    ASSERT_EQ(player->GetReports().size(), 12U);
    EXPECT_EQ(player->GetReports().front()->GetText(), "Report 2");
    EXPECT_EQ(player->GetReports().back()->GetText(), "Report 13");
    EXPECT_EQ(Database().GetObjectCount(ScenReport::kClassID), 12);
    EXPECT_EQ(Database().LoadByID(ScenReport::kClassID, oldestID), nullptr);
}

// Before the game runs a change is only stored; the same value again counts nothing and tells
// nobody; the local player's observers hear of each change.
TEST_F(PlayerTest, StaffSupportChangesBeforeTheGameOnlyStoreTheValue) {
    FixtureGamePlan orders;
    orders.Add(1, top, {2000, 2000}, ScenarioFixture::AtMinute(600));
    player->GetPlayerPlan()->ApplyGamePlan(orders);
    LocalPlayerDocument document(player);
    NotificationLog log(*player);
    int32_t counter = player->GetChangeCounter();
    player->SetStaffSupport(1);
    EXPECT_EQ(player->GetChangeCounter(), counter);
    EXPECT_TRUE(log.Codes().empty());
    player->SetStaffSupport(0);
    player->SetStaffSupport(1);
    EXPECT_EQ(player->GetChangeCounter(), counter + 2);
    EXPECT_EQ(log.Codes(), (std::vector<int32_t>{ScenHumanPlayer::kStaffSupportChanged,
                                                 ScenHumanPlayer::kStaffSupportChanged}));
    EXPECT_EQ(player->GetPlayerPlan()->GetPlayerTasks().size(), 1U);
    EXPECT_TRUE(top->GetPendingEvents().empty());
}

// While the game runs, giving up the staff issues the player's orders; taking it back drops the
// player's tasks and hands his forces back.
TEST_F(PlayerTest, StaffSupportChangesWhileTheGameRunsHandTheForcesOver) {
    fixture.GetDocument().SetGameRunning(true);
    FixtureGamePlan orders;
    orders.Add(1, top, {2000, 2000}, ScenarioFixture::AtMinute(600));
    player->GetPlayerPlan()->ApplyGamePlan(orders);
    const ScenTask* own = player->GetPlayerPlan()->GetPlayerTasks().at(0).Get();
    player->SetStaffSupport(0);
    const size_t pending = top->GetPendingEvents().size();
    ASSERT_GT(pending, 0U);
    EXPECT_TRUE(top->ReportsToPlayer());

    const int32_t ownID = own->GetObjectID();
    player->SetStaffSupport(1);
    EXPECT_TRUE(player->GetPlayerPlan()->GetPlayerTasks().empty());
    EXPECT_TRUE(player->GetPlayerPlan()->GetOrderedForces().empty());
    EXPECT_FALSE(top->ReportsToPlayer());
    EXPECT_EQ(Database().LoadByID(ScenTask::kClassID, ownID), nullptr);

    // Any other value hands nothing over.
    player->SetStaffSupport(5);
    player->SetStaffSupport(0);
    EXPECT_EQ(top->GetPendingEvents().size(), pending);
}

// A strike request goes to the side at once, for the player's own air support, its target moved
// onto the map.
TEST_F(PlayerTest, AStrikeRequestIsHandedToTheSideAtOnce) {
    ScopedGridMap map(fixture.GetRoot(), {8000, 6000}, 300);
    const int32_t counter = player->GetChangeCounter();
    const int32_t requestID = fixture.Add<ScenReport>()->GetObjectID() + 1;
    player->AddStrikeRequest({9500, -40});
    EXPECT_TRUE(player->GetStrikeRequests().empty());
    // No flight is at hand: the side calls the strike off and tells the player, one change more.
    EXPECT_EQ(player->GetChangeCounter(), counter + 3);
    ASSERT_EQ(Database().GetObjectCount(ScenStrikeRequest::kClassID), 1);
    const auto* request =
        dynamic_cast<ScenStrikeRequest*>(Database().LoadByID(ScenStrikeRequest::kClassID, requestID));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetSide(), &fixture.Axis());
    EXPECT_EQ(request->GetTargetPoint(), KSPoint<int32_t>(7999, 0));
    EXPECT_EQ(request->GetStrikeKind(), ScenStrikeRequest::kCloseAirSupport);
    EXPECT_EQ(request->GetCount(), 1);
    EXPECT_FALSE(request->GetStaffFlag());
    EXPECT_EQ(request->GetTime(), ScenarioFixture::AtMinute(0) + fixture.Axis().GetStrikeDelay());
}

TEST_F(PlayerTest, DeletingAPlayerDeletesItsPlanAndFreesItsCommand) {
    const int32_t planID = player->GetPlayerPlan()->GetObjectID();
    player->Delete();
    EXPECT_EQ(command->GetPlayer(), nullptr);
    EXPECT_EQ(Database().LoadByID(ScenPlayerPlan::kClassID, planID), nullptr);
    EXPECT_FALSE(fixture.Add<ScenHumanPlayer>()->IsComputer());
    EXPECT_TRUE(fixture.Add<ScenComputerPlayer>()->IsComputer());
}

// A player whose command and plan no longer load counts them as absent: staff-support changes
// hand nothing over, a strike request goes to no side, and a report is still kept.
TEST_F(PlayerTest, ReferencesThatDoNotLoadCountAsAbsent) {
    fixture.GetDocument().SetGameRunning(true);
    player->GetPlayerPlan()->DeleteFromDatabase();
    command->DeleteFromDatabase();
    EXPECT_EQ(player->GetPlayerPlan(), nullptr);
    EXPECT_EQ(player->GetCommand(), nullptr);
    player->SetStaffSupport(0);
    player->SetStaffSupport(1);
    player->RebuildPlan();
    EXPECT_EQ(player->GetStaffSupport(), 1);
    player->AddStrikeRequest({500, 500});
    EXPECT_TRUE(player->GetStrikeRequests().empty());
    player->AddReport(fixture.Add<ScenReport>());
    EXPECT_EQ(player->GetReports().size(), 1U);
}
