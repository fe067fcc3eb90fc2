#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "tests/fixtures/FixtureGamePlan.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SidesFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

namespace {
// The Axis player commands a battalion HQ with two companies and gives his own orders; the
// Coalition has a company too.
class PlayerPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        hq = fixture.GiveCommand(fixture.Axis(), 50);
        fixture.Axis().SetTopForce(hq);
        auto* command = fixture.Add<ScenCommand>();
        command->SetSide(&fixture.Axis());
        player = fixture.Add<ScenHumanPlayer>();
        player->ApplyNetworkSetup("Varga", "");
        player->SetCommand(command);
        player->SetStaffSupport(0);
        plan = player->GetPlayerPlan();
        first = AddCompany({2000, 2000});
        second = AddCompany({2400, 2000});
        hq->SetCommand(command);
        auto* opPlan = fixture.Add<ScenOpPlan>();
        opPlan->SetForceGroup(fixture.AddWholeGroup(hq));
        hq->SetOpPlan(opPlan);
        enemy = fixture.AddSideForce(fixture.Coalition(), {6000, 2000});
        ScenTask* commandTask = fixture.Axis().GetTasks()[0].Get();
        commandTask->SetStartMinutes(ScenarioFixture::AtMinute(0));
        commandTask->SetEndMinutes(ScenarioFixture::AtMinute(2880));
        plan->SetStandingTasks(ScenPlayerPlan::kSideTasks, nullptr, 0, 0, nullptr);
    }

    ScenRealForce* AddCompany(const KSPoint<int32_t>& location) {
        ScenRealForce* company = fixture.AddForceUnder(hq, fixture.AddTemplate({}));
        company->SetSide(&fixture.Axis());
        company->SetLocation(location);
        fixture.Axis().AddForce(company);
        return company;
    }

    ScenTask* PlayerTask(size_t index) const { return plan->GetPlayerTasks().at(index).Get(); }

    static int32_t CountOrders(const ScenRealForce& force) {
        int32_t count = 0;
        for (const CKepIDPtr<ScenEvent>& event : force.GetPendingEvents()) {
            const auto* orders = dynamic_cast<const ScenReceiveOrdersEvent*>(event.Get());
            count += orders && orders->GetReceiver() == &force;
        }
        return count;
    }

    static const KSDateTime kEnd;

    SidesFixture fixture;
    ScenRealForce* hq = nullptr;
    ScenRealForce* first = nullptr;
    ScenRealForce* second = nullptr;
    ScenRealForce* enemy = nullptr;
    ScenHumanPlayer* player = nullptr;
    ScenPlayerPlan* plan = nullptr;
    FixtureGamePlan orders;
};

const KSDateTime PlayerPlanTest::kEnd = ScenarioFixture::AtMinute(600);
} // namespace

// The side's tasks become the standing tasks, and the forces of those running now the player's.
TEST_F(PlayerPlanTest, TheSidesTasksGiveThePlayerHisForces) {
    ASSERT_EQ(plan->GetStandingTasks().size(), 1U);
    EXPECT_EQ(plan->GetStandingTasks()[0].Get(), fixture.Axis().GetTasks()[0].Get());
    EXPECT_EQ(plan->GetHeadForce(), hq);
}

// A game task of an own force on the map becomes a player task of class 3 with the game task's id;
// one for an enemy force or a force off the map is passed over; a changed game task is copied and
// the group's strength noted.
TEST_F(PlayerPlanTest, GameTasksBecomePlayerTasksOnlyForOwnForcesOnTheMap) {
    orders.Add(11, first, {3000, 2500}, kEnd);
    orders.Add(12, enemy, {1000, 1000}, kEnd);
    orders.Add(13, second, {3000, 2600}, kEnd);
    second->SetMapStatus(kMapStatusReinforcement);
    plan->ApplyGamePlan(orders);
    ASSERT_EQ(plan->GetPlayerTasks().size(), 1U);
    ScenTask* task = PlayerTask(0);
    EXPECT_EQ(task->GetGameTaskId(), 11);
    EXPECT_EQ(task->GetTaskClass(), ScenTask::kClassPlayer);
    EXPECT_EQ(task->GetTaskType(), kTaskMove);
    EXPECT_EQ(task->GetSubjectForce(), first);
    EXPECT_EQ(task->GetLocation(), KSPoint<int32_t>(3000, 2500));
    EXPECT_EQ(task->GetStartStrength(), 100);
    EXPECT_EQ(plan->FindTaskByGameTaskId(11), task);
    EXPECT_EQ(plan->FindTaskByGameTaskId(12), nullptr);

    // Unchanged, the task is found again and not copied; once its id is gone, it is deleted.
    orders.tasks[0].modified = false;
    plan->ApplyGamePlan(orders);
    EXPECT_EQ(orders.tasks[0].copies, 1);
    EXPECT_EQ(PlayerTask(0), task);
    const int32_t taskID = task->GetObjectID();
    orders.ids = {12, 13};
    plan->ApplyGamePlan(orders);
    EXPECT_TRUE(plan->GetPlayerTasks().empty());
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenTask::kClassID, taskID), nullptr);
}

// Companies tasked on their own leave the HQ's op-plan group; once the HQ itself is tasked they
// stay in it.
TEST_F(PlayerPlanTest, DirectlyTaskedForcesLeaveTheHeadForcesPlanUnlessItIsTaskedToo) {
    ScenForceGroup* opGroup = hq->GetOpPlan()->GetForceGroup();
    orders.Add(21, first, {3000, 2500}, kEnd);
    plan->ApplyGamePlan(orders);
    EXPECT_FALSE(opGroup->Contains(first));
    EXPECT_TRUE(opGroup->Contains(second));

    fixture.AddWholeGroup(hq)->CopyTo(*opGroup);
    orders.Add(22, hq, {3000, 3000}, kEnd);
    plan->ApplyGamePlan(orders);
    EXPECT_TRUE(opGroup->Contains(first));
}

// One receive-orders event per tasked force; sending again without a change adds none while one is
// pending; a change of the order itself does.
TEST_F(PlayerPlanTest, OrdersAreNotSentTwiceUnlessTheFirstTaskChanged) {
    orders.Add(31, first, {3000, 2500}, kEnd);
    orders.Add(32, first, {3500, 2500}, kEnd);
    orders.Add(33, second, {3500, 2600}, kEnd).changeLevel = ScenTask::kChangeWayPoint;
    plan->ApplyGamePlan(orders);
    PlayerTask(0)->SetChangeState(ScenTask::kChangeWayPoint);
    plan->Update();
    EXPECT_EQ(CountOrders(*first), 1);
    EXPECT_EQ(CountOrders(*second), 1);
    EXPECT_TRUE(first->ReportsToPlayer());
    const auto* event = dynamic_cast<const ScenReceiveOrdersEvent*>(first->GetPendingEvents().back().Get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetPlayer(), player);
    EXPECT_EQ(event->GetIssuer(), hq);
    EXPECT_EQ(event->GetTaskVersions().size(), 2U);
    EXPECT_EQ(plan->GetOrderedForces().size(), 2U);

    plan->Update();
    EXPECT_EQ(CountOrders(*first), 1);
    PlayerTask(0)->SetChangeState(ScenTask::kChangeOrder);
    plan->Update();
    EXPECT_EQ(CountOrders(*first), 2);
    EXPECT_EQ(CountOrders(*second), 1);
}

// A force whose tasks are all Completed still gets its orders, carrying no task; one with no
// changed task gets none.
TEST_F(PlayerPlanTest, CompletedTasksAreNotCarried) {
    orders.Add(41, first, {3000, 2500}, kEnd);
    orders.Add(42, second, {3000, 2600}, kEnd).changeLevel = ScenTask::kChangeNone;
    plan->ApplyGamePlan(orders);
    PlayerTask(0)->SetStatus(kTaskCompleted);
    plan->Update();
    ASSERT_EQ(CountOrders(*first), 1);
    const auto* event = dynamic_cast<const ScenReceiveOrdersEvent*>(first->GetPendingEvents().back().Get());
    EXPECT_TRUE(event->GetTaskVersions().empty());
    EXPECT_EQ(CountOrders(*second), 0);
}

// A force that leaves the player's tasks goes back to its own plan, unless it is off the map.
TEST_F(PlayerPlanTest, ForcesNoLongerTaskedAreReleasedWhileOnTheMap) {
    orders.Add(51, first, {3000, 2500}, kEnd);
    orders.Add(52, second, {3000, 2600}, kEnd);
    plan->ApplyGamePlan(orders);
    plan->Update();
    orders.ids.clear();
    second->SetMapStatus(kMapStatusReinforcement);
    plan->ApplyGamePlan(orders);
    plan->Update();
    EXPECT_FALSE(first->ReportsToPlayer());
    EXPECT_TRUE(second->ReportsToPlayer());
    EXPECT_TRUE(plan->GetOrderedForces().empty());
}

// With staff support the standing tasks never issue the player's orders; with a value other than
// 0 or 1 nothing is ordered at all.
TEST_F(PlayerPlanTest, StandingTasksOrderThroughTheStaffOrThePlayer) {
    orders.Add(61, first, {3000, 2500}, kEnd);
    plan->ApplyGamePlan(orders);
    NotificationLog document(fixture.GetDocument().GetSubject());
    for (const int32_t support : {1, 7}) {
        player->SetStaffSupport(support);
        plan->SetStandingTasks(ScenPlayerPlan::kSideTasks, nullptr, 0, 0, nullptr);
        EXPECT_EQ(CountOrders(*first), 0) << support;
    }
    player->SetStaffSupport(0);
    plan->SetStandingTasks(ScenPlayerPlan::kSideTasks, nullptr, 0, 0, nullptr);
    EXPECT_EQ(CountOrders(*first), 1);
    EXPECT_EQ(document.Codes(), (std::vector<int32_t>(3, ScenPlayerPlan::kStandingTasksReplaced)));
}

// Only standing tasks running now count, both ends included; a head force that loses its place is
// released at the next issue.
TEST_F(PlayerPlanTest, RebuildingTakesTheStandingTasksRunningNow) {
    ScenTask* command = fixture.Axis().GetTasks()[0].Get();
    command->SetStartMinutes(ScenarioFixture::AtMinute(10));
    command->SetEndMinutes(ScenarioFixture::AtMinute(20));
    for (const auto& [minute, head] :
         std::vector<std::pair<int32_t, ScenRealForce*>>{{9, nullptr}, {10, hq}, {20, hq}, {21, nullptr}}) {
        fixture.SetNow(minute);
        plan->Rebuild();
        EXPECT_EQ(plan->GetHeadForce(), head) << minute;
    }
    ASSERT_FALSE(plan->GetOrderedForces().empty());
    EXPECT_EQ(plan->GetOrderedForces().back().Get(), hq);
}

// A player task, standing task or ordered force whose object is gone counts as absent: the plan
// goes on with the rest.
TEST_F(PlayerPlanTest, ReferencesThatDoNotLoadCountAsAbsent) {
    orders.Add(91, first, {3000, 2500}, kEnd);
    orders.Add(92, second, {3000, 2600}, kEnd);
    plan->ApplyGamePlan(orders);
    plan->Update();
    ASSERT_EQ(plan->GetOrderedForces().size(), 2U);
    PlayerTask(0)->DeleteFromDatabase();
    first->DeleteFromDatabase();
    EXPECT_EQ(plan->FindTaskByGameTaskId(91), nullptr);
    EXPECT_EQ(plan->FindTaskByGameTaskId(92), PlayerTask(1));
    plan->AssignGameTaskIds();
    orders.tasks.erase(orders.tasks.begin());
    orders.ids = {92};
    plan->ApplyGamePlan(orders);
    plan->Update();
    EXPECT_EQ(CountOrders(*second), 2);
    std::vector<CPtr<ScenTask>> collected;
    plan->CollectTasksForForce(second, collected);
    EXPECT_EQ(collected.size(), 1U);
    fixture.Axis().GetTasks()[0]->DeleteFromDatabase();
    plan->Rebuild();
    EXPECT_EQ(plan->GetHeadForce(), nullptr);
}

TEST_F(PlayerPlanTest, GameTaskIdsComeFromTheDocumentsCounter) {
    orders.Add(71, first, {3000, 2500}, kEnd);
    orders.Add(72, second, {3000, 2600}, kEnd);
    plan->ApplyGamePlan(orders);
    fixture.GetDocument().NextGameTaskId();
    plan->AssignGameTaskIds();
    EXPECT_EQ(PlayerTask(0)->GetGameTaskId(), 2);
    EXPECT_EQ(PlayerTask(1)->GetGameTaskId(), 3);

    std::vector<CPtr<ScenTask>> collected;
    PlayerTask(1)->SetStatus(kTaskCompleted);
    plan->CollectTasksForForce(first, collected);
    plan->CollectTasksForForce(second, collected);
    ASSERT_EQ(collected.size(), 1U);
    EXPECT_EQ(collected[0].Get(), PlayerTask(0));
    plan->RemoveTask(PlayerTask(0));
    EXPECT_EQ(plan->GetPlayerTasks().size(), 1U);
}

// The player, the group, the standing and player tasks, the ordered forces; then deleting the plan
// deletes its group and its own tasks only.
TEST_F(PlayerPlanTest, StoredFormAndDeletion) {
    orders.Add(81, first, {3000, 2500}, kEnd);
    plan->ApplyGamePlan(orders);
    plan->Update();
    CKepDatabase& database = fixture.GetScenarioDatabase();
    VersionedArchive expected(48, &database);
    expected.Reference(ScenHumanPlayer::kClassID, player->GetObjectID())
        .Reference(ScenForceGroup::kClassID, plan->GetForceGroup()->GetObjectID())
        .Long(1)
        .Reference(ScenTask::kClassID, plan->GetStandingTasks()[0]->GetObjectID())
        .Long(1)
        .Reference(ScenTask::kClassID, PlayerTask(0)->GetObjectID())
        .Long(1)
        .Reference(ScenRealForce::kClassID, first->GetObjectID());
    const std::string bytes = StoreAtVersion(*plan, 48, &database);
    EXPECT_EQ(bytes, expected.GetBytes());
    ScenPlayerPlan loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 48, &database));
    EXPECT_EQ(loaded.GetPlayer(), player);
    EXPECT_EQ(loaded.GetOrderedForces()[0].Get(), first);

    const int32_t groupID = plan->GetForceGroup()->GetObjectID();
    const int32_t ownID = PlayerTask(0)->GetObjectID();
    const int32_t standingID = plan->GetStandingTasks()[0]->GetObjectID();
    plan->Delete();
    EXPECT_EQ(database.LoadByID(ScenForceGroup::kClassID, groupID), nullptr);
    EXPECT_EQ(database.LoadByID(ScenTask::kClassID, ownID), nullptr);
    EXPECT_NE(database.LoadByID(ScenTask::kClassID, standingID), nullptr);
}
