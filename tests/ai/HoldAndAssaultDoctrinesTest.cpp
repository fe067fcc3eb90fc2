#include "ai/planning/FormationType.h"
#include "ai/tasks/TaskAssault.h"
#include "ai/tasks/TaskCrossRiverAssault.h"
#include "ai/tasks/TaskDefend.h"
#include "ai/tasks/TaskDestroy.h"
#include "ai/tasks/TaskProbe.h"
#include "ai/tasks/TaskReorg.h"
#include "ai/tasks/TaskWithdraw.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/OpenGroundMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr CKepFloat kTenthLess = CKepFloat::FromRaw(3686);

// On open ground, the first Axis company, at (400, 500), in full heart, of a template that may hold any task
// in Line; its tasks lie at (400, 800) unless it is put there.
class HoldAndAssaultTest : public StaffTest {
protected:
    HoldAndAssaultTest() {
        EstabForce* estab = fixture.AddTemplate(EstabForce::Figures());
        for (const int32_t type : {kTaskDefend, kTaskReorg, kTaskWithdraw, kTaskAssault}) {
            EstabCapability capability = *estab->GetCapability(type);
            capability.firstFormations = 1U << kFormationLine;
            estab->SetCapability(type, capability);
        }
        company->SetEstabForce(estab);
        company->SetCohesion(CKepFloat(1));
        company->GetSideIntel()->SetSize(20, 20);
    }

    ScenTask* TaskOfType(int32_t type, int32_t formation = kFormationLine) {
        ScenTask* task = fixture.AddTask(type, company);
        task->SetLocation(kPlace);
        task->SetFormationType(formation);
        task->SetRouteType(kRouteAvoidance);
        task->SetStartMinutes(StaffFixture::AtMinute(0));
        task->SetEndMinutes(StaffFixture::AtMinute(600));
        return task;
    }

    void Arrive() { company->SetLocation(kPlace); }
    void MarkEnemyAtPlace() {
        company->GetSideIntel()->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(kPlace), 50);
    }
    size_t Defences() { return fixture.Queued<ScenDefendEvent>().size(); }
    size_t Moves() { return fixture.Queued<ScenMoveEvent>().size(); }

    const KSPoint<int32_t> kPlace{400, 800};
    OpenGroundMap ground{20, 20};
    ScopedScenarioMap played{fixture.GetRoot(), ground.GetMap()};
    ScenRealForce* company = axis.companies[0];
};
} // namespace

// On its ground the force takes up the task's Line at a tenth of its cohesion and defends; a
// formation its template does not allow, In-Situ, or the one it has cost nothing.
TEST_F(HoldAndAssaultTest, OnItsGroundAForceTakesUpTheTasksFormation) {
    Arrive();
    company->SetFormation(kFormationRoadColumn);
    TaskDefend::Instance().PerformAction(*TaskOfType(kTaskDefend));
    EXPECT_EQ(company->GetFormation(), kFormationLine);
    EXPECT_EQ(company->ReadCohesion(), kTenthLess);
    EXPECT_EQ(Defences(), 1U);
    EXPECT_EQ(Moves(), 0U);

    for (const int32_t formation : {kFormationLine, kFormationInSitu, kFormationVee}) {
        TaskDefend::Instance().PerformAction(*TaskOfType(kTaskDefend, formation));
        EXPECT_EQ(company->GetFormation(), kFormationLine) << formation;
        EXPECT_EQ(company->ReadCohesion(), kTenthLess) << formation;
    }
}

// Sent back to its position, a force in Arrowhead keeps it; one in Line forms a column at a tenth
// of its cohesion, except when it reorganises. Either way its route is planned and it moves.
TEST_F(HoldAndAssaultTest, AwayFromItsGroundAForceMarchesInColumnUnlessInArrowhead) {
    company->SetFormation(kFormationArrowhead);
    ScenTask* defend = TaskOfType(kTaskDefend);
    TaskDefend::Instance().PerformAction(*defend);
    EXPECT_EQ(company->GetFormation(), kFormationArrowhead);
    EXPECT_EQ(company->ReadCohesion(), CKepFloat(1));
    EXPECT_TRUE(defend->HasRoute());
    EXPECT_EQ(Moves(), 1U);

    company->SetFormation(kFormationLine);
    TaskReorg::Instance().PerformAction(*TaskOfType(kTaskReorg));
    EXPECT_EQ(company->GetFormation(), kFormationRoadColumn);
    EXPECT_EQ(company->ReadCohesion(), CKepFloat(1));

    company->SetFormation(kFormationLine);
    TaskDefend::Instance().PerformAction(*defend);
    EXPECT_EQ(company->GetFormation(), kFormationRoadColumn);
    EXPECT_EQ(company->ReadCohesion(), kTenthLess);
    EXPECT_EQ(Defences(), 0U);
}

// A task without a location has nowhere to send its force: it defends where it stands.
TEST_F(HoldAndAssaultTest, ATaskWithoutLocationDefendsWhereItStands) {
    ScenTask* defend = TaskOfType(kTaskDefend);
    defend->SetPoints({});
    TaskDefend::Instance().PerformAction(*defend);
    EXPECT_EQ(Defences(), 1U);
    EXPECT_EQ(Moves(), 0U);
}

// A withdrawing force without a route gets one and moves; once on its location it defends and
// forgets the route.
TEST_F(HoldAndAssaultTest, AWithdrawalMovesThenDefendsOnItsLocation) {
    ScenTask* withdraw = TaskOfType(kTaskWithdraw);
    ASSERT_FALSE(withdraw->HasRoute());
    TaskWithdraw::Instance().PerformAction(*withdraw);
    EXPECT_TRUE(withdraw->HasRoute());
    EXPECT_EQ(Moves(), 1U);

    Arrive();
    TaskWithdraw::Instance().PerformAction(*withdraw);
    EXPECT_FALSE(withdraw->HasRoute());
    EXPECT_EQ(Defences(), 1U);
}

// On its objective with the enemy still in the cell, an assaulting force fights there and keeps its
// route; once the cell is clear the objective is reached and the route goes.
TEST_F(HoldAndAssaultTest, AnAssaultFightsOnItsObjectiveUntilTheCellIsClear) {
    ScenTask* assault = TaskOfType(kTaskAssault);
    TaskAssault::Instance().PerformAction(*assault);
    EXPECT_TRUE(assault->HasRoute());
    EXPECT_EQ(Moves(), 1U);

    Arrive();
    MarkEnemyAtPlace();
    EXPECT_FALSE(TaskAssault::Instance().IsObjectiveReached(*assault));
    TaskAssault::Instance().PerformAction(*assault);
    EXPECT_TRUE(assault->HasRoute());
    EXPECT_EQ(Defences(), 1U);

    company->GetSideIntel()->SetSize(20, 20);
    EXPECT_TRUE(TaskAssault::Instance().IsObjectiveReached(*assault));
    TaskAssault::Instance().PerformAction(*assault);
    EXPECT_FALSE(assault->HasRoute());
    EXPECT_EQ(Defences(), 2U);
}

// An HQ's assault with its companies in its group is reached only once each company in good order
// that carries a share of it stands on its own cleared place: the HQ that arrives first waits.
TEST_F(HoldAndAssaultTest, AnHQsAssaultWaitsForTheCompaniesThatCarryItsShares) {
    ScenRealForce* hq = axis.hq;
    ScenMissionPlan* hqPlan = fixture.AddOwnPlan(hq, kTaskAttack, kPlace, 0, 600, ScenMissionPlan::kCurrent);
    ScenTask* assault = StaffFixture::AddPlanTask(hqPlan, hq, kTaskAssault, kPlace, 0, 600);
    ScenForceGroup& group = *assault->GetForceGroup();
    group.RemoveDetachment(company);
    group.RebuildDirectSubUnits();
    hq->SetLocation(kPlace);
    const KSPoint<int32_t> share{kPlace.GetX() + 300, kPlace.GetY()};
    ScenMissionPlan* sharePlan =
        fixture.AddOwnPlan(company, kTaskAssault, share, 0, 600, ScenMissionPlan::kCurrent);
    sharePlan->SetBossTask(assault);
    EXPECT_FALSE(TaskAssault::Instance().IsObjectiveReached(*assault)) << "the company short of its place";
    company->SetRoutStatus(kRoutRouting);
    EXPECT_TRUE(TaskAssault::Instance().IsObjectiveReached(*assault)) << "the company routed";
    company->SetRoutStatus(kRoutNormal);
    company->SetLocation(share);
    EXPECT_TRUE(TaskAssault::Instance().IsObjectiveReached(*assault)) << "the company on its place";
    hq->SetLocation(share);
    EXPECT_FALSE(TaskAssault::Instance().IsObjectiveReached(*assault)) << "the HQ off its own";
}

// A Destroy task is reached from the start; a river assault exactly on its location.
TEST_F(HoldAndAssaultTest, DestroyIsReachedAtOnceAndARiverAssaultOnItsLocation) {
    ScenTask* destroy = TaskOfType(kTaskDestroy);
    ScenTask* crossing = TaskOfType(kTaskCrossRiverAssault);
    EXPECT_TRUE(TaskDestroy::Instance().IsObjectiveReached(*destroy));
    EXPECT_FALSE(TaskCrossRiverAssault::Instance().IsObjectiveReached(*crossing));
    company->SetLocation({401, 800});
    EXPECT_FALSE(TaskCrossRiverAssault::Instance().IsObjectiveReached(*crossing));
    Arrive();
    EXPECT_TRUE(TaskCrossRiverAssault::Instance().IsObjectiveReached(*crossing));
}

namespace {
// The Axis headquarters probes (400, 800) through sub-tasks of its plan for the first two
// companies, each at its own place; each company's plan has its sub-task as objective.
class ProbeDoctrineTest : public HoldAndAssaultTest {
protected:
    ProbeDoctrineTest() {
        plan = fixture.AddOwnPlan(axis.hq, kTaskProbe, kPlace, 0, 600, ScenMissionPlan::kCurrent);
        for (size_t index = 0; index < 2; ++index) {
            ScenRealForce* force = axis.companies[index];
            subTasks.push_back(
                StaffFixture::AddPlanTask(plan, force, kTaskProbe, force->GetLocation(), 0, 600));
            subPlans.push_back(PlanFor(force, subTasks.back()));
        }
    }

    ScenMissionPlan* PlanFor(ScenRealForce* force, ScenTask* objective) {
        ScenMissionPlan* own = StaffOf(force).CreateMissionPlan();
        own->SetObjectiveTask(objective);
        OpPlanOf(force).AddMissionPlan(own);
        return own;
    }

    bool IsReached(const ScenTask* task) { return TaskProbe::Instance().IsObjectiveReached(*task); }

    ScenMissionPlan* plan = nullptr;
    std::vector<ScenTask*> subTasks;
    std::vector<ScenMissionPlan*> subPlans;
};
} // namespace

// The probe is done when each probing sub-task is; one whose force has no plan for it holds the
// whole probe back.
TEST_F(ProbeDoctrineTest, AProbeIsDoneWhenEachSubProbeIs) {
    ScenTask* probe = plan->GetMissionTask();
    EXPECT_TRUE(IsReached(probe));
    axis.companies[1]->SetLocation({400, 1001});
    EXPECT_FALSE(IsReached(probe));
    axis.companies[1]->SetLocation({400, 1000});
    OpPlanOf(axis.companies[1]).RemoveMissionPlan(subPlans[1]);
    EXPECT_FALSE(IsReached(probe));
}

// A plan that attacks but probes nothing never counts as probed.
TEST_F(ProbeDoctrineTest, AProbeWhosePlanOnlyAttacksIsNeverDone) {
    for (ScenTask* subTask : subTasks)
        subTask->SetTaskType(kTaskAttack);
    EXPECT_FALSE(IsReached(plan->GetMissionTask()));
}

// A probe of its own is done only on its exact location while the side knows of no enemy there.
TEST_F(ProbeDoctrineTest, AProbeOfItsOwnIsDoneOnItsClearedLocation) {
    ScenTask* alone = TaskOfType(kTaskProbe);
    EXPECT_FALSE(IsReached(alone));
    Arrive();
    EXPECT_TRUE(IsReached(alone));
    MarkEnemyAtPlace();
    EXPECT_FALSE(IsReached(alone));
}

// A company's plan that lists its own objective as a probing sub-task leads back to itself: the
// judgement stops there and answers not done.
TEST_F(ProbeDoctrineTest, PlansThatLeadToThemselvesAreNotDone) {
    subPlans[0]->AddTask(subTasks[0]);
    EXPECT_FALSE(IsReached(subTasks[0]));
    EXPECT_FALSE(IsReached(plan->GetMissionTask()));
}
