#include "ai/planning/DeploymentState.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {

// A company defending in its own plan until minute 1000, its group's means shaped by the test
// within the minute.
class RecoveryTest : public ::testing::Test {
protected:
    RecoveryTest() {
        MakePlan();
        company->SetCommander(commander);
        commander->SetRating1(FixedRaw(2048));
        commander->SetRating3(FixedRaw(2048));
        fixture.SetNow(1);
    }

    void MakePlan() {
        plan = fixture.AddOwnPlan(company, kTaskDefend, 1000);
        objective = plan->GetObjectiveTask();
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 1000);
    }

    // Fatigue 0.8, fitness 0.5, supply whole: 0.3 to rest off at 0.67 an hour of a thousand points.
    ForceGroupValues& TiredGroup() {
        ForceGroupValues& values = *task->GetForceGroupValues(false);
        values.ratings[ForceGroupValues::kFatigue] = FixedRaw(3277);
        values.ratings[ForceGroupValues::kFitness] = FixedRaw(2048);
        values.supplyRatio = CKepFloat(1);
        return values;
    }

    void UseClearWeather() {
        auto* region = fixture.Add<ScenWeatherRegion>();
        fixture.GetRoot().AddWeatherRegion(region);
        fixture.GetRoot().SetWeatherRegion(region);
    }

    // The recovery task started becomes the plan's mission task.
    ScenTask* RecoveryTask() const { return plan->GetMissionTask(); }

    int32_t RecoveryMinutes() const {
        return (RecoveryTask()->GetEndTime() - StaffFixture::AtMinute(2)).GetMinutes();
    }

    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenCommander* commander = fixture.Add<ScenCommander>();
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* task = nullptr;
    RandomDraws draws;
};

// e = 0.3, r = 0.67: 447 minutes from the next minute; half the supply doubles it, none
// quadruples it. Each case has a plan of its own: the rest replaces the company's Defend task.
TEST_F(RecoveryTest, ARestLastsUntilTheGroupsFatigueIsBackToAHalf) {
    struct Case {
        CKepFloat supply;
        int32_t minutes;
    };
    for (const Case& c : {Case{CKepFloat(1), 447}, Case{FixedRaw(1024), 895}, Case{CKepFloat(), 1791}}) {
        fixture.SetNow(1);
        MakePlan();
        company->SetCurrentTask(task);
        company->SetReactionStatus(kReactionNone);
        TiredGroup().supplyRatio = c.supply;
        objective->SetEndMinutes(StaffFixture::AtMinute(5000));
        ASSERT_EQ(TaskDoctrine::StartRest(*task), kReassessReplan);
        ASSERT_EQ(RecoveryTask()->GetTaskType(), kTaskRest);
        EXPECT_EQ(RecoveryMinutes(), c.minutes) << c.supply;
        EXPECT_EQ(RecoveryTask()->GetStartTime(), StaffFixture::AtMinute(2));
        EXPECT_EQ(RecoveryTask()->GetFormationType(), kFormationInSitu);
        EXPECT_EQ(company->GetReactionStatus(), kReactionResting);
    }
}

TEST_F(RecoveryTest, ARestNeverOutlastsTheObjective) {
    TiredGroup();
    objective->SetEndMinutes(StaffFixture::AtMinute(100));
    ASSERT_EQ(TaskDoctrine::StartRest(*task), kReassessReplan);
    EXPECT_EQ(RecoveryTask()->GetEndTime(), StaffFixture::AtMinute(100));
}

// Cohesion 0.5 is brought back to 0.8 / 0.9 rounded up (3642), where the tenth that re-forming to
// set off costs leaves it at 0.8: short by 1594, recovered at 0.0149 (61) a minute by an average
// leader, force and training, 26 minutes; in clear daylight, at half that pace (30), 53 minutes.
TEST_F(RecoveryTest, AReorganisationLastsUntilTheGroupsCohesionIsBack) {
    company->SetBaseEffectiveness(FixedRaw(2048));
    for (const auto& [clearDay, minutes] : {std::pair{false, 26}, std::pair{true, 53}}) {
        SCOPED_TRACE(clearDay ? "clear day" : "night");
        if (clearDay)
            UseClearWeather();
        MakePlan();
        company->SetCurrentTask(task);
        company->SetReactionStatus(kReactionNone);
        ForceGroupValues& values = *task->GetForceGroupValues(false);
        values.ratings[ForceGroupValues::kCohesion] = FixedRaw(2048);
        values.ratings[ForceGroupValues::kTraining] = FixedRaw(2048);
        ASSERT_EQ(TaskDoctrine::StartReorg(*task), kReassessReplan);
        ASSERT_EQ(RecoveryTask()->GetTaskType(), kTaskReorg);
        EXPECT_EQ(RecoveryMinutes(), minutes);
        EXPECT_EQ(company->GetReactionStatus(), kReactionReorging);
    }
    MakePlan();
    task->GetForceGroupValues(false)->ratings[ForceGroupValues::kCohesion] = FixedRaw(3277);
    EXPECT_EQ(TaskDoctrine::StartReorg(*task), kReassessContinue);
}

// Cohesion a hair short of 0.8 is back at the reorganised level within six minutes; the
// reorganisation lasts ten minutes all the same, so that it does not end as it begins and start
// again at the next look.
TEST_F(RecoveryTest, AReorganisationHoweverSlightLastsTenMinutes) {
    company->SetBaseEffectiveness(FixedRaw(2048));
    ForceGroupValues& values = *task->GetForceGroupValues(false);
    values.ratings[ForceGroupValues::kCohesion] = FixedRaw(3270);
    values.ratings[ForceGroupValues::kTraining] = FixedRaw(2048);
    ASSERT_EQ(TaskDoctrine::StartReorg(*task), kReassessReplan);
    EXPECT_EQ(RecoveryMinutes(), 10);
}

// The reorganisation's plan gives the company a task of its own, which replaces its Defend task
// there; the other company's task stays in the plan, within the 26 minutes of the
// reorganisation, so that the plan's task times agree.
TEST_F(RecoveryTest, AReorganisationReplacesTheForcesTaskAndKeepsTheOthersWithinIt) {
    company->SetBaseEffectiveness(FixedRaw(2048));
    ForceGroupValues& values = *task->GetForceGroupValues(false);
    values.ratings[ForceGroupValues::kCohesion] = FixedRaw(2048);
    values.ratings[ForceGroupValues::kTraining] = FixedRaw(2048);
    ScenRealForce* other = fixture.GetAxis().companies[1];
    ScenTask* kept = StaffFixture::AddPlanTask(plan, other, kTaskDefend, other->GetLocation(), 0, 1000);
    const CPtr<ScenTask> replaced = task;
    ASSERT_EQ(TaskDoctrine::StartReorg(*task), kReassessReplan);
    EXPECT_EQ(replaced->GetDatabase(), nullptr);
    EXPECT_TRUE(plan->ContainsTask(kept));
    EXPECT_EQ(kept->GetStartTime(), StaffFixture::AtMinute(2));
    EXPECT_EQ(kept->GetEndTime(), StaffFixture::AtMinute(28));
    EXPECT_TRUE(plan->CheckTaskTimes());
}

// At fatigue 0.7 the draw is made but cannot send the force to rest; above it a draw below
// fatigue x readiness does, and a force under an Attack never rests, however tired.
TEST_F(RecoveryTest, OnlyAForceMoreTiredThanSevenTenthsIsDrawnToRest) {
    TiredGroup();
    task->GetSituation(false).forceRating = FixedRaw(2048);
    company->SetFatigue(FixedRaw(2867));
    RandomDraws::SetNextDraw(0);
    draws.ResetCount();
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 1);

    company->SetFatigue(FixedRaw(3277));
    // 0.8 x 1.0 = 3276 or so: a draw just below rests.
    RandomDraws::SetNextDraw(3000);
    ScenMissionPlan* attacking = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    attacking->AddTask(task);
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessContinue);
    plan->AddTask(task);
    RandomDraws::SetNextDraw(3000);
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessReplan);
    EXPECT_EQ(RecoveryTask()->GetTaskType(), kTaskRest);
}

// Every guard resting or reorganising sends the force to rest whatever its fatigue; only some of
// them rebuilds the formation of a force that moves or has not deployed.
TEST_F(RecoveryTest, RecoveringGuardsRestTheForceOrReshapeItsFormation) {
    TiredGroup();
    ScenForceSituation& situation = task->GetSituation(false);
    situation.guardCount = 3;
    situation.restingCount = 1;
    situation.reorgingCount = 1;
    task->GetForceGroupValues(false)->meanDeployment = kDeploymentDeployed;
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessContinue);
    task->GetForceGroupValues(false)->meanDeployment = kDeploymentTakingCover;
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessOrdersChanged);
    EXPECT_TRUE(task->GetRebuildFormation());
    situation.guardCount = 2;
    EXPECT_EQ(TaskDoctrine::CheckRest(*task), kReassessReplan);
}

// A guard that recovers under the task's present orders is not sent them again: a recovering
// force takes a changed order as a new plan, which ends its recovery, and the next look would
// find it recovering again and rebuild again. One recovering under older orders is.
TEST_F(RecoveryTest, AFormationIsNotRebuiltAroundAGuardRecoveringUnderItsPresentOrders) {
    ScenRealForce* guard = fixture.GetAxis().companies[1];
    auto* formation = fixture.Add<ScenForceFormation>();
    for (ScenRealForce* member : {guard, fixture.GetAxis().companies[2]}) {
        auto* place = fixture.Add<ScenFormationSubGroup>();
        place->SetForceAlone(member);
        place->SetRole(kRoleLeftGuard);
        formation->AddSubGroup(place);
    }
    task->SetFormation(formation);
    task->SetChangeTime(StaffFixture::AtMinute(1));
    ScenMissionPlan* orders = fixture.AddOwnPlan(guard, kTaskDefend, 1000);
    orders->SetBossTask(task);
    orders->SetSchedulingState(task->GetChangeRevision() - 1);
    fixture.AddCurrentTask(guard, kTaskReorg, orders, 1000);
    guard->SetReactionStatus(kReactionReorging);
    company->SetCohesion(CKepFloat(1));
    ScenForceSituation& situation = task->GetSituation(false);
    situation.guardCount = 2;
    situation.reorgingCount = 1;
    task->GetForceGroupValues(false)->meanDeployment = kDeploymentTakingCover;
    EXPECT_EQ(TaskDoctrine::CheckReorg(*task), kReassessOrdersChanged);
    task->SetRebuildFormation(false);
    orders->SetSchedulingState(task->GetChangeRevision());
    EXPECT_EQ(TaskDoctrine::CheckReorg(*task), kReassessContinue);
    EXPECT_FALSE(task->GetRebuildFormation());
}
} // namespace

namespace {
// A fit force defending where its side knows of enemy and none of its own replans; elsewhere its
// checks let it go on.
TEST_F(RecoveryTest, ADefenceOnGroundTheEnemyHoldsAloneIsReplanned) {
    company->SetCohesion(CKepFloat(1));
    plan->SetMissionTask(task);
    EXPECT_EQ(TaskDoctrine::CheckCurrentTask(*task), kReassessContinue);
    ScenSideIntel& intel = *company->GetSideIntel();
    intel.SetSize(20, 20);
    intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(task->GetLocation()), 50);
    EXPECT_EQ(TaskDoctrine::CheckCurrentTask(*task), kReassessReplan);
    intel.AddAt(ScenSideIntel::kOwnTotal, GridLoc(task->GetLocation()), 50);
    EXPECT_EQ(TaskDoctrine::CheckCurrentTask(*task), kReassessContinue);
}
} // namespace
