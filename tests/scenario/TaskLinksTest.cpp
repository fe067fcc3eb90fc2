/*
 * Builds small webs of tasks, plans, forces, reports and victory conditions and checks that the
 * links between them stay consistent from both sides. One group of tests works on the previous and
 * next links: joining chains, walking them, and cutting a task out. Another deletes a task and
 * then asks each neighbour whether it still refers to it. The last tests follow links the other
 * way, from a task through its plan or force, to answer planning questions. Objects are made
 * through the shared fixture, and a null database pointer is the sign that one has been deleted.
 */
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class TaskLinksTest : public ::testing::Test {
protected:
    std::vector<ScenTask*> AddTasks(int32_t count) {
        std::vector<ScenTask*> tasks;
        for (int32_t index = 0; index < count; ++index)
            tasks.push_back(fixture.AddTask(kTaskMove));
        return tasks;
    }

    // Turns the smart pointers into plain ones, keeping their order, so that a test can compare
    // the walk with a literal list of tasks.
    static std::vector<ScenTask*> Collected(const ScenTask& task) {
        std::vector<CKepPtr<ScenTask>> collected;
        task.CollectChainTasks(collected);
        std::vector<ScenTask*> tasks;
        for (const CKepPtr<ScenTask>& entry : collected)
            tasks.push_back(entry.Get());
        return tasks;
    }

    SidesFixture fixture;
};
} // namespace

TEST_F(TaskLinksTest, ChainingPutsAChainAfterTheEndOfAnother) {
    const std::vector<ScenTask*> t = AddTasks(4);
    t[1]->ChainAfter(t[0]);
    t[3]->ChainAfter(t[2]);
    // The chain of t[2] and t[3] goes after t[1], the end of t[0]'s chain.
    t[3]->ChainAfter(t[0]);
    // The call named t[3] and t[0], yet the new link lies between t[2] and t[1]: the head of the
    // one chain is hung on the tail of the other, giving 0, 1, 2, 3.
    EXPECT_EQ(t[1]->GetNextTask(), t[2]);
    EXPECT_EQ(t[2]->GetPreviousTask(), t[1]);
    EXPECT_TRUE(t[0]->IsInChain(t[3]));
    EXPECT_TRUE(t[3]->IsInChain(t[0]));
    // A task does not count as a member of its own chain.
    EXPECT_FALSE(t[0]->IsInChain(t[0]));

    // Chaining within the chain, or after itself, would close a loop: nothing changes.
    const int32_t changes = t[0]->GetChangeCounter() + t[3]->GetChangeCounter();
    t[0]->ChainAfter(t[3]);
    t[0]->ChainAfter(t[0]);
    EXPECT_EQ(t[0]->GetChangeCounter() + t[3]->GetChangeCounter(), changes);
    EXPECT_EQ(t[0]->GetPreviousTask(), nullptr);
    EXPECT_EQ(t[3]->GetNextTask(), nullptr);

    // The open tasks before, nearest first, then those after.
    EXPECT_EQ(Collected(*t[2]), (std::vector<ScenTask*>{t[1], t[0], t[3]}));
    t[1]->SetStatus(kTaskCompleted);
    t[3]->SetStatus(kTaskAbandoned);
    // A closed task is left out of the result but does not end the walk: t[0] is still found
    // behind the completed t[1].
    EXPECT_EQ(Collected(*t[2]), (std::vector<ScenTask*>{t[0]}));
}

// Damaged links cannot trap a walk: a loop ends at the first task met again, a chain longer than
// any real one after a hundred steps.
TEST_F(TaskLinksTest, ChainWalksEndOnALoopOrAfterAHundredSteps) {
    const std::vector<ScenTask*> loop = AddTasks(3);
    for (size_t index = 0; index < loop.size(); ++index) {
        // The links are set one by one because ChainAfter refuses to close a loop. With three
        // tasks the remainder makes 0, 1, 2 lead back to 0, and both directions are set so that
        // either walk meets the loop.
        loop[index]->SetNextTask(loop[(index + 1) % loop.size()]);
        loop[(index + 1) % loop.size()]->SetPreviousTask(loop[index]);
    }
    ScenTask* stranger = fixture.AddTask(kTaskMove);
    EXPECT_FALSE(loop[0]->IsInChain(stranger));
    // The walk back from loop[0] gives 2 and 1 and stops on meeting 0; the walk forward gives 1
    // and 2 and stops likewise. The two walks do not share what they have met, so each of the
    // other tasks appears twice.
    EXPECT_EQ(Collected(*loop[0]), (std::vector<ScenTask*>{loop[2], loop[1], loop[1], loop[2]}));
    stranger->ChainAfter(loop[0]);
    // The end of a loop is the last task before the starting one comes round again, here loop[2].
    EXPECT_EQ(stranger->GetPreviousTask(), loop[2]);

    const std::vector<ScenTask*> longChain = AddTasks(102);
    for (size_t index = 1; index < longChain.size(); ++index)
        longChain[index]->ChainAfter(longChain[index - 1]);
    // Index 100 lies exactly a hundred steps from the first task and is still found; index 101 is
    // one step too far. The collection keeps the same limit, giving 100 of the 101 tasks that
    // follow.
    EXPECT_TRUE(longChain[0]->IsInChain(longChain[100]));
    EXPECT_FALSE(longChain[0]->IsInChain(longChain[101]));
    EXPECT_EQ(Collected(*longChain[0]).size(), 100u);
}

TEST_F(TaskLinksTest, UnlinkingJoinsTheNeighbours) {
    const std::vector<ScenTask*> t = AddTasks(3);
    t[1]->ChainAfter(t[0]);
    t[2]->ChainAfter(t[1]);
    const int32_t firstChanges = t[0]->GetChangeCounter();
    t[1]->Delete();
    EXPECT_EQ(t[0]->GetNextTask(), t[2]);
    EXPECT_EQ(t[2]->GetPreviousTask(), t[0]);
    // Being joined to t[2] counts as a single change of t[0], so that its new link is noticed.
    EXPECT_EQ(t[0]->GetChangeCounter(), firstChanges + 1);
    // Unlinking the head leaves nothing to join, so both sides of the link become null.
    t[0]->UnlinkFromChain();
    EXPECT_EQ(t[2]->GetPreviousTask(), nullptr);
    EXPECT_EQ(t[0]->GetNextTask(), nullptr);
}

// After deletion no side list, plan, force or pending report refers to the task, and what it owned
// is gone.
TEST_F(TaskLinksTest, DeletionCutsEveryLinkToTheTask) {
    ScenSide& axis = fixture.Axis();
    ScenRealForce* force = fixture.AddSideForce(axis, {500, 500});
    ScenTask* task = fixture.AddTask(kTaskMove, force);
    task->SetTaskClass(ScenTask::kClassOwnsFormation);
    task->SetTaskType(kTaskAttack);
    task->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    // No line adds the task to either list: its codes alone bring it there. The lists must hold it
    // now, or finding them empty after the deletion would prove nothing.
    ASSERT_EQ(axis.GetAttackTasks().size(), 1u);
    ASSERT_EQ(axis.GetMarkedTasks().size(), 1u);
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    task->SetMissionPlan(plan);
    plan->AddTask(task);
    plan->AddSecondaryTask(task);
    ScenMissionPlan* led = fixture.AddMissionPlan(kTaskMove, kTaskMove);
    // This plan points at the task as its boss, while the task itself has no link to the plan set
    // here, so deletion has to find this reference from the far side.
    led->SetBossTask(task);
    force->SetCurrentTask(task);
    auto* report = fixture.Add<ScenAbandonMissionEvent>();
    report->SetTask(task);
    force->AddPendingEvent(report);
    auto* otherReport = fixture.Add<ScenAbandonMissionEvent>();
    // This report is about another task and must survive, which shows that deletion picks out the
    // reports on its own task instead of emptying the force's list.
    otherReport->SetTask(plan->GetMissionTask());
    force->AddPendingEvent(otherReport);
    // Held, so that what deletion takes out of the database can still be asked about.
    const CPtr<ScenAbandonMissionEvent> heldReport(report);
    const CPtr<ScenForceGroup> group(task->GetForceGroup());
    const CPtr<ScenTask> heldTask(task);

    task->Delete();
    EXPECT_TRUE(axis.GetAttackTasks().empty());
    EXPECT_TRUE(axis.GetMarkedTasks().empty());
    EXPECT_FALSE(plan->HasSecondaryTask(task));
    EXPECT_EQ(led->GetBossTask(), nullptr);
    EXPECT_EQ(force->GetCurrentTask(), nullptr);
    EXPECT_EQ(report->GetDatabase(), nullptr);
    EXPECT_NE(otherReport->GetDatabase(), nullptr);
    ASSERT_EQ(force->GetPendingEvents().size(), 1u);
    EXPECT_EQ(force->GetPendingEvents()[0].Get(), otherReport);
    EXPECT_EQ(group->GetDatabase(), nullptr);
    EXPECT_EQ(task->GetDatabase(), nullptr);
}

TEST_F(TaskLinksTest, AWorkingCopyLeavesItsPlansCurrentTask) {
    ScenRealForce* force = fixture.AddSideForce(fixture.Axis(), {500, 500});
    ScenTask* task = fixture.AddTask(kTaskMove, force);
    task->SetTaskClass(ScenTask::kClassMission);
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskMove, kTaskMove);
    task->SetMissionPlan(plan);
    // Only the plan's pointer to its current task is looked at here; the task was never added to
    // the plan's own lists.
    plan->SetCurrentTask(task);
    task->Delete();
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
}

// The victory condition goes even when no side lists the objective.
TEST_F(TaskLinksTest, DeletingAnObjectiveDeletesItsVictoryCondition) {
    ScenSide& axis = fixture.Axis();
    // Both passes use the same side, so the second relies on the first having left its lists
    // empty, as the checks at the end of each pass confirm.
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        ScenTask* objective = fixture.AddTask(kTaskSecure);
        objective->SetTaskClass(ScenTask::kClassObjective);
        auto* condition = fixture.Add<ScenVictoryCondition>();
        const CPtr<ScenVictoryCondition> held(condition);
        condition->SetTask(objective);
        condition->SetSide(&axis);
        axis.AddVictoryCondition(condition);
        if (listed)
            axis.AddTask(objective);
        objective->Delete();
        EXPECT_EQ(condition->GetDatabase(), nullptr);
        EXPECT_TRUE(axis.GetVictoryConditions().empty());
        EXPECT_TRUE(axis.GetTasks().empty());
    }
}

TEST_F(TaskLinksTest, AttackPlanningAsksThroughTheMissionPlan) {
    ScenRealForce* force = fixture.AddSideForce(fixture.Axis(), {500, 500});
    ScenTask* task = fixture.AddTask(kTaskAttack, force);
    task->SetTaskClass(ScenTask::kClassMission);
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskMove, kTaskMove);
    task->SetMissionPlan(plan);
    ScenTask* step = fixture.AddTask(kTaskMove, force);
    plan->AddTask(step);
    // The asking task is itself an attack, but that does not count: the answer is about the tasks
    // in the plan, and the only one added is a move.
    EXPECT_FALSE(task->PlanHasAttackTask());
    step->SetTaskType(kTaskProbe);
    EXPECT_TRUE(task->PlanHasAttackTask());
    task->SetTaskType(kTaskDefend);
    EXPECT_FALSE(task->PlanHasAttackTask()) << "only attacks and probes ask";

    // A support task is done once its plan set it aside, or once the supported force no longer
    // attacks.
    ScenTask* support = fixture.AddTask(kTaskBombard, fixture.AddSideForce(fixture.Axis(), {900, 500}));
    support->SetTaskClass(ScenTask::kClassOwnsFormation);
    ScenMissionPlan* supported = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    support->SetMissionPlan(supported);
    ScenTask* mission = supported->GetMissionTask();
    // The support task finds its plan, and the plan its mission task. That task gets a force, the
    // plan and the place of the force's current task, so that its type tells whether the supported
    // force still attacks.
    mission->SetAssignedForce(force);
    mission->SetMissionPlan(supported);
    force->SetCurrentTask(mission);
    EXPECT_FALSE(support->IsSupportTaskDone());
    mission->SetTaskType(kTaskHold);
    EXPECT_TRUE(support->IsSupportTaskDone());
    // The mission attacks again, so that being set aside is the only reason left for the next
    // answer.
    mission->SetTaskType(kTaskAttack);
    supported->AddSecondaryTask(support);
    EXPECT_TRUE(support->IsSupportTaskDone());
    // The task is still among the plan's secondary tasks, but with this class the question is
    // always answered with no.
    support->SetTaskClass(ScenTask::kClassOther);
    EXPECT_FALSE(support->IsSupportTaskDone());
}

TEST_F(TaskLinksTest, TheExecutableCheckStopsAFleeingForceAndDrawsNothingWithoutThreats) {
    ScenRealForce* force = fixture.AddSideForce(fixture.Axis(), {500, 500});
    ScenTask* task = fixture.AddTask(kTaskMove, force);
    task->SetLocation({500, 500});
    int32_t reason = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    CKepFloat needed;

    // A retreating force with no threat in sight draws nothing.
    RandomDraws draws;
    force->SetRoutStatus(kRoutRetreating);
    task->CheckExecutable(reason, crossing, needed, task->GetMoveRate());
    // Only the number of draws is checked for the retreating force; whether it may go on is left
    // open.
    EXPECT_EQ(draws.GetCount(), 0);

    // A routing force without a way to flee cannot go on.
    force->SetRoutStatus(kRoutRouting);
    // Cleared so that the code read below can only come from the second call.
    reason = 0;
    EXPECT_FALSE(task->CheckExecutable(reason, crossing, needed, task->GetMoveRate()));
    EXPECT_EQ(reason, ScenTask::kCannotGoOn);
}
