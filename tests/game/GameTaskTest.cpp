/*
 * Exercises a player's orders from the single task to the network message. A GameTask holds its
 * values within limits and records how far it has changed as a modification level; a GamePlan
 * makes tasks for forces, replaces or removes them, and keeps a force in at most one task's group.
 * Orders then leave the plan in two ways: copied into the side's own tasks, or copied as changes
 * to a second plan that is serialized and carried out for a player. The levels link these steps,
 * since they select what is sent and are cleared after the handover.
 */
#include "game/GameTask.h"
#include "game/GamePlan.h"
#include "game/GameWireArchive.h"
#include "network/actions/GNPlayerAction.h"
#include "network/messages/NetArchive.h"
#include "persistence/CKepException.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/EditorDocument.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

const KSPoint<int32_t> kNowhere(-1, -1);

class GameTaskTest : public ::testing::Test {
protected:
    // m_plan is declared before m_task, so it already exists when the task is given its address,
    // and it is destroyed after the task.
    GameTaskTest() : m_task(&m_plan, GameTask::kNewId) {}

    SampleBattleFixture m_battle;
    GamePlan m_plan;
    GameTask m_task;
};

TEST_F(GameTaskTest, ANewTaskHasTheDefaultsAndNoMark) {
    EXPECT_EQ(m_task.GetStatus(), 2);
    EXPECT_EQ(m_task.GetRouteType(), 5);
    EXPECT_EQ(m_task.GetOptionA(), 11);
    EXPECT_EQ(m_task.GetOrderValue().GetRaw(), 4096);
    EXPECT_TRUE(m_task.GetFlagA());
    EXPECT_TRUE(m_task.GetFlagB());
    EXPECT_FALSE(m_task.GetFlagC());
    EXPECT_EQ(m_task.GetMoveRate(), 1);
    EXPECT_EQ(m_task.GetRateOfFire(), 1);
    EXPECT_EQ(m_task.GetLocation(), kNowhere);
    EXPECT_EQ(m_task.GetFirstPoint(), kNowhere);
    EXPECT_FALSE(m_task.IsModified());
    EXPECT_EQ(m_task.GetModificationLevel(), 0);
}

// Each case calls its setter twice on one task. The first call must raise the level to the number
// in the table; after ClearModified the second call passes the value already held, so level and
// mark must both stay clear.
TEST_F(GameTaskTest, EachSetterRaisesItsLevelOnlyWhenTheValueChanges) {
    struct Case {
        const char* name;
        std::function<void(GameTask&)> set;
        int32_t level;
    };
    const Case cases[] = {
        {"order value", [](GameTask& t) { t.SetOrderValue(CKepFloat(2)); }, 1},
        {"move rate", [](GameTask& t) { t.SetMoveRate(0); }, 1},
        {"flag A", [](GameTask& t) { t.SetFlagA(false); }, 1},
        {"route type", [](GameTask& t) { t.SetRouteType(1); }, 2},
        {"formation", [](GameTask& t) { t.SetFormationType(3); }, 3},
        {"frontage", [](GameTask& t) { t.SetFrontage(400); }, 3},
        {"flag B", [](GameTask& t) { t.SetFlagB(false); }, 3},
        {"aggression of a Move", [](GameTask& t) { t.SetAggressionLevel(CKepFloat(1)); }, 1},
        {"type", [](GameTask& t) { t.SetType(kTaskDefend); }, 5},
        {"location",
         [](GameTask& t) {
             t.SetLocation({100, 200});
         },
         5},
    };
    for (const Case& c : cases) {
        // Levels only rise until they are cleared, so a task shared by all cases could hide a
        // level 1 behind an earlier 5.
        GameTask task(&m_plan, 1);
        c.set(task);
        EXPECT_EQ(task.GetModificationLevel(), c.level) << c.name;
        EXPECT_TRUE(task.IsModified()) << c.name;
        task.ClearModified();
        c.set(task);
        EXPECT_EQ(task.GetModificationLevel(), 0) << c.name << " again";
        EXPECT_FALSE(task.IsModified()) << c.name << " again";
    }
}

TEST_F(GameTaskTest, LevelsNeverGoDown) {
    m_task.SetType(kTaskDefend);
    m_task.SetMoveRate(0);
    EXPECT_EQ(m_task.GetModificationLevel(), 5);
    // Asking for 0 when 5 is already reached leaves the level at 5 and the mark set.
    m_task.SetModified(0);
    EXPECT_EQ(m_task.GetModificationLevel(), 5);
    EXPECT_TRUE(m_task.IsModified());
    m_task.ClearModified();
    // The level and the mark are separate: RaiseLevel brings the level to 3 but leaves IsModified
    // false.
    m_task.RaiseLevel(3);
    EXPECT_EQ(m_task.GetModificationLevel(), 3);
    EXPECT_FALSE(m_task.IsModified());
}

TEST_F(GameTaskTest, TimesAreHeldWithinTheScenarioAndTheTask) {
    const ScenScenario& root = m_battle.GetRoot();
    // A time outside the limits is not refused but moved to the nearest limit, so 30 minutes
    // before the scenario's start becomes the start itself.
    m_task.SetStartTime(root.GetStartTime() - KSDuration(30));
    EXPECT_EQ(m_task.GetStartTime(), root.GetStartTime());
    m_task.SetEndTime(root.GetEndTime() + KSDuration(30));
    EXPECT_EQ(m_task.GetEndTime(), root.GetEndTime());
    // The task now ends when the scenario does, so both limits on the H-hour fall on the same
    // time.
    m_task.SetHHour(root.GetEndTime() + KSDuration(1));
    EXPECT_EQ(m_task.GetHHour(), root.GetEndTime());
}

// SetWayPoint returns the level of the change it made, or 0 when the point already lies there. The
// three points have the indexes 0 to 2 and the last is the task's location, so moving it gives 5
// for both types, while index 1 gives 5 for an attack and 4 for a move.
TEST_F(GameTaskTest, TheLastButOnePointMovesAnAttackButNotAMove) {
    for (const auto& [type, level] : {std::pair{kTaskAttack, 5}, std::pair{kTaskMove, 4}}) {
        GameTask task(&m_plan, 1);
        task.SetType(type);
        task.SetLocation({0, 0});
        task.InsertWayPoint({10, 0}, 0);
        task.InsertWayPoint({20, 0}, 1);
        task.ClearModified();
        EXPECT_EQ(task.SetWayPoint(1, {15, 5}), level) << type;
        EXPECT_EQ(task.SetWayPoint(1, {15, 5}), 0) << type;
        EXPECT_EQ(task.SetWayPoint(2, {25, 5}), 5) << type;
        EXPECT_EQ(task.GetLocation(), KSPoint<int32_t>(25, 5));
    }
}

// A plan of the first side's forces, with orders given as the map tools give them.
class GamePlanTest : public ::testing::Test {
protected:
    // PruneTasks gives the still empty plan a group built from the whole side before any test
    // places an order. The top force's direct sub-units are collected in m_units as the usual
    // receivers of those orders.
    GamePlanTest() {
        m_side = m_battle.GetRoot().GetSides()[0].Get();
        CKepPtr<ScenForceGroup> group = new ScenForceGroup;
        group->SetForceAlone(m_side->GetTopForce());
        CKepPtr<ScenForceGroup> whole = new ScenForceGroup;
        whole->SetSubjectFromForce(*m_side);
        m_plan.PruneTasks(whole.Get());
        m_top = m_side->GetTopForce();
        for (const auto& unit : m_top->GetSubUnits()) {
            m_units.push_back(unit.Get());
        }
    }

    // Every force of the side lies in at most one task's group.
    void ExpectEachForceInOneTask() const {
        for (const auto& force : m_side->GetForces()) {
            int32_t holders = 0;
            for (const auto& task : m_plan.GetTasks()) {
                holders += task->GetForceGroup().Contains(force.Get()) ? 1 : 0;
            }
            // The check is for at most one, because a force without orders may lie in no group at
            // all.
            EXPECT_LE(holders, 1) << force->GetName();
        }
    }

    // The battle holds the objects that the plain pointers below refer to, so it is declared first
    // and destroyed last.
    SampleBattleFixture m_battle;
    ScenSide* m_side = nullptr;
    ScenRealForce* m_top = nullptr;
    std::vector<ScenRealForce*> m_units;
    GamePlan m_plan;
};

TEST_F(GamePlanTest, ANewOrderForATaskedFormationReplacesItsTaskAndKeepsItsForces) {
    ASSERT_GE(m_units.size(), 2u);
    GameTask* first = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetForce(), m_units[0]);
    EXPECT_EQ(first->GetModificationLevel(), 5);
    // The id is copied here because the next order takes this task out of the plan, after which
    // the pointer must not be used.
    const int32_t firstId = first->GetTaskId();
    GameTask* second = m_plan.NewTaskForForces(kTaskDefend, {1200, 900}, {m_units[0]}, -1);
    ASSERT_EQ(m_plan.GetTasks().size(), 1u);
    // A different id shows that the task was replaced and not altered in place.
    EXPECT_NE(second->GetTaskId(), firstId);
    EXPECT_EQ(second->GetForce(), m_units[0]);
    EXPECT_EQ(second->GetType(), kTaskDefend);
    ExpectEachForceInOneTask();
}

TEST_F(GamePlanTest, TheSuperiorTakesTheOrderAndTheSubordinateLeavesItsTask) {
    m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1);
    // Both a formation and its superior are named. The superior becomes the task's force and the
    // formation comes along in its group, which leaves the earlier Move without forces, so one
    // task remains.
    GameTask* order = m_plan.NewTaskForForces(kTaskAttack, {3000, 3000}, {m_units[0], m_top}, -1);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetForce(), m_top);
    EXPECT_TRUE(order->GetForceGroup().Contains(m_units[0]));
    EXPECT_EQ(m_plan.GetTasks().size(), 1u);
    ExpectEachForceInOneTask();
}

TEST_F(GamePlanTest, AWayPointOrderChangesTheTaskUnlessAFireTaskIsInvolved) {
    // The kept field tells whether the task survives with its id. Move to Defend at way point 0
    // alters the existing task, while the same order with -1 replaces it. A Bombard or Fire task
    // on either side of the change forces a replacement even at way point 0.
    struct Case {
        int32_t existingType;
        int32_t newType;
        int32_t wayPoint;
        bool kept;
    };
    const Case cases[] = {
        {kTaskMove, kTaskDefend, 0, true},     {kTaskMove, kTaskDefend, -1, false},
        {kTaskBombard, kTaskDefend, 0, false}, {kTaskFire, kTaskMove, 0, false},
        {kTaskMove, kTaskBombard, 0, false},
    };
    for (const Case& c : cases) {
        m_plan.DeleteAll();
        // Another task first, so that the first task of the list is not the one tested.
        m_plan.NewTaskForForces(kTaskBombard, {500, 500}, {m_units[1]}, -1);
        const int32_t id =
            m_plan.NewTaskForForces(c.existingType, {1000, 1000}, {m_units[0]}, -1)->GetTaskId();
        GameTask* order = m_plan.NewTaskForForces(c.newType, {1500, 1500}, {m_units[0]}, c.wayPoint);
        EXPECT_EQ(order->GetTaskId() == id, c.kept) << c.existingType << " -> " << c.newType;
        EXPECT_EQ(order->GetType(), c.newType);
        EXPECT_EQ(order->GetForce(), m_units[0]);
    }
}

// The bombardment is made to end at the scenario's start and the clock is put 20 minutes later, so
// it is overdue. The task is then changed in place, to Rest or Defend depending on the plan's
// setting, and its end moves to the scenario's end. That is why the second refresh finds nothing
// to do.
TEST_F(GamePlanTest, OverdueTasksHoldWhereTheirForceStands) {
    for (const auto& [rest, expected] : {std::pair{true, kTaskRest}, std::pair{false, kTaskDefend}}) {
        m_plan.DeleteAll();
        m_plan.SetRestAfterBombard(rest);
        GameTask* bombard = m_plan.NewTaskForForces(kTaskBombard, {500, 500}, {m_units[0]}, -1);
        bombard->SetEndTime(m_battle.GetRoot().GetStartTime());
        m_battle.GetRoot().SetCurrentTime(m_battle.GetRoot().GetStartTime() + KSDuration(20));
        EXPECT_TRUE(m_plan.RefreshOverdueTasks());
        EXPECT_EQ(bombard->GetType(), expected);
        EXPECT_EQ(bombard->GetOptionA(), 10);
        EXPECT_EQ(bombard->GetEndTime(), m_battle.GetRoot().GetEndTime());
        EXPECT_EQ(bombard->GetLocation(), m_units[0]->GetLocation());
        EXPECT_FALSE(m_plan.RefreshOverdueTasks());
        // The clock goes back so that the second round begins at the same time as the first.
        m_battle.GetRoot().SetCurrentTime(m_battle.GetRoot().GetStartTime());
    }
}

TEST_F(GamePlanTest, RemovingTheOnlyPointHoldsInAGame) {
    GameTask* task = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1);
    // The last argument tells whether a game is running. With true the task stays and becomes a
    // Hold; with false, below, it is removed, so the pointer is not used after that.
    m_plan.RemoveWayPointOrTask(task, 0, true);
    EXPECT_EQ(task->GetType(), kTaskHold);
    EXPECT_EQ(task->GetOptionA(), 10);
    m_plan.RemoveWayPointOrTask(task, 0, false);
    EXPECT_TRUE(m_plan.GetTasks().empty());
}

// Destroyed sub-units leave the group the scenario task takes, whichever place they hold in it.
TEST_F(GamePlanTest, AppliedOrdersLeaveEveryDestroyedUnitBehind) {
    ASSERT_GE(m_units.size(), 3u);
    GameTask* order = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_top}, -1);
    // The two destroyed units are neighbours in the list, so a loop that skips the entry after
    // each one it removes would leave the second behind.
    m_units[1]->SetMapStatus(kMapStatusDestroyed);
    m_units[2]->SetMapStatus(kMapStatusDestroyed);
    ScenTask* task = m_side->CreateTask(kTaskMove);
    order->CopyToTask(*task);
    const ScenForceGroup* group = task->GetForceGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSubject(), m_top);
    EXPECT_TRUE(group->Contains(m_units[0]));
    EXPECT_FALSE(group->Contains(m_units[1]));
    EXPECT_FALSE(group->Contains(m_units[2]));
}

// The orders under way become the side's tasks: a started order goes to the side's task of its id,
// or to a new task the side lists; the side's other tasks go, a holding order's among them.
TEST_F(GamePlanTest, StartedOrdersBecomeTheSidesTasksAndTheOthersGo) {
    ASSERT_GE(m_units.size(), 3u);
    GameTask* move = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1);
    GameTask* attack = m_plan.NewTaskForForces(kTaskAttack, {3000, 3000}, {m_units[1]}, -1);
    GameTask* hold = m_plan.NewTaskForForces(kTaskHold, {2000, 2000}, {m_units[2]}, -1);
    ASSERT_FALSE(hold->HasStarted());
    // Gives the side a task that carries the id of an order, which is the link ApplyToSide uses to
    // match the two.
    const auto listed = [this](int32_t gameTaskId) {
        ScenTask* task = m_side->CreateTask(kTaskDefend);
        task->SetGameTaskId(gameTaskId);
        m_side->AddTask(task);
        return task;
    };
    ScenTask* moveTask = listed(move->GetTaskId());
    listed(hold->GetTaskId());
    // With positive ids the sum is larger than each of the three, so this task belongs to no order
    // and has to go.
    listed(attack->GetTaskId() + hold->GetTaskId() + move->GetTaskId());
    ASSERT_GE(m_side->GetTasks().size(), 3u);

    m_plan.ApplyToSide(*m_side);
    // The Move reuses the task listed for it, as the pointer comparison shows, and the Attack gets
    // a new one. The unmatched task and that of the Hold, which has not started, are gone.
    ASSERT_EQ(m_side->GetTasks().size(), 2u);
    EXPECT_EQ(m_side->GetTasks()[0].Get(), moveTask);
    EXPECT_EQ(moveTask->GetTaskType(), kTaskMove);
    EXPECT_EQ(moveTask->GetLocation(), KSPoint<int32_t>(1000, 1000));
    EXPECT_EQ(moveTask->GetForceGroup()->GetSubject(), m_units[0]);
    ScenTask* attackTask = m_side->GetTasks()[1].Get();
    EXPECT_EQ(attackTask->GetGameTaskId(), attack->GetTaskId());
    EXPECT_EQ(attackTask->GetTaskType(), kTaskAttack);
    EXPECT_EQ(attackTask->GetLocation(), KSPoint<int32_t>(3000, 3000));
    EXPECT_EQ(attackTask->GetForceGroup()->GetSubject(), m_units[1]);
    EXPECT_EQ(m_side->FindTaskByGameTaskId(hold->GetTaskId()), nullptr);
    // The orders handed over are no longer marked as changed; the holding order keeps its mark.
    EXPECT_EQ(move->GetModificationLevel(), 0);
    EXPECT_EQ(attack->GetModificationLevel(), 0);
    EXPECT_GT(hold->GetModificationLevel(), 0);
}

// A force's own task and the task of its nearest superior on the map.
TEST_F(GamePlanTest, TasksForAForceAreItsOwnAndItsSuperiorsOnTheMap) {
    // The sample's formations stand directly under the top force: one is put below another.
    ASSERT_GE(m_units.size(), 3u);
    ScenRealForce* const formation = m_units[0];
    ScenRealForce* const below = m_units[1];
    ScenRealForce* const other = m_units[2];
    // The chain is now top force, formation, below, with other still directly under the top force.
    formation->TransferSubUnit(below, true);
    CKepPtr<ScenForceGroup> regrouped = new ScenForceGroup;
    regrouped->SetSubjectFromForce(*m_side);
    // The plan got its forces before the transfer, so it is given a group that reflects the new
    // structure before orders are placed.
    m_plan.PruneTasks(regrouped.Get());
    // The order of these two matters: the top force's task first covers everything, then the
    // formation's takes the formation and below out of it. The other way round, the superior's
    // order would absorb the formation's task, as an earlier test shows.
    GameTask* whole = m_plan.NewTaskForForces(kTaskMove, {3000, 3000}, {m_top}, -1);
    GameTask* first = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {formation}, -1);
    // Takes a single force out of a task's group without giving it another task, so that it has a
    // superior with orders but none of its own.
    const auto removeFrom = [](GameTask* task, ScenRealForce* force) {
        CKepPtr<ScenForceGroup> alone = new ScenForceGroup;
        alone->SetForceAlone(force);
        task->GetForceGroup().Remove(*alone);
    };
    struct Case {
        std::function<void()> change;
        ScenRealForce* force;
        bool found;
        GameTask* own;
        GameTask* parent;
    };
    // The changes add up from one case to the next, so the order of the rows matters. A force
    // still in a superior's group yields nothing; once removed from it, it yields that superior's
    // task as the parent. For below this is first's task, until the formation is destroyed and the
    // search goes on to the top force and whole.
    const Case cases[] = {
        {[] {}, m_plan.GetMasterGroup().GetSubject(), false, nullptr, nullptr},
        {[] {}, formation, true, first, whole},
        {[] {}, below, false, nullptr, nullptr},
        {[] {}, other, false, nullptr, nullptr},
        {[&] { removeFrom(whole, other); }, other, true, nullptr, whole},
        {[&] { removeFrom(first, below); }, below, true, nullptr, first},
        // A destroyed superior is passed over for the next one up.
        {[&] { formation->SetMapStatus(kMapStatusDestroyed); }, below, true, nullptr, whole},
    };
    for (const Case& c : cases) {
        c.change();
        // Both start as a real task, so a null result proves that the function wrote it, also when
        // it returns false.
        GameTask* own = whole;
        GameTask* parent = whole;
        EXPECT_EQ(m_plan.FindTasksForForce(c.force, own, parent), c.found) << (&c - cases);
        EXPECT_EQ(own, c.own) << (&c - cases);
        EXPECT_EQ(parent, c.parent) << (&c - cases);
    }
}

// Taking a force's task away in a game leaves it holding where it stands; elsewhere the task goes.
TEST_F(GamePlanTest, DeletingAForcesTaskHoldsItInAGame) {
    GameTask* task = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1);
    m_plan.DeleteTaskOfForce(m_units[0]);
    ASSERT_EQ(m_plan.GetTasks().size(), 1u);
    EXPECT_EQ(task->GetType(), kTaskHold);
    EXPECT_EQ(task->GetOptionA(), 10);
    {
        // While this object lives the program counts as an editor, so the same call now removes
        // the task that it turned into a Hold above.
        EditorDocument editor;
        m_plan.DeleteTaskOfForce(m_units[0]);
    }
    EXPECT_TRUE(m_plan.GetTasks().empty());
}

// Plan and archive share one Serialize for both directions; the archive's type decides whether it
// writes or reads. The database lets forces be found again on reading, so a received task refers
// to the same force object.
std::string Wire(GamePlan& plan, CKepDatabase& database) {
    std::ostringstream out;
    GameWireWriteArchive archive(out, &database);
    plan.Serialize(archive);
    return out.str();
}

// Exceptions from a damaged form pass through to the caller, which the last test relies on.
void ReadWire(GamePlan& plan, const std::string& bytes, CKepDatabase& database) {
    std::istringstream in(bytes);
    GameWireReadArchive archive(in, &database);
    plan.Serialize(archive);
}

TEST_F(GamePlanTest, TheSentCopyHoldsTheChangedTasksAndEveryId) {
    GameTask* moved = m_plan.NewTaskForForces(kTaskAttack, {3000, 3000}, {m_units[0]}, -1);
    moved->InsertWayPoint({2000, 2500}, -1);
    GameTask* kept = m_plan.NewTaskForForces(kTaskDefend, {1000, 1000}, {m_units[1]}, -1);
    // With its level cleared this task counts as unchanged, so it is left out of the copy while
    // its id is still listed.
    kept->ClearModified();
    GamePlan copy;
    m_plan.CopyChangesTo(copy);
    ASSERT_EQ(copy.GetGameTaskCount(), 1);
    EXPECT_EQ(copy.GetTaskIds(), (std::vector<int32_t>{moved->GetTaskId(), kept->GetTaskId()}));

    GamePlan received;
    ReadWire(received, Wire(copy, m_battle.GetScenarioDatabase()), m_battle.GetScenarioDatabase());
    ASSERT_EQ(received.GetGameTaskCount(), 1);
    const GameTask& task = *received.GetTasks()[0];
    EXPECT_EQ(task.GetTaskId(), moved->GetTaskId());
    EXPECT_EQ(task.GetForce(), m_units[0]);
    EXPECT_EQ(task.GetType(), kTaskAttack);
    EXPECT_EQ(task.GetWayPointCount(), 2);
    EXPECT_EQ(task.GetLocation(), moved->GetLocation());
    EXPECT_EQ(task.GetAggressionLevel(), moved->GetAggressionLevel());
    EXPECT_TRUE(task.GetFlagC());
    EXPECT_EQ(task.GetModificationLevel(), 5);
    EXPECT_EQ(received.GetTaskIds(), copy.GetTaskIds());

    // Nothing changed: still every id.
    m_plan.ClearAllModified();
    // The same copy is filled again, so the task it held from the first call has to disappear.
    m_plan.CopyChangesTo(copy);
    EXPECT_EQ(copy.GetGameTaskCount(), 0);
    EXPECT_EQ(copy.GetTaskIds().size(), 2u);
}

// Carried out on the game clock, the copy of a sent plan makes its orders the player's tasks; a
// plan that no longer holds a task takes the player's task away.
TEST_F(GamePlanTest, SentOrdersBecomeThePlayersTasks) {
    m_battle.Open();
    CKepDatabase& database = m_battle.GetScenarioDatabase();
    auto* player = new ScenHumanPlayer;
    database.Add(player);
    player->ApplyNetworkSetup("Player", "");
    player->SetCommand(m_top->GetCommand());
    player->SetStaffSupport(0);
    // The action is executed from a copy that went through its serialized form, so the outcome
    // depends on what the message really carries. Clearing the levels afterwards means that a
    // later send contains only newer changes.
    const auto send = [&] {
        GNSendOrdersAction action;
        action.SetPlan(m_plan);
        action.SetPlayer(player);
        dynamic_cast<GNAction&>(*CopyMessageThroughMemory(action)).ExecuteIn(database);
        m_plan.ClearAllModified();
    };
    const int32_t id = m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_units[0]}, -1)->GetTaskId();
    send();
    const ScenTask* task = player->GetPlayerPlan()->FindTaskByGameTaskId(id);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetTaskType(), kTaskMove);
    EXPECT_EQ(task->GetTaskClass(), ScenTask::kClassPlayer);

    // The emptied plan sends neither tasks nor ids, and the player's task goes because its id is
    // missing from that list.
    m_plan.DeleteAll();
    send();
    EXPECT_EQ(player->GetPlayerPlan()->FindTaskByGameTaskId(id), nullptr);
}

TEST_F(GamePlanTest, ADamagedWireFormIsRefused) {
    m_plan.NewTaskForForces(kTaskMove, {3000, 3000}, {m_units[0]}, -1);
    GamePlan copy;
    m_plan.CopyChangesTo(copy);
    const std::string good = Wire(copy, m_battle.GetScenarioDatabase());
    // The fields' offsets after the group: status, id, three times, type; then, after the points,
    // route type, formation, and near the end move rate, rate of fire, flag C, level, flag.
    std::ostringstream group;
    GameWireWriteArchive groupArchive(group, &m_battle.GetScenarioDatabase());
    groupArchive.SerializeStorable(copy.GetTasks()[0]->GetForceGroup());
    // The first 4 bytes are the task count, and the group's length is measured by writing it
    // alone. The status byte follows.
    const size_t status = 4 + group.str().size();
    // Skips the status byte, the 4-byte id and three times of 4 bytes each, 17 bytes in all.
    const size_t type = status + 1 + 4 + 12;
    const size_t points = type + 1;
    // The first 4 bytes are the point count and the next 8 the single point's two coordinates, so
    // these offsets hold only for a task with one point.
    const size_t routeType = points + 4 + 8 + 24 + 4;
    const size_t formation = routeType + 1;
    // Counted from the end: 8 bytes for the id count and the one id, and before them five
    // single-byte fields. So tail + 0 is the move rate, tail + 1 the rate of fire and tail + 3 the
    // level.
    const size_t tail = good.size() - 8 - 5; // before the id count and the one id
    const std::pair<size_t, uint8_t> damage[] = {
        {status, 4}, {type, 27}, {routeType, 6}, {formation, 13}, {tail + 0, 2}, {tail + 1, 3}, {tail + 3, 6},
    };
    for (const auto& [offset, value] : damage) {
        // Each round damages one byte of a fresh copy, so a refusal can be traced to that field
        // alone.
        std::string bytes = good;
        bytes[offset] = static_cast<char>(value);
        GamePlan received;
        EXPECT_THROW(ReadWire(received, bytes, m_battle.GetScenarioDatabase()), CKepBadDataException)
            << offset;
    }
    for (const size_t offset : {size_t{0}, points}) {
        std::string bytes = good;
        // Counts are stored with the lowest byte first, so the fourth byte is the highest: a count
        // of 1 becomes 0x10000001, or 268,435,457. The reader must refuse it with its own
        // exception and not try to make room for so many entries.
        bytes[offset + 3] = 0x10; // a count of hundreds of millions
        GamePlan received;
        EXPECT_THROW(ReadWire(received, bytes, m_battle.GetScenarioDatabase()), CKepBadDataException)
            << offset;
    }
    GamePlan received;
    // The untouched bytes still read, so the refusals above come from the damage and not from the
    // way the bytes were made.
    EXPECT_NO_THROW(ReadWire(received, good, m_battle.GetScenarioDatabase()));
}

} // namespace
