/*
 * Checks how a mission plan keeps its task list in step with the order it was made for. The
 * fixture builds one plan with four linked parts: the boss task (the order), the objective copied
 * from it, the mission task of the plan's own force, and the plan tasks that a test adds. A test
 * usually changes the boss, the clock or a task and then calls an operation such as Schedule(),
 * UpdateTasks() or AddTasks(), reading the new times, status and change marks from the tasks.
 * Later tests cover deletion, the stored form, and a second fixture with a map, where
 * PlaceObjective() ties the plan to a bridge or ferry.
 */
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "persistence/CKepStreamArchive.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReassessMissionEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/ReopenedDatabase.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Handles = ScenMissionPlan::TaskHandles;

// Minutes in these tests count from the fixture's start, not from the zero of KSDateTime. Going
// back from a stored time therefore means subtracting kStartMinute, as the test of the force's own
// rest does.
KSDateTime At(int32_t minute) {
    return ScenarioFixture::AtMinute(minute);
}

// Starts each test with a current plan whose boss, objective and mission tasks run from minute 60
// to 240 with the H-hour at 60. The plan has no plan tasks yet, and its second and total groups
// are new and unfilled. Expected times in the tests are worked out from 60 and 240, so changing
// them here changes nearly all the numbers below.
class MissionPlanTest : public ::testing::Test {
protected:
    // A task of the force of the type, from the start minute to the end minute, its H-hour at its
    // start.
    ScenTask* AddTask(int32_t type, int32_t start, int32_t end, ScenRealForce* force = nullptr) {
        // The parameter hides the member of the same name, hence this->force. Without a force
        // given, the task goes to the plan's own force, which SetUp() must have made by then.
        ScenTask* task = fixture.AddTask(type, force ? force : this->force);
        task->SetStartMinutes(At(start));
        task->SetEndMinutes(At(end));
        // With the H-hour on the start, a test can tell whether an operation moved both together;
        // tests that need them apart set the H-hour again.
        task->SetHHourMinutes(At(start));
        return task;
    }

    // A plan task of the mission: the force's part from the start minute to the end minute.
    ScenTask* AddPlanTask(int32_t start, int32_t end, int32_t planTaskType = ScenTask::kNoPlanTaskType) {
        // The task is complete, with force and times, before the plan receives it. It takes the
        // mission's type, kTaskSecure, so rules special to attacks stay out of play unless a test
        // changes the type.
        ScenTask* task = AddTask(kTaskSecure, start, end);
        task->SetPlanTaskType(planTaskType);
        plan->AddTask(task);
        return task;
    }

    // Both overloads turn a list into plain pointers, so that one comparison checks the members
    // and their order together. This one reads the plan's own lists, whose entries are references
    // by ID.
    static std::vector<ScenTask*> Tasks(const ScenMissionPlan::TaskList& list) {
        std::vector<ScenTask*> tasks;
        for (const CKepIDPtr<ScenTask>& entry : list)
            tasks.push_back(entry.Get());
        return tasks;
    }

    // The same for the handles that tests pass to the plan or get back from it.
    static std::vector<ScenTask*> Tasks(const Handles& handles) {
        return std::vector<ScenTask*>(handles.begin(), handles.end());
    }

    // The superior has to exist before the boss task, which names it as assigner, and the op plan
    // gets its force before it gets the plan.
    void SetUp() override {
        superior = fixture.AddForce(nullptr, 500);
        force = fixture.AddForce(nullptr, 150);
        auto* opPlan = fixture.Add<ScenOpPlan>();
        opPlan->SetForce(force);
        plan = fixture.Add<ScenMissionPlan>();
        opPlan->AddMissionPlan(plan);
        auto* core = fixture.Add<ScenForceGroup>();
        // The core group is the one group filled here, and the plan's GetForce() answers with its
        // subject. Tests that ask the total group for forces must fill it first.
        core->SetForceAlone(force);
        plan->SetCoreForceGroup(core);
        plan->SetForceGroup2(fixture.Add<ScenForceGroup>());
        plan->SetTotalForceGroup(fixture.Add<ScenForceGroup>());
        boss = AddTask(kTaskSecure, 60, 240, force);
        // The order comes from another force than the plan's. IsObjectiveTaskOwn() depends on such
        // a difference, so the assigner matters even where a test doesn't mention it.
        boss->SetAssigner(superior);
        plan->SetBossTask(boss);
        objective = AddTask(kTaskSecure, 60, 240, force);
        // Copying the order leaves Schedule() nothing to react to. A test that then alters the
        // boss alone knows exactly which difference the plan will find.
        objective->CopyFrom(*boss);
        plan->SetObjectiveTask(objective);
        mission = AddTask(kTaskSecure, 60, 240, force);
        plan->SetMissionTask(mission);
        // A new plan is a future one, and Schedule() leaves the tasks of a future plan alone. The
        // scheduling tests need a current plan.
        plan->SetStatus(ScenMissionPlan::kCurrent);
    }

    // Declared before the pointers, which refer to objects added through it; they hold nothing
    // themselves and are valid only while the fixture lives.
    ScenarioFixture fixture;
    ScenRealForce* superior = nullptr;
    ScenRealForce* force = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* boss = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* mission = nullptr;
};
} // namespace

// The clock is set before the plan is made, because a new plan takes its update time from the
// clock: 33 here. Without groups or tasks, the force is null and the objective time is the empty
// KSDateTime rather than an error.
TEST_F(MissionPlanTest, ANewPlanIsAFutureOneOfFullWeightMadeNow) {
    fixture.SetNow(33);
    const auto* fresh = fixture.Add<ScenMissionPlan>();
    EXPECT_EQ(fresh->GetStatus(), ScenMissionPlan::kFuture);
    EXPECT_EQ(fresh->GetGroupValue(), CKepFloat(1));
    EXPECT_EQ(fresh->GetUpdateTime(), At(33));
    EXPECT_EQ(fresh->GetSchedulingState(), 0);
    EXPECT_EQ(fresh->GetForce(), nullptr);
    EXPECT_EQ(fresh->GetObjectiveTime(), KSDateTime());
    EXPECT_STREQ(ScenMissionPlan::kStatusNames[ScenMissionPlan::kSuspended], "Suspended");
}

TEST_F(MissionPlanTest, ThePlansForceIsTheCoreGroupsSubject) {
    EXPECT_EQ(plan->GetForce(), force);
    EXPECT_EQ(plan->GetObjectiveTime(), At(60));
    // SetBossTask() works in both directions: the boss lists the plan too. That back link is what
    // deletion has to undo later.
    EXPECT_EQ(boss->GetBossPlans().size(), 1u);
}

// Both links are set by hand first, so the nulls afterwards can only come from
// SetBossTask(nullptr). Clearing the boss thus reaches into the objective task as well as the
// plan.
TEST_F(MissionPlanTest, AnEmptyBossUnlinksTheObjectiveFromThePlanAndItsFormation) {
    objective->SetMissionPlan(plan);
    objective->SetFormation(fixture.Add<ScenForceFormation>());
    plan->SetBossTask(nullptr);
    EXPECT_EQ(plan->GetBossTask(), nullptr);
    EXPECT_EQ(objective->GetMissionPlan(), nullptr);
    EXPECT_EQ(objective->GetFormation(), nullptr);
}

// Removing a task that is not on the list must change nothing, not even the change counter. The
// mission task serves as the stranger here, since it belongs to the plan without being one of its
// plan tasks.
TEST_F(MissionPlanTest, TaskListsAddRemoveAndTellMembership) {
    ScenTask* first = AddPlanTask(60, 120);
    ScenTask* second = AddPlanTask(60, 120);
    EXPECT_EQ(first->GetMissionPlan(), plan);
    EXPECT_TRUE(plan->ContainsTask(second));
    const int32_t changes = plan->GetChangeCounter();
    plan->RemoveTask(mission);
    EXPECT_EQ(Tasks(plan->GetPlanTasks()), (std::vector<ScenTask*>{first, second}));
    EXPECT_EQ(plan->GetChangeCounter(), changes);
    plan->RemoveTask(first);
    EXPECT_FALSE(plan->ContainsTask(first));
    plan->AddSecondaryTask(first);
    EXPECT_TRUE(plan->HasSecondaryTask(first));
    // The second task was never made secondary, so removing it must leave the first one's entry
    // alone.
    plan->RemoveSecondaryTask(second);
    EXPECT_TRUE(plan->HasSecondaryTask(first));
    plan->ClearSecondaryTasks();
    EXPECT_FALSE(plan->HasSecondaryTask(first));
}

// Tasks that start together keep the order in which they were made, whatever the order of the list.
TEST_F(MissionPlanTest, SortingByStartBreaksTiesByAge) {
    // The later task is made first, so sorting by age alone would put it in front. The list is
    // filled as tenB, tenThirty, tenA, so a sort that merely kept the list order for equal starts
    // would give tenB before tenA. Only start first and age second gives the expected order.
    ScenTask* tenThirty = AddTask(kTaskSecure, 630, 700);
    ScenTask* tenA = AddTask(kTaskSecure, 600, 700);
    ScenTask* tenB = AddTask(kTaskSecure, 600, 700);
    for (ScenTask* task : {tenB, tenThirty, tenA})
        plan->AddTask(task);
    plan->SortTasksByStart();
    EXPECT_EQ(Tasks(plan->GetPlanTasks()), (std::vector<ScenTask*>{tenA, tenB, tenThirty}));
}

// The objective's assigner is compared with the op plan's force.
TEST_F(MissionPlanTest, TheObjectiveIsOwnWhenThePlansForceGaveIt) {
    EXPECT_FALSE(plan->IsObjectiveTaskOwn());
    objective->SetAssigner(force);
    EXPECT_TRUE(plan->IsObjectiveTaskOwn());
}

// Without a mission task, CheckCoreGroup() needs two things of the objective: a formation type
// other than none, and an assigned force other than the plan's. IsBossTaskOwn() stays false until
// the objective also has a formation object. The steps add one condition at a time, then take the
// type away again.
TEST_F(MissionPlanTest, AnotherForcesFormationDecidesTheCoreGroupWithoutAMissionTask) {
    plan->SetMissionTask(nullptr);
    objective->SetFormationType(kFormationLine);
    EXPECT_FALSE(plan->CheckCoreGroup());
    EXPECT_FALSE(plan->IsBossTaskOwn());
    objective->SetAssignedForce(superior);
    EXPECT_TRUE(plan->CheckCoreGroup());
    EXPECT_FALSE(plan->IsBossTaskOwn());
    objective->SetFormation(fixture.Add<ScenForceFormation>());
    EXPECT_TRUE(plan->IsBossTaskOwn());
    objective->SetFormationType(kFormationNone);
    EXPECT_FALSE(plan->CheckCoreGroup());
    // With a task, its following flag answers.
    ScenTask* follower = AddTask(kTaskMove, 60, 120);
    // A task passed in is judged by its own role in a superior's formation, whatever the objective
    // says. Once it is the mission task, the call without an argument gives the same answer.
    EXPECT_FALSE(plan->CheckCoreGroup(follower));
    follower->SetRoleInSuperFormation(fixture.Add<ScenFormationSubGroup>());
    EXPECT_TRUE(plan->CheckCoreGroup(follower));
    plan->SetMissionTask(follower);
    EXPECT_TRUE(plan->CheckCoreGroup());
}

// The last attacking sub-task, and only for an attack or a probe.
TEST_F(MissionPlanTest, TheAttackTaskIsTheLastOfItsPhase) {
    // The four tasks have equal times, so "last" here means last in the list. The assault comes
    // after both attacks, so simply taking the final entry would give the wrong task.
    AddPlanTask(60, 120, 2);
    AddPlanTask(60, 120, ScenMissionPlan::kAttackPhase);
    ScenTask* last = AddPlanTask(60, 120, ScenMissionPlan::kAttackPhase);
    ScenTask* assault = AddPlanTask(60, 120, ScenMissionPlan::kAssaultPhase);
    // Attack-phase tasks are present, but the mission is still a secure task, and so the answer is
    // null.
    EXPECT_EQ(plan->FindAttackTask(), nullptr);
    mission->SetTaskType(kTaskProbe);
    EXPECT_EQ(plan->FindAttackTask(), last);
    EXPECT_EQ(plan->GetTaskByPlanType(ScenMissionPlan::kAssaultPhase), assault);
    // A phase that no task has gives null.
    EXPECT_EQ(plan->GetTaskByPlanType(9), nullptr);
}

// At minute 66 the task from 70 is secondary, the one from 75 is completed and the one from 65 has
// already started, which leaves the one from 80. Asked at 80 itself there is none: the start must
// be strictly later than the time given.
TEST_F(MissionPlanTest, TheNextTaskSkipsSecondaryAndFinishedTasks) {
    ScenTask* secondary = AddPlanTask(70, 90);
    plan->AddSecondaryTask(secondary);
    ScenTask* done = AddPlanTask(75, 90);
    done->SetStatus(kTaskCompleted);
    ScenTask* next = AddPlanTask(80, 90);
    AddPlanTask(65, 90);
    EXPECT_EQ(plan->GetNextTask(At(66)), next);
    EXPECT_EQ(plan->GetNextTask(At(80)), nullptr);
}

TEST_F(MissionPlanTest, TheTasksInAWindowStartInItAndAreNotOver) {
    ScenTask* only = AddPlanTask(100, 200);
    // The list goes in with an entry to show that it is emptied first. With a null task it stays
    // empty, although the plan's task starts inside the window.
    Handles found = {only};
    plan->GetTasksInWindow(nullptr, found, At(0), At(1000));
    EXPECT_TRUE(found.empty());
    fixture.SetNow(150);
    // The window runs from 90 to 130 and the time is 150. Both window ends count, so starts at 90
    // and 130 are in and 131 is out. A task ending at 150, exactly now, is not over yet, while one
    // ending at 149 is. Secondary and abandoned tasks are left out, as is the task passed in,
    // although its own start at 100 would fit.
    ScenTask* edgeStart = AddPlanTask(90, 160);
    ScenTask* over = AddPlanTask(120, 149);
    ScenTask* edgeEnd = AddPlanTask(130, 150);
    ScenTask* later = AddPlanTask(131, 300);
    ScenTask* secondary = AddPlanTask(100, 300);
    plan->AddSecondaryTask(secondary);
    ScenTask* abandoned = AddPlanTask(100, 300);
    abandoned->SetStatus(kTaskAbandoned);
    plan->GetTasksInWindow(only, found, At(90), At(130));
    EXPECT_EQ(Tasks(found), (std::vector<ScenTask*>{edgeStart, edgeEnd}));
    // These two checks merely use the variables; that the tasks are left out is shown by the list
    // comparison above.
    EXPECT_NE(over, nullptr);
    EXPECT_NE(later, nullptr);
}

// Company a's task holds it until 200, company b's starts after the window, c's is done.
TEST_F(MissionPlanTest, TheFreeForcesAreThoseNoTaskInTheWindowClaims) {
    // The companies stand under the plan's force, because the free forces are looked for among the
    // sub-units of the total group.
    EstabForce* company = fixture.AddTemplate({.echelon = kEchelonCompany});
    ScenRealForce* a = fixture.AddForceUnder(force, company);
    ScenRealForce* b = fixture.AddForceUnder(force, company);
    ScenRealForce* c = fixture.AddForceUnder(force, company);
    ScenForceGroup* total = plan->GetTotalForceGroup();
    // The group is first reduced to the force alone, then the companies are taken off its
    // detachments, and the direct sub-units are rebuilt last. The rebuild has to follow the
    // changes it is meant to take in.
    total->SetForceAlone(force);
    for (ScenRealForce* subUnit : {a, b, c})
        total->RemoveDetachment(subUnit);
    total->RebuildDirectSubUnits();
    plan->AddTask(AddTask(kTaskSecure, 100, 200, a));
    plan->AddTask(AddTask(kTaskSecure, 260, 300, b));
    ScenTask* done = AddTask(kTaskSecure, 100, 200, c);
    done->SetStatus(kTaskCompleted);
    plan->AddTask(done);
    ScenForceGroup free;
    // Window ends count as claimed. In 200 to 250, a's task ending at 200 still holds it, while
    // b's starting at 260 does not. In 201 to 260 the two swap. The same group is passed twice, so
    // it must be filled afresh: b was in it after the first call and is gone after the second.
    plan->GetFreeForces(free, At(200), At(250));
    EXPECT_EQ(free.GetSubject(), force);
    EXPECT_FALSE(free.Contains(a));
    EXPECT_TRUE(free.Contains(b));
    EXPECT_TRUE(free.Contains(c));
    plan->GetFreeForces(free, At(201), At(260));
    EXPECT_TRUE(free.Contains(a));
    EXPECT_FALSE(free.Contains(b));
}

// A task ending exactly now does not count as unfinished: 100 at minute 100 fails, 101 passes. The
// window search above draws the line differently and still accepts a task that ends now.
TEST_F(MissionPlanTest, AnUnfinishedTaskEndsAfterNow) {
    fixture.SetNow(100);
    AddPlanTask(60, 100);
    EXPECT_FALSE(plan->HasUnfinishedTask());
    AddPlanTask(60, 101);
    EXPECT_TRUE(plan->HasUnfinishedTask());
}

// Two ways for Schedule() to return false. A current plan with an unchanged order keeps its old
// update time of 5. A future plan takes the current time, 20, but ignores the order's new end of
// 500, so the mission still ends at 240.
TEST_F(MissionPlanTest, AnUnchangedBossLeavesTheUpdateTimeAndAFuturePlanTakesNow) {
    fixture.SetNow(20);
    plan->SetUpdateTime(At(5));
    EXPECT_FALSE(plan->Schedule());
    EXPECT_EQ(plan->GetUpdateTime(), At(5));
    plan->SetStatus(ScenMissionPlan::kFuture);
    boss->SetEndMinutes(At(500));
    EXPECT_FALSE(plan->Schedule());
    EXPECT_EQ(plan->GetUpdateTime(), At(20));
    EXPECT_EQ(mission->GetEndTime(), At(240));
}

// The order now ends 30 minutes earlier: the tasks move 30 minutes earlier but not before the
// mission's start, and what is over by now is done.
TEST_F(MissionPlanTest, AShrunkenOrderMovesThePlanTasksEarlier) {
    fixture.SetNow(100);
    // The shift is 210 - 240 = -30. This task would start at 40 and is held at the mission's
    // start, 60; its end goes from 120 to 90, which is before now (100), so it is completed.
    ScenTask* early = AddPlanTask(70, 120);
    ScenTask* late = AddPlanTask(150, 240);
    // The H-hour is set apart from the start to show that it shifts by the same amount: 200
    // becomes 170, while the task goes from 150-240 to 120-210.
    late->SetHHourMinutes(At(200));
    boss->SetEndMinutes(At(210));
    EXPECT_TRUE(plan->Schedule());
    EXPECT_EQ(mission->GetEndTime(), At(210));
    EXPECT_EQ(early->GetStartTime(), At(60));
    EXPECT_EQ(early->GetEndTime(), At(90));
    EXPECT_EQ(early->GetStatus(), kTaskCompleted);
    EXPECT_EQ(late->GetStartTime(), At(120));
    EXPECT_EQ(late->GetEndTime(), At(210));
    EXPECT_EQ(late->GetObjectiveTime(), At(170));
    EXPECT_EQ(late->GetStatus(), kTaskFuture);
    // The objective follows the order too; otherwise the next call would find the same difference
    // again.
    EXPECT_EQ(objective->GetEndTime(), At(210));
    EXPECT_EQ(plan->GetUpdateTime(), At(100));
}

// The order ends 10 minutes earlier, so the assault's start goes from 200 to 190. The mission's
// H-hour is taken from the assault after that shift; taken before it, it would be 200.
TEST_F(MissionPlanTest, AnAttackTakesTheAssaultsStartAsItsHHour) {
    mission->SetTaskType(kTaskAttack);
    ScenTask* assault = AddPlanTask(200, 240);
    assault->SetTaskType(kTaskAssault);
    boss->SetEndMinutes(At(230));
    EXPECT_TRUE(plan->Schedule());
    EXPECT_EQ(assault->GetStartTime(), At(190));
    EXPECT_EQ(mission->GetObjectiveTime(), At(190));
}

// The order now ends later: the tasks that ended with the mission end with the order, those over
// are done.
TEST_F(MissionPlanTest, AnExtendedOrderExtendsTheTasksEndingWithTheMission) {
    fixture.SetNow(100);
    ScenTask* withMission = AddPlanTask(120, 240);
    ScenTask* over = AddPlanTask(70, 90);
    ScenTask* middle = AddPlanTask(110, 200);
    boss->SetEndMinutes(At(300));
    // The move rate changes together with the end, to check that it reaches the mission and its
    // tasks, including the finished one.
    boss->SetMoveRate(kMoveRateMax);
    EXPECT_TRUE(plan->Schedule());
    EXPECT_EQ(mission->GetEndTime(), At(300));
    EXPECT_EQ(withMission->GetEndTime(), At(300));
    // A task that is over (ended at 90, now 100) is closed by drawing its end back to its start at
    // 70, the H-hour with it. The middle task ended at 200 rather than with the mission at 240, so
    // it keeps its end.
    EXPECT_EQ(over->GetEndTime(), At(70));
    EXPECT_EQ(over->GetObjectiveTime(), At(70));
    EXPECT_EQ(over->GetStatus(), kTaskCompleted);
    EXPECT_EQ(middle->GetEndTime(), At(200));
    for (ScenTask* task : {mission, withMission, over, middle})
        EXPECT_EQ(task->GetMoveRate(), kMoveRateMax);
}

// A rest the force chose for itself, or its own attack, keeps its end and move rate.
TEST_F(MissionPlanTest, AnExtendedOrderLeavesTheForcesOwnRest) {
    // The second pass reuses the same plan, so the boss has to differ from the objective again
    // each time. Its end goes from 240 to 300 and then to 360.
    for (const int32_t type : {kTaskRest, kTaskAttack}) {
        mission->SetTaskType(type);
        mission->SetAssigner(force);
        ScenTask* part = AddPlanTask(120, 240);
        // GetMinutes() counts from the zero of KSDateTime while At() adds the fixture's start, so
        // the start is taken off before 60 is added.
        boss->SetEndMinutes(At(boss->GetEndTime().GetMinutes() - ScenarioFixture::kStartMinute + 60));
        // Switches the rate between 0 and 1, so that each pass has a changed move rate the mission
        // must not take over.
        boss->SetMoveRate(1 - boss->GetMoveRate());
        // The result is true although the mission and its task stay as they were: it tells that a
        // changed order was dealt with, not that the mission moved.
        EXPECT_TRUE(plan->Schedule()) << type;
        EXPECT_EQ(mission->GetEndTime(), At(240)) << type;
        EXPECT_EQ(part->GetEndTime(), At(240)) << type;
        EXPECT_EQ(mission->GetMoveRate(), kMoveRateNormal) << type;
        // The next pass brings its own task, and the old one would otherwise stay in the plan
        // beside it.
        plan->RemoveTask(part);
    }
}

// The order starts at 90 instead of 60. The mission and the task starting before 90 are brought up
// to it, start and H-hour alike. The task starting at 100 already lies behind the new start, so
// its start and its H-hour at 120 stay.
TEST_F(MissionPlanTest, ALaterStartMovesTheMissionAndTheEarlierTasks) {
    ScenTask* early = AddPlanTask(60, 200);
    ScenTask* late = AddPlanTask(100, 200);
    late->SetHHourMinutes(At(120));
    boss->SetStartMinutes(At(90));
    EXPECT_TRUE(plan->Schedule());
    EXPECT_EQ(mission->GetStartTime(), At(90));
    EXPECT_EQ(mission->GetObjectiveTime(), At(90));
    EXPECT_EQ(early->GetStartTime(), At(90));
    EXPECT_EQ(early->GetObjectiveTime(), At(90));
    EXPECT_EQ(late->GetStartTime(), At(100));
    EXPECT_EQ(late->GetObjectiveTime(), At(120));
}

TEST_F(MissionPlanTest, ShiftingBringsForwardNoFurtherThanNow) {
    fixture.SetNow(100);
    ScenTask* soon = AddPlanTask(110, 115);
    ScenTask* running = AddPlanTask(90, 200);
    ScenTask* past = AddPlanTask(60, 90);
    // With a shift of -20 at minute 100, the task from 110 to 115 would run from 90 to 95; both
    // ends are held at now and it is completed. A running task keeps its start, as that is past,
    // and only its end moves, 200 to 180. The finished task keeps its times but is marked as
    // changed all the same.
    EXPECT_TRUE(plan->UpdateTasks(-20));
    EXPECT_EQ(soon->GetStartTime(), At(100));
    EXPECT_EQ(soon->GetEndTime(), At(100));
    EXPECT_EQ(soon->GetStatus(), kTaskCompleted);
    EXPECT_EQ(running->GetStartTime(), At(90));
    EXPECT_EQ(running->GetEndTime(), At(180));
    EXPECT_EQ(running->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(running->GetChangeTime(), At(100));
    EXPECT_EQ(past->GetEndTime(), At(90));
    EXPECT_EQ(past->GetChangeState(), ScenTask::kChangeOrder);
    // A shift to later follows the same rule for the running task: 180 becomes 195 and the start
    // at 90 stays.
    EXPECT_TRUE(plan->UpdateTasks(15));
    EXPECT_EQ(running->GetEndTime(), At(195));
    EXPECT_EQ(running->GetStartTime(), At(90));
    EXPECT_EQ(plan->GetUpdateTime(), At(100));
}

// With no shift, the move rate is the one thing left to bring in line with the mission. A task
// that already has the mission's rate makes the call return false.
TEST_F(MissionPlanTest, AZeroShiftChangesOnlyMoveRates) {
    fixture.SetNow(100);
    ScenTask* same = AddPlanTask(110, 200);
    EXPECT_FALSE(plan->UpdateTasks(0));
    ScenTask* other = AddPlanTask(110, 200);
    other->SetMoveRate(kMoveRateMax);
    // The marks are cleared first, so that a mark found afterwards can only come from
    // UpdateTasks().
    other->SetChangeState(ScenTask::kChangeNone);
    same->SetChangeState(ScenTask::kChangeNone);
    EXPECT_TRUE(plan->UpdateTasks(0));
    EXPECT_EQ(other->GetMoveRate(), kMoveRateNormal);
    EXPECT_EQ(other->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(other->GetStartTime(), At(110));
    EXPECT_EQ(same->GetChangeState(), ScenTask::kChangeNone);
}

// A secondary task stands on both of the plan's lists, but TakeOutTasks() hands it back only among
// the secondary ones. ReplaceTasks() relies on that split: it puts the secondary task on both
// lists again without entering it twice.
TEST_F(MissionPlanTest, TakenOutTasksArePutBackOrDeleted) {
    ScenTask* kept = AddPlanTask(60, 120);
    ScenTask* secondary = AddPlanTask(60, 120);
    plan->AddSecondaryTask(secondary);
    Handles keptOut;
    Handles secondaryOut;
    const int32_t changes = plan->GetChangeCounter();
    plan->TakeOutTasks(keptOut, secondaryOut);
    // Taking tasks out is a temporary step and does not count as a change of the plan.
    EXPECT_EQ(plan->GetChangeCounter(), changes);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_TRUE(plan->GetSecondaryTasks().empty());
    EXPECT_EQ(Tasks(keptOut), std::vector<ScenTask*>{kept});
    EXPECT_EQ(Tasks(secondaryOut), std::vector<ScenTask*>{secondary});
    // The link is cut by hand to show that ReplaceTasks() sets it again and does not merely refill
    // the lists.
    kept->SetMissionPlan(nullptr);
    plan->ReplaceTasks(keptOut, secondaryOut);
    EXPECT_EQ(Tasks(plan->GetPlanTasks()), (std::vector<ScenTask*>{kept, secondary}));
    EXPECT_EQ(Tasks(plan->GetSecondaryTasks()), std::vector<ScenTask*>{secondary});
    EXPECT_EQ(kept->GetMissionPlan(), plan);
    // The ID is read before the deletion, since the database can only be asked by ID afterwards.
    const int32_t keptID = kept->GetObjectID();
    ScenMissionPlan::DeleteTasks(keptOut);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenTask::kClassID, keptID), nullptr);
    plan->DeleteAllTasks();
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    // The task object is still read here, after its deletion, while secondaryOut has a handle to
    // it; an empty database is the sign that it was deleted.
    EXPECT_EQ(secondary->GetDatabase(), nullptr);
}

// The tasks come with times of 0 to 10 and leave with the mission's 60 to 240. The H-hour is held
// within that span: 100 stays, 300 becomes 240, and 0 becomes 60.
TEST_F(MissionPlanTest, SecondaryTasksAreTimedAsTheMissionTask) {
    fixture.SetNow(10);
    ScenTask* within = AddTask(kTaskDefend, 0, 10);
    within->SetHHourMinutes(At(100));
    ScenTask* after = AddTask(kTaskDefend, 0, 10);
    after->SetHHourMinutes(At(300));
    ScenTask* before = AddTask(kTaskDefend, 0, 10);
    const int32_t changes = plan->GetChangeCounter();
    plan->AddSecondaryTasks({within, after, before});
    // Three tasks, each entered on two lists, make six counted changes.
    EXPECT_EQ(plan->GetChangeCounter(), changes + 6);
    EXPECT_EQ(Tasks(plan->GetSecondaryTasks()), (std::vector<ScenTask*>{within, after, before}));
    EXPECT_EQ(Tasks(plan->GetPlanTasks()), (std::vector<ScenTask*>{within, after, before}));
    EXPECT_EQ(within->GetObjectiveTime(), At(100));
    EXPECT_EQ(after->GetObjectiveTime(), At(240));
    EXPECT_EQ(before->GetObjectiveTime(), At(60));
    for (ScenTask* task : {within, after, before}) {
        EXPECT_EQ(task->GetStartTime(), At(60));
        EXPECT_EQ(task->GetEndTime(), At(240));
        EXPECT_EQ(task->GetChangeState(), ScenTask::kChangeOrder);
        EXPECT_EQ(task->GetChangeTime(), At(10));
        EXPECT_EQ(task->GetMissionPlan(), plan);
    }
}

// The mission runs from minute 100 to 200 within the objective's 60 to 240; tasks put back after
// a re-plan come to lie within it, and only those changed are marked so.
TEST_F(MissionPlanTest, TasksPutBackAreFittedIntoTheMissionTask) {
    fixture.SetNow(10);
    mission->SetStartMinutes(At(100));
    mission->SetEndMinutes(At(200));
    struct Case {
        const char* what;
        int32_t type;
        int32_t start;
        int32_t end;
        int32_t status;
        int32_t fittedStart;
        int32_t fittedEnd;
    };
    // A task wholly after the mission (210 to 240) shrinks to no length at its end, 200 to 200. An
    // attack must last until the mission ends, so its end is stretched from 150 to 200. A
    // completed task keeps its times, even outside the mission.
    const Case cases[] = {
        {"within", kTaskSecure, 120, 180, kTaskFuture, 120, 180},
        {"starting before", kTaskSecure, 60, 150, kTaskCurrent, 100, 150},
        {"ending after", kTaskSecure, 150, 240, kTaskFuture, 150, 200},
        {"after the mission", kTaskSecure, 210, 240, kTaskFuture, 200, 200},
        {"an attack ending before", kTaskAttack, 120, 150, kTaskFuture, 120, 200},
        {"over", kTaskSecure, 60, 90, kTaskCompleted, 60, 90},
    };
    Handles tasks;
    for (const Case& test : cases) {
        ScenTask* task = AddTask(test.type, test.start, test.end);
        task->SetStatus(test.status);
        // Clears the mark left by making the task, so that the mark checked below comes from
        // AddTasks() alone.
        task->SetChangeState(0);
        tasks.emplace_back(task);
    }
    plan->AddTasks(tasks);
    EXPECT_EQ(Tasks(plan->GetPlanTasks()), Tasks(tasks));
    for (size_t index = 0; index < tasks.size(); ++index) {
        const Case& test = cases[index];
        const ScenTask& task = *tasks[index];
        EXPECT_EQ(task.GetStartTime(), At(test.fittedStart)) << test.what;
        EXPECT_EQ(task.GetEndTime(), At(test.fittedEnd)) << test.what;
        // AddTask() puts the H-hour on the start, so the fitted H-hour has to equal the fitted
        // start.
        EXPECT_EQ(task.GetObjectiveTime(), At(test.fittedStart)) << test.what;
        const bool changed = test.start != test.fittedStart || test.end != test.fittedEnd;
        EXPECT_EQ(task.GetChangeState(), changed ? ScenTask::kChangeOrder : 0) << test.what;
        EXPECT_EQ(task.GetMissionPlan(), plan) << test.what;
    }
    // Fitting and checking must agree. The completed task from 60 to 90 still lies before the
    // mission's start at 100 and does not break the check.
    EXPECT_TRUE(plan->CheckTaskTimes());
}

TEST_F(MissionPlanTest, TaskTimesAreCheckedAgainstTheObjectiveAndMission) {
    struct Case {
        const char* what;
        int32_t start;
        int32_t end;
        int32_t type;
        int32_t planTaskType;
        bool consistent;
    };
    // Most rows break one rule by the smallest step: 59 against the start at 60, 241 against the
    // end at 240, an assault phase at 61 against the H-hour at 60. The limits themselves are
    // allowed.
    const Case cases[] = {
        {"inside", 60, 240, kTaskSecure, 0, true},
        {"ending before it starts", 100, 90, kTaskSecure, 0, false},
        {"starting before the objective", 59, 100, kTaskSecure, 0, false},
        {"ending after the mission", 100, 241, kTaskSecure, 0, false},
        {"an attack ending before the mission", 60, 200, kTaskAttack, 0, false},
        {"an attack ending with the mission", 60, 240, kTaskProbe, 0, true},
        {"an assault phase at the H-hour", 60, 100, kTaskAssault, ScenMissionPlan::kAssaultPhase, true},
        {"an assault phase after the H-hour", 61, 100, kTaskAssault, ScenMissionPlan::kAssaultPhase, false},
    };
    for (const Case& test : cases) {
        ScenTask* task = AddPlanTask(test.start, test.end, test.planTaskType);
        task->SetTaskType(test.type);
        EXPECT_EQ(plan->CheckTaskTimes(), test.consistent) << test.what;
        task->SetStatus(kTaskCompleted);
        // Once completed, a task is excused from the time rules, with one exception: an attack
        // that ended before the mission still fails. For that row the expression gives false or
        // false; for any other inconsistent row its type makes it true.
        EXPECT_EQ(plan->CheckTaskTimes(), test.consistent || test.type != kTaskAttack) << test.what;
        // Each row must be judged alone, because one inconsistent task left in the plan would fail
        // all later rows.
        plan->RemoveTask(task);
    }
    // The times are valid here, so the failures come from the missing force first and, once that
    // is restored, from the missing link to the plan.
    ScenTask* unmanned = AddPlanTask(60, 240);
    unmanned->SetAssignedForce(nullptr);
    EXPECT_FALSE(plan->CheckTaskTimes());
    unmanned->SetAssignedForce(force);
    unmanned->SetMissionPlan(nullptr);
    EXPECT_FALSE(plan->CheckTaskTimes());
}

// CreateFollowUpTask() replaces the plan's objective with a new task copied from the boss. The
// boss gets another force, place and aggression first, so the old objective could not pass for the
// copy. The copy has a force group of its own, so a change to one group does not reach the other.
TEST_F(MissionPlanTest, TheObjectiveTaskIsACopyOfTheBossTaskForItsForce) {
    boss->SetAssignedForce(superior);
    boss->SetLocation({2000, 3000});
    boss->SetAggression(CKepFloat::FromRaw(1000));
    plan->CreateFollowUpTask();
    ScenTask* copy = plan->GetObjectiveTask();
    ASSERT_NE(copy, boss);
    ASSERT_NE(copy, objective);
    EXPECT_EQ(copy->GetSubjectForce(), superior);
    EXPECT_EQ(copy->GetAssigner(), superior);
    EXPECT_EQ(copy->GetLocation(), KSPoint<int32_t>(2000, 3000));
    EXPECT_EQ(copy->GetAggression().GetRaw(), 1000);
    EXPECT_EQ(copy->GetForceGroup() == boss->GetForceGroup(), false);
    EXPECT_EQ(copy->GetDatabase(), &fixture.GetScenarioDatabase());
}

TEST_F(MissionPlanTest, TheMissionTaskIsAFreshCopyOfTheObjective) {
    // Links to neighbouring tasks must not be copied, so one is set here to be missed in the
    // result. The end at 180 differs from the boss's 240, which shows that the copy is taken from
    // the objective.
    objective->SetPreviousTask(boss);
    objective->SetEndMinutes(At(180));
    plan->CreateMissionTask();
    ScenTask* fresh = plan->GetMissionTask();
    ASSERT_NE(fresh, mission);
    EXPECT_EQ(fresh->GetTaskClass(), ScenMissionPlan::kMissionTaskClass);
    EXPECT_EQ(fresh->GetMissionPlan(), plan);
    EXPECT_EQ(fresh->GetPreviousTask(), nullptr);
    EXPECT_EQ(fresh->GetNextTask(), nullptr);
    EXPECT_EQ(fresh->GetEndTime(), At(180));
    EXPECT_EQ(fresh->GetSubjectForce(), force);
}

TEST_F(MissionPlanTest, DeletingTakesDownTasksAndGroups) {
    ScenTask* part = AddPlanTask(60, 120);
    ScenTask* current = AddTask(kTaskMove, 60, 120);
    plan->SetCurrentTask(current);
    objective->SetFormation(fixture.Add<ScenForceFormation>());
    // Class and object IDs are collected before the deletion, because the pointers must not be
    // followed afterwards. The plan itself is on the list too.
    std::vector<std::pair<int32_t, int32_t>> gone;
    for (const CKepPersistent* object : std::initializer_list<const CKepPersistent*>{
             part, current, mission, objective, plan->GetCoreForceGroup(), plan->GetForceGroup2(),
             plan->GetTotalForceGroup(), plan})
        gone.emplace_back(object->GetClassID(), object->GetObjectID());
    plan->Delete();
    for (const auto& [classID, objectID] : gone)
        EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(classID, objectID), nullptr) << classID;
    // The order belongs to whoever gave it. It outlives the plan and only loses its entry for it.
    EXPECT_TRUE(boss->GetBossPlans().empty());
    EXPECT_NE(boss->GetDatabase(), nullptr);
}

// Only the waiting abandon- and reassess-mission events about this plan go, however many there are.
TEST_F(MissionPlanTest, DeletingTakesTheForcesPendingEventsAboutThePlanAlong) {
    // Ties the event to a plan if it is of one of the two kinds that name one, then puts it on the
    // force's pending list.
    const auto add = [&](ScenEvent* event, ScenMissionPlan* about) {
        if (auto* abandon = dynamic_cast<ScenAbandonMissionEvent*>(event))
            abandon->SetMissionPlan(about);
        if (auto* reassess = dynamic_cast<ScenReassessMissionEvent*>(event))
            reassess->SetMissionPlan(about);
        force->AddPendingEvent(event);
        return event;
    };
    ScenMissionPlan* other = fixture.AddMissionPlan(-1, -1);
    ScenEvent* running = add(fixture.Add<ScenAbandonMissionEvent>(), plan);
    running->SetExecuting(1);
    // Each kept event misses one condition: the first is about this plan but already executing,
    // the second names no plan, and the last two are about another plan.
    const std::vector<ScenEvent*> kept = {running,
                                          add(fixture.AddEvent(ScenEvent::kTypeAbandonMission), nullptr),
                                          add(fixture.Add<ScenReassessMissionEvent>(), other),
                                          add(fixture.Add<ScenAbandonMissionEvent>(), other)};
    std::vector<int32_t> goneIDs;
    // Two of each kind, so a removal that stopped at the first match, or skipped an entry while
    // erasing, would leave one behind.
    for (int i = 0; i < 2; ++i) {
        goneIDs.push_back(add(fixture.Add<ScenAbandonMissionEvent>(), plan)->GetObjectID());
        goneIDs.push_back(add(fixture.Add<ScenReassessMissionEvent>(), plan)->GetObjectID());
    }
    plan->Delete();
    std::vector<ScenEvent*> pending;
    for (const CKepIDPtr<ScenEvent>& entry : force->GetPendingEvents())
        pending.push_back(entry.Get());
    // The events that stay must also keep their order in the pending list.
    EXPECT_EQ(pending, kept);
    for (const int32_t id : goneIDs) {
        // The IDs of both kinds are mixed in one list, so each is looked up under both classes.
        EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenAbandonMissionEvent::kClassID, id), nullptr);
        EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenReassessMissionEvent::kClassID, id), nullptr);
    }
}

// A plan from a damaged file may lack its tasks and groups.
TEST_F(MissionPlanTest, APlanWithoutTasksOrGroupsIsScheduledAndDeletedWithoutThem) {
    // Nothing but the status is set. Schedule() and UpdateTasks() report no change, the time check
    // finds nothing to object to, and the two Create calls make no task, as there is none to copy
    // from.
    auto* bare = fixture.Add<ScenMissionPlan>();
    bare->SetStatus(ScenMissionPlan::kCurrent);
    EXPECT_FALSE(bare->Schedule());
    EXPECT_FALSE(bare->UpdateTasks(10));
    EXPECT_TRUE(bare->CheckTaskTimes());
    bare->CreateFollowUpTask();
    bare->CreateMissionTask();
    EXPECT_EQ(bare->GetObjectiveTask(), nullptr);
    EXPECT_FALSE(bare->CheckCoreGroup());
    EXPECT_FALSE(bare->IsBossTaskOwn());
    const int32_t id = bare->GetObjectID();
    bare->Delete();
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenMissionPlan::kClassID, id), nullptr);
}

TEST_F(MissionPlanTest, APlanReadsBackAsStored) {
    AddPlanTask(60, 120);
    ScenTask* secondary = AddPlanTask(60, 120);
    plan->AddSecondaryTask(secondary);
    // These values differ from those of a new plan (state 0, weight 1, the current time), so a
    // field that was not stored would show.
    plan->SetSchedulingState(3);
    plan->SetGroupValue(CKepFloat::FromRaw(5000));
    plan->SetUpdateTime(At(17));
    ReopenedDatabase reopened(fixture.GetScenarioDatabase());
    ScenMissionPlan* read = reopened.Load(plan);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetUpdateTime(), At(17));
    EXPECT_EQ(read->GetSchedulingState(), 3);
    EXPECT_EQ(read->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(read->GetGroupValue().GetRaw(), 5000);
    // Loading makes new objects, so pointers cannot be equal and IDs are compared instead. Two
    // nulls do not count as the same, which catches a link lost on reading.
    const auto sameID = [](const CKepPersistent* a, const CKepPersistent* b) {
        return a && b && a->GetObjectID() == b->GetObjectID();
    };
    EXPECT_TRUE(sameID(read->GetBossTask(), boss));
    EXPECT_TRUE(sameID(read->GetObjectiveTask(), objective));
    EXPECT_TRUE(sameID(read->GetMissionTask(), mission));
    EXPECT_TRUE(sameID(read->GetOpPlan(), plan->GetOpPlan()));
    EXPECT_TRUE(sameID(read->GetCoreForceGroup(), plan->GetCoreForceGroup()));
    EXPECT_TRUE(sameID(read->GetForceGroup2(), plan->GetForceGroup2()));
    EXPECT_TRUE(sameID(read->GetTotalForceGroup(), plan->GetTotalForceGroup()));
    EXPECT_EQ(read->GetPlanTasks().size(), 2u);
    ASSERT_EQ(read->GetSecondaryTasks().size(), 1u);
    EXPECT_EQ(read->GetSecondaryTasks()[0].GetObjectID(), secondary->GetObjectID());
    EXPECT_EQ(read->GetCurrentTask(), nullptr);
}

// The fields no operation reads are carried through a load and a save unchanged, as are the
// links, in their stored order: time, boss, state, objective, mission, status byte, plan tasks,
// op plan, the spare word and the weight, the three groups, secondary tasks, two spare words and
// the crossing point.
TEST_F(MissionPlanTest, AStoredPlanSurvivesALoadAndASaveUnchanged) {
    ScenTask* part = AddPlanTask(60, 120);
    const auto id = [](const CKepPersistent* object) { return object->GetObjectID(); };
    constexpr int32_t kTask = ScenTask::kClassID;
    constexpr int32_t kGroup = ScenForceGroup::kClassID;
    // A reference is stored as two words, class ID and object ID, and a missing one as a single 0.
    // The leading 60123 is the time and the 2 after the boss is the scheduling state.
    std::vector<uint8_t> bytes =
        kepbytes::Words({60123, kTask, id(boss), 2, kTask, id(objective), kTask, id(mission)});
    // The status takes one byte between the words, so everything after it lies off the word grid;
    // writing it as a word would shift all later fields.
    kepbytes::Append(bytes, {4});
    // Each task list starts with its count: 1 for the plan tasks, 0 for the secondary ones. 77, -5
    // and 66 fill the spare words with values other than zero, so that losing one would show in
    // the final comparison. The last 0 is the absent crossing point.
    kepbytes::Append(
        bytes, kepbytes::Words({1, kTask, id(part), ScenOpPlan::kClassID, id(plan->GetOpPlan()), 77, 3000,
                                kGroup, id(plan->GetCoreForceGroup()), kGroup, id(plan->GetForceGroup2()),
                                kGroup, id(plan->GetTotalForceGroup()), 0, -5, 66, 0}));
    const std::string stored(bytes.begin(), bytes.end());
    CKepDatabase& database = fixture.GetScenarioDatabase();
    std::istringstream in(stored, std::ios::binary);
    // A byte image read as a database reads it, its references found in the scenario database.
    struct DatabaseImageReader : CKepStreamReadArchive {
        DatabaseImageReader(std::istream& stream, CKepDatabase& database)
            : CKepStreamReadArchive(stream), database(database) {}
        // The plain stream archive is given the scenario database here, because the references in
        // the image can only be turned into objects through one.
        CKepDatabase* GetDatabase() const override { return &database; }
        CKepDatabase& database;
    } reading(in, database);
    CPtr<ScenMissionPlan> read = new ScenMissionPlan;
    read->Serialize(reading);
    EXPECT_EQ(read->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_EQ(read->GetGroupValue().GetRaw(), 3000);
    EXPECT_EQ(read->GetSchedulingState(), 2);
    EXPECT_EQ(read->GetMissionTask(), mission);
    std::ostringstream out(std::ios::binary);
    CKepStreamWriteArchive writing(out);
    read->Serialize(writing);
    // Comparing the whole image checks the spare words too, for which the test calls no getter.
    EXPECT_EQ(out.str(), stored);
}

// Files older than data version 42 have no second group: it is made, in the database, as a copy of
// the core group.
TEST_F(MissionPlanTest, AnOlderPlanGetsASecondGroupLikeItsCoreGroup) {
    // The attachment makes the core group recognisable. A second group that was merely new, and
    // not a copy, would have no attachment and fail the size comparison.
    ScenRealForce* attached = fixture.AddForce(nullptr);
    plan->GetCoreForceGroup()->AddAttachment(attached);
    plan->GetCoreForceGroup()->RebuildDirectSubUnits();
    // The original plan does have a second group. Its ID is kept to show that the one found after
    // reading is another, newly made group.
    const int32_t secondID = plan->GetForceGroup2()->GetObjectID();
    // 41 is the last data version without the second group.
    ReopenedDatabase reopened(fixture.GetScenarioDatabase(), 41);
    ScenMissionPlan* read = reopened.Load(plan);
    ASSERT_NE(read, nullptr);
    const ScenForceGroup* second = read->GetForceGroup2();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetObjectID(), secondID);
    EXPECT_EQ(second->GetDatabase(), &reopened.Get());
    const ScenForceGroup* core = read->GetCoreForceGroup();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(second->GetSubject(), core->GetSubject());
    EXPECT_EQ(second->GetAttachments().size(), core->GetAttachments().size());
    EXPECT_TRUE(read->GetTotalForceGroup() != nullptr);
}

namespace {
// The plan on the standard fixture map, where the "Med Bridge" crosses the river in row 3 and the
// ferry in row 6.
class MissionPlanCrossingTest : public MissionPlanTest {
protected:
    // The base fixture comes first, as the map is bound to its scenario. The crossing points can
    // be looked up only once the map is bound.
    void SetUp() override {
        MissionPlanTest::SetUp();
        played.emplace(fixture.GetRoot(), terrain.GetMap());
        bridge = fixture.GetRoot().FindCrossingPointAt(TerrainFixtureMap::CellCentre(4, 3));
        ferry = fixture.GetRoot().FindCrossingPointAt(TerrainFixtureMap::CellCentre(4, 6));
        // Also fails when both lookups found nothing, since two nulls are equal.
        ASSERT_NE(bridge, ferry);
    }

    // The plan's objective becomes a task of the type at the cell.
    void Aim(int32_t type, int32_t column, int32_t row) {
        // This changes the objective alone; the plan takes no notice until PlaceObjective() is
        // called.
        objective->SetTaskType(type);
        objective->SetLocation(TerrainFixtureMap::CellCentre(column, row));
    }

    void MakeForceStatic() { force->SetEstabForce(fixture.AddTemplate({.combatClass = kCombatStatic})); }

    // Members are destroyed in reverse order, so the scenario map binding goes first, while the
    // terrain and the document it was made with still exist. The optional lets the binding wait
    // for SetUp().
    TerrainFixtureMap terrain;
    ScenHeadlessDocument document{&fixture.GetEstablishment(), &terrain.GetDatabase()};
    std::optional<ScopedScenarioMap> played;
    ScenCrossingPoint* bridge = nullptr;
    ScenCrossingPoint* ferry = nullptr;
};

using PlanList = ScenCrossingPoint::PlanList;
} // namespace

TEST_F(MissionPlanCrossingTest, AHoldNextToABridgeConcernsItOnlyWhenTheForceIsStatic) {
    // The cell is on the bank beside the bridge's row, as the river begins in column 4. The same
    // place gives two results, depending only on the force's combat class.
    Aim(kTaskHold, 3, 3);
    plan->PlaceObjective();
    EXPECT_EQ(plan->GetCrossingPoint(), nullptr);
    EXPECT_TRUE(bridge->GetMissionPlans(ScenCrossingPoint::kDenyPlans).empty());
    MakeForceStatic();
    plan->PlaceObjective();
    // Called a second time on purpose: placing the same objective again must not enter the plan
    // twice.
    plan->PlaceObjective();
    EXPECT_EQ(plan->GetCrossingPoint(), bridge);
    EXPECT_TRUE(bridge->HasDenyPlan(plan));
    EXPECT_EQ(bridge->GetMissionPlans(ScenCrossingPoint::kDenyPlans).size(), 1U) << "listed once";
}

TEST_F(MissionPlanCrossingTest, TheObjectivesTypeChoosesTheCrossingsList) {
    const struct {
        int32_t type;
        std::optional<PlanList> list;
    } cases[] = {{kTaskDenyBridge, ScenCrossingPoint::kDenyPlans},
                 {kTaskSecureBridge, ScenCrossingPoint::kSecurePlans},
                 {kTaskConstructBridge, ScenCrossingPoint::kConstructPlans},
                 {kTaskSecure, std::nullopt}};
    for (const auto& [type, list] : cases) {
        // The plan is reused for all rows, so its crossing is cleared here and its list entry at
        // the end of the loop. Otherwise the last row, a plain secure task that expects no
        // crossing, would find the ferry of the row before.
        plan->SetCrossingPoint(nullptr);
        Aim(type, 5, 6);
        plan->PlaceObjective();
        EXPECT_EQ(plan->GetCrossingPoint(), list ? ferry : nullptr) << type;
        // Comparing with an empty optional gives false, so the row without a list expects the plan
        // on none of the three.
        for (const PlanList each : {ScenCrossingPoint::kDenyPlans, ScenCrossingPoint::kSecurePlans,
                                    ScenCrossingPoint::kConstructPlans})
            EXPECT_EQ(ferry->HasMissionPlan(each, plan), each == list) << type;
        if (list)
            ferry->DetachMissionPlan(*list, plan);
    }
}

// Nobody denies or secures a blown bridge, but it can be built again.
TEST_F(MissionPlanCrossingTest, ABlownCrossingTakesOnlyPlansToBuildIt) {
    bridge->SetKind(ScenCrossingPoint::kKindCrossingPoint);
    Aim(kTaskDenyBridge, 4, 3);
    plan->PlaceObjective();
    // The plan still refers to the crossing although the crossing does not list it, so the two
    // directions of the link can differ.
    EXPECT_EQ(plan->GetCrossingPoint(), bridge);
    EXPECT_FALSE(bridge->HasDenyPlan(plan));
    Aim(kTaskConstructBridge, 4, 3);
    plan->PlaceObjective();
    EXPECT_TRUE(bridge->HasConstructPlan(plan));
}

TEST_F(MissionPlanCrossingTest, ADeletedCrossingLeavesItsPlansWithoutOne) {
    Aim(kTaskConstructBridge, 4, 3);
    plan->PlaceObjective();
    // The plan must drop its reference by itself here, or it would go on pointing to a deleted
    // object.
    bridge->Delete();
    EXPECT_EQ(plan->GetCrossingPoint(), nullptr);
}

TEST_F(MissionPlanCrossingTest, ADeletedPlanLeavesItsCrossingsList) {
    Aim(kTaskSecureBridge, 4, 3);
    plan->PlaceObjective();
    // A second plan on the same list shows that deletion takes out the plan's own entry and leaves
    // the others.
    ScenMissionPlan* other = fixture.AddMissionPlan(kTaskSecureBridge, -1);
    bridge->AddMissionPlan2(other);
    plan->Delete();
    EXPECT_FALSE(bridge->HasSecurePlan(plan));
    EXPECT_TRUE(bridge->HasSecurePlan(other));
}

TEST_F(MissionPlanCrossingTest, TheForcesNearItsCrossingAreThoseOfTheTotalGroup) {
    EXPECT_EQ(plan->GetClosestUnitToCrossing(1000), nullptr) << "no crossing yet";
    force->SetEstabForce(fixture.AddTemplate({.engagementValue = 30, .personnel = 150}));
    force->SetCount(150);
    force->SetLocation(TerrainFixtureMap::CellCentre(4, 4));
    // The total group starts empty, so without this line no force could be found at any distance.
    plan->GetTotalForceGroup()->SetForceAlone(force);
    Aim(kTaskSecureBridge, 4, 3);
    plan->PlaceObjective();
    const int32_t distance = (force->GetLocation() - bridge->GetMidPoint()).GetLength();
    // The distance must be strictly smaller than the limit: a force exactly at the limit is not
    // near, and one unit more takes it in. The engagement value follows the same rule and is 0
    // when no force is near.
    EXPECT_EQ(plan->GetClosestUnitToCrossing(distance), nullptr);
    EXPECT_EQ(plan->GetClosestUnitToCrossing(distance + 1), force);
    EXPECT_EQ(plan->GetEngValueNearCrossing(distance), CKepFloat());
    // The template's value of 30 counts in proportion to the force's present strength, not in
    // full.
    EXPECT_EQ(plan->GetEngValueNearCrossing(distance + 1), CKepFloat(30) * force->GetStrengthRatio());
}
