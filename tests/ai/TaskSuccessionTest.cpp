#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// A Current plan of the force's own for the type from the start to the end where it stands.
ScenMissionPlan* AddCurrentPlan(StaffFixture& fixture, ScenRealForce* force, int32_t type, int32_t start,
                                int32_t end) {
    return fixture.AddOwnPlan(force, type, force->GetLocation(), start, end, ScenMissionPlan::kCurrent);
}

// A Future task of the plan for the force where it stands.
ScenTask* AddPlanTask(ScenMissionPlan* plan, ScenRealForce* force, int32_t type, int32_t start, int32_t end) {
    return StaffFixture::AddPlanTask(plan, force, type, force->GetLocation(), start, end);
}

class TaskSuccessionTest : public ::testing::Test {
protected:
    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenPlanScheduling& staff = company->GetPlanScheduling();
};

TEST_F(TaskSuccessionTest, TheNextTaskStartsFirstAmongThoseNotOver) {
    ScenMissionPlan* plan = AddCurrentPlan(fixture, company, kTaskDefend, 0, 300);
    AddPlanTask(plan, company, kTaskMove, 0, 10)->SetStatus(kTaskCompleted);
    AddPlanTask(plan, company, kTaskMove, 0, 20);
    AddPlanTask(plan, fixture.GetAxis().companies[1], kTaskMove, 30, 60);
    ScenTask* first = AddPlanTask(plan, company, kTaskDefend, 40, 300);
    AddPlanTask(plan, company, kTaskHold, 40, 300);
    AddPlanTask(plan, company, kTaskReorg, 50, 300);
    fixture.SetNow(20);
    EXPECT_EQ(staff.FindNextTask(*plan), first) << "ended, over, another's; the first of a tie";
    fixture.SetNow(300);
    EXPECT_EQ(staff.FindNextTask(*plan), nullptr);
}

TEST_F(TaskSuccessionTest, EndingCutsTheTimesOrGivesTheTaskUp) {
    ScenMissionPlan* plan = AddCurrentPlan(fixture, company, kTaskDefend, 0, 300);
    ScenTask* task = AddPlanTask(plan, company, kTaskMove, 30, 60);
    fixture.SetNow(20);
    staff.EndTask(*task, 0);
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
    EXPECT_EQ(task->GetStartTime(), StaffFixture::AtMinute(20));
    EXPECT_EQ(task->GetEndTime(), StaffFixture::AtMinute(20));
    EXPECT_EQ(task->GetObjectiveTime(), StaffFixture::AtMinute(20));

    ScenTask* given = AddPlanTask(plan, company, kTaskMove, 10, 60);
    staff.EndTask(*given, 3);
    EXPECT_EQ(given->GetStatus(), kTaskAbandoned);
    EXPECT_EQ(given->GetEndTime(), StaffFixture::AtMinute(60));
}

// After a task ends, the next one due within a minute runs; one due later waits behind a Hold in
// place until a minute before it, except a Reorg, which is pulled forward.
TEST_F(TaskSuccessionTest, TheNextTaskRunsOrAHoldFillsTheGap) {
    struct Case {
        int32_t type;
        int32_t start;
        bool runsNext;
        int32_t nextStart;
    };
    const Case cases[] = {
        {kTaskDefend, 21, true, 21}, {kTaskDefend, 40, false, 40}, {kTaskReorg, 40, true, 21}};
    for (const Case& c : cases) {
        StaffFixture each;
        ScenRealForce* force = each.GetAxis().companies[0];
        ScenMissionPlan* plan = AddCurrentPlan(each, force, kTaskDefend, 0, 300);
        ScenTask* ended = AddPlanTask(plan, force, kTaskMove, 0, 20);
        ScenTask* next = AddPlanTask(plan, force, c.type, c.start, 300);
        force->SetLocation({450, 520});
        each.SetNow(20);
        force->GetPlanScheduling().EndTask(*ended, 0);
        force->GetPlanScheduling().AdvancePlan(*ended, false);
        ScenTask* current = force->GetCurrentTask();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(next->GetStartTime(), StaffFixture::AtMinute(c.nextStart));
        if (c.runsNext) {
            EXPECT_EQ(current, next);
            EXPECT_EQ(next->GetStatus(), kTaskCurrent);
            continue;
        }
        EXPECT_EQ(current->GetTaskType(), kTaskHold);
        EXPECT_EQ(current->GetStartTime(), StaffFixture::AtMinute(21));
        EXPECT_EQ(current->GetEndTime(), StaffFixture::AtMinute(39));
        EXPECT_EQ(current->GetObjectiveTime(), StaffFixture::AtMinute(21));
        EXPECT_EQ(current->GetLocation(), KSPoint<int32_t>(450, 520));
        EXPECT_EQ(current->GetFormationType(), kFormationInSitu);
        EXPECT_EQ(current->GetSubjectForce(), force);
        EXPECT_TRUE(plan->ContainsTask(current));
        EXPECT_EQ(next->GetStatus(), kTaskFuture);
    }
}

// The approach of an attack ends the plan's other moves, but not the pursuit's.
TEST_F(TaskSuccessionTest, TheEndOfTheApproachEndsTheLeftoverMoves) {
    // The attack's objective lies ahead, so the attack is not over when the approach ends.
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(company, kTaskAttack, {1000, 1000}, 0, 300, ScenMissionPlan::kCurrent);
    ScenTask* approach = AddPlanTask(plan, company, kTaskMove, 0, 20);
    approach->SetPlanTaskType(1);
    ScenTask* detour = AddPlanTask(plan, company, kTaskMove, 30, 60);
    detour->SetPlanTaskType(8);
    ScenTask* pursuit = AddPlanTask(plan, company, kTaskMove, 200, 260);
    pursuit->SetPlanTaskType(6);
    ScenTask* assault = AddPlanTask(plan, company, kTaskAssault, 21, 120);
    fixture.SetNow(20);
    staff.EndTask(*approach, 0);
    staff.AdvancePlan(*approach, false);
    EXPECT_EQ(detour->GetStatus(), kTaskCompleted);
    EXPECT_EQ(detour->GetEndTime(), StaffFixture::AtMinute(20));
    EXPECT_EQ(pursuit->GetStatus(), kTaskFuture);
    EXPECT_EQ(company->GetCurrentTask(), assault);
}

// Without a next task a plan whose objective has run out holds in place to the mission's end; the
// hold's first pass finds the mission over, lets the force's own plan go and re-plans the force.
TEST_F(TaskSuccessionTest, APlanWhoseTimeRanOutHoldsToTheMissionsEnd) {
    ScenMissionPlan* plan = AddCurrentPlan(fixture, company, kTaskDefend, 0, 300);
    ScenTask* ended = AddPlanTask(plan, company, kTaskDefend, 0, 20);
    fixture.SetNow(20);
    staff.EndTask(*ended, 0);
    const ScenTask* hold = staff.CreateGapHoldTask(*ended, nullptr);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->GetTaskType(), kTaskHold);
    EXPECT_EQ(hold->GetStartTime(), StaffFixture::AtMinute(21));
    EXPECT_EQ(hold->GetEndTime(), StaffFixture::AtMinute(300));

    StaffFixture each;
    ScenRealForce* force = each.GetAxis().companies[0];
    const CPtr<ScenMissionPlan> runOut = AddCurrentPlan(each, force, kTaskDefend, 0, 300);
    runOut->GetObjectiveTask()->SetEndMinutes(StaffFixture::AtMinute(20));
    ScenTask* last = AddPlanTask(runOut, force, kTaskDefend, 0, 20);
    each.SetNow(20);
    force->GetPlanScheduling().EndTask(*last, 0);
    force->GetPlanScheduling().AdvancePlan(*last, false);
    const auto& plans = force->GetOpPlan()->GetMissionPlans();
    EXPECT_TRUE(std::none_of(plans.begin(), plans.end(), [&](const auto& held) { return held == runOut; }));
    const ScenTask* standing = force->GetCurrentTask();
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->GetTaskType(), kTaskHold);
    EXPECT_NE(standing->GetMissionPlan(), runOut.Get());
}

// An assault that took its objective leaves the attack's reorganisation its planned slot; when the
// reorganisation, begun now, would overrun its end by 3 minutes, the mission ends 3 minutes later
// and the plan's tasks are re-timed instead of run. Without an overrun, or with an hour to spare,
// the mission keeps its end and the reorganisation runs.
TEST_F(TaskSuccessionTest, AnAssaultWhoseReorganisationWouldOverrunStretchesTheMission) {
    for (const int32_t overrun : {3, 0, -60}) {
        StaffFixture each;
        ScenRealForce* force = each.GetAxis().companies[0];
        ScenPlanScheduling& scheduling = force->GetPlanScheduling();
        ScenMissionPlan* plan = AddCurrentPlan(each, force, kTaskAttack, 0, 300);
        ScenTask* assault = AddPlanTask(plan, force, kTaskAssault, 0, 20);
        assault->SetStatus(kTaskCurrent);
        ScenTask* reorg = AddPlanTask(plan, force, kTaskReorg, 30, 31);
        reorg->SetPlanTaskType(4);
        each.SetNow(20);
        const int32_t needed = PlanDoctrine::ForTask(*reorg)
                                   ->GetPhaseDurationB(*reorg, plan, false, reorg->GetRouteType(), nullptr,
                                                       CKepFloat(1), nullptr)
                                   .GetMinutes();
        ASSERT_GT(needed, 12);
        reorg->SetEndMinutes(StaffFixture::AtMinute(20 + needed - overrun));
        scheduling.EndTask(*assault, 0);
        scheduling.AdvancePlan(*assault, true);
        ScenTask* mission = plan->GetMissionTask();
        EXPECT_EQ(mission->GetEndTime(), StaffFixture::AtMinute(300 + std::max(overrun, 0))) << overrun;
        if (overrun > 0) {
            EXPECT_EQ(mission->GetChangeState(), ScenTask::kChangeOrder);
            EXPECT_EQ(reorg->GetStartTime(), StaffFixture::AtMinute(27));
            EXPECT_EQ(reorg->GetEndTime(), StaffFixture::AtMinute(20 + needed - 2 * overrun));
        } else {
            EXPECT_EQ(reorg->GetStartTime(), StaffFixture::AtMinute(21));
            EXPECT_EQ(force->GetCurrentTask(), reorg);
        }
    }
}

// A Reorg in formation followed by an Assault of the same group passes its layout on.
TEST(TaskSuccessionFormation, AReorgHandsItsLayoutToTheAssault) {
    FormationBattalion battalion;
    ScenRealForce* hq = battalion.AddBattalion(3);
    ScenTask* reorg = battalion.AddFormationTask(hq, kFormationLine, kTaskReorg);
    ScenTask* assault = battalion.AddFormationTask(hq, kFormationArrowhead, kTaskAssault);
    ScenForceFormation::RemoveFromTask(*assault);
    reorg->GetFormation()->Build(*reorg);
    ScenMissionPlan* plan = hq->GetPlanScheduling().CreateMissionPlan();
    plan->GetCoreForceGroup()->SetForceAlone(hq);
    ScenTask* mission = hq->GetPlanScheduling().CreateTask(hq, kTaskDefend, plan, ScenTask::kClassMission);
    mission->SetEndMinutes(ScenarioFixture::AtMinute(600));
    plan->SetMissionTask(mission);
    plan->SetObjectiveTask(mission);
    for (ScenTask* task : {reorg, assault}) {
        plan->AddTask(task);
        task->SetStartMinutes(ScenarioFixture::AtMinute(0));
        task->SetEndMinutes(ScenarioFixture::AtMinute(300));
        task->SetStatus(kTaskFuture);
    }
    hq->GetPlanScheduling().EndTask(*reorg, 0);
    hq->GetPlanScheduling().AdvancePlan(*reorg, false);
    const ScenForceFormation* copy = assault->GetFormation();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, reorg->GetFormation());
    EXPECT_EQ(assault->GetFormationType(), kFormationLine);
    EXPECT_EQ(copy->GetSubGroups().size(), reorg->GetFormation()->GetSubGroups().size());
    EXPECT_FALSE(assault->GetRebuildFormation());
    EXPECT_EQ(hq->GetCurrentTask(), assault);
}
} // namespace
