#include "ai/planning/DeploymentState.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The Axis's first company at (400, 500) on a Defend task engages the Coalition's companies, which
// show an assault; the Axis battery can be turned on them.
class EngagementTest : public ::testing::Test {
protected:
    EngagementTest() {
        fixture.SetNow(30);
        ScenSideIntel& intel = fixture.Axis().GetPlannerIntel();
        if (intel.GetWidth() == 0)
            intel.SetSize(64, 64);
        ScenMissionPlan* plan = fixture.AddOwnPlan(force, kTaskDefend, 600);
        task = fixture.AddCurrentTask(force, kTaskDefend, plan, 600);
        for (ScenRealForce* enemy : enemies) {
            ScenMissionPlan* attack = fixture.AddOwnPlan(enemy, kTaskAttack, 600);
            fixture.AddCurrentTask(enemy, kTaskAssault, attack, 600);
            records.push_back(fixture.AddKnownEnemy(fixture.Axis(), enemy));
        }
    }

    // The enemy that far east of the force with the believed strength at its cell.
    ScenIntelEnemyForce* PlaceEastBy(size_t index, int32_t distance, int32_t strength) {
        enemies[index]->SetLocation({force->GetLocation().GetX() + distance, force->GetLocation().GetY()});
        ScenIntelEnemyForce* record = records[index];
        record->CopyFromRealForce();
        record->SetDeployment(kDeploymentUndeployed);
        const GridLoc cell(record->GetLocation());
        ScenSideIntel& intel = fixture.Axis().GetPlannerIntel();
        intel.Clear();
        intel.AddAt(ScenSideIntel::kEnemyTotal, cell, strength);
        return record;
    }

    int32_t CountStrikeRequests() const {
        return task->GetDatabase()->GetObjectCount(ScenStrikeRequest::kClassID);
    }

    // The battery as an engaging sub-unit on call, its fire reaching 5000 metres and worth the
    // value per shot.
    std::vector<SupportUnitEntry> Battery(int32_t value, int32_t count = 1) {
        EstabForce::Figures figures;
        EstabForce* estab = fixture.AddTemplate(figures);
        EstabFireValueRow row;
        row.bombardRange = 5000;
        row.bombardValue = static_cast<int16_t>(value);
        estab->SetFireValues(0, row);
        estab->SetFireValues(1, row);
        estab->SetCapability(kTaskOnCallSupport, EstabCapability{});
        std::vector<SupportUnitEntry> entries;
        for (int32_t i = 0; i < count; ++i) {
            ScenRealForce* unit = i == 0 ? fixture.GetAxis().battery : fixture.GetAxis().companies[1 + i];
            unit->SetEstabForce(estab);
            unit->SetGunRatio(CKepFloat(1));
            unit->SetTraining(CKepFloat(1));
            ScenMissionPlan* plan = fixture.AddOwnPlan(unit, kTaskOnCallSupport, 600);
            fixture.AddCurrentTask(unit, kTaskOnCallSupport, plan, 600)->SetLocation({650, 1300});
            entries.push_back({unit, false, CKepFloat(1)});
        }
        return entries;
    }

    StaffFixture fixture;
    ScenRealForce* force = fixture.GetAxis().companies[0];
    std::vector<ScenRealForce*> enemies{fixture.GetCoalition().companies[0],
                                        fixture.GetCoalition().companies[1]};
    std::vector<ScenIntelEnemyForce*> records;
    ScenTask* task = nullptr;
};
} // namespace

// The engagement priority, exactly: reach 2000, the enemy 250 metres off (d = 400) showing an
// assault, Normal, undeployed and soft. An Attack task with s = 500 gets 0.8 x 1.5 + 0.4, held to
// 1.0; a Defend task with s = 100 keeps 0.8 (3277); 150 metres short of the reach it has the floor
// 0.1 (410); a fortified, hard enemy keeps 0.15 x 0.67 of it (328); a strength under 30 takes 0.4
// off (1639), and off the floor leaves 0.
TEST_F(EngagementTest, ThePriorityWeighsDistanceStateAndStrength) {
    ASSERT_EQ(PlaceEastBy(0, 250, 500)->GetTaskType(), kTaskAssault);
    task->SetTaskType(kTaskAttack);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 2000).GetRaw(), 4096);
    task->SetTaskType(kTaskDefend);
    PlaceEastBy(0, 250, 100);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 2000).GetRaw(), 3277);
    PlaceEastBy(0, 850, 100);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 1000).GetRaw(), 410);
    PlaceEastBy(0, 250, 100);
    EstabForce::Figures hard;
    hard.targetClass = kTargetHard;
    records[0]->SetEstabForce(fixture.AddTemplate(hard));
    records[0]->SetDeployment(kDeploymentFortified);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 2000).GetRaw(), 328);
    PlaceEastBy(0, 250, 20);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 2000).GetRaw(), 1639);
    PlaceEastBy(0, 850, 20);
    EXPECT_EQ(TaskDoctrine::GetEngagementPriority(*task, *records[0], 1000).GetRaw(), 0);
}

// With no engaging sub-unit and no strike allowed nothing happens and nothing is drawn.
TEST_F(EngagementTest, NothingToEngageWithDrawsNothing) {
    std::vector<ScenIntelEnemyForce*> list{PlaceEastBy(0, 250, 500)};
    std::vector<SupportUnitEntry> none;
    RandomDraws draws;
    TaskDoctrine::EngageEnemies(*task, list, none, 0, 2000);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(CountStrikeRequests(), 0);
}

// Strikes: the allowance shrinks by one per request over the whole call, so two enemies with an
// allowance of 2 get one request each, one attempt draw each. A moving enemy far from any friend
// gets none: its aim point lies ahead of it where no friend can guide the strike.
TEST_F(EngagementTest, StrikesAreCountedOverTheCallAndNeedAGuideAhead) {
    std::vector<ScenIntelEnemyForce*> list{PlaceEastBy(0, 250, 500), PlaceEastBy(1, 300, 500)};
    std::vector<SupportUnitEntry> none;
    const int32_t before = CountStrikeRequests();
    RandomDraws draws;
    TaskDoctrine::EngageEnemies(*task, list, none, 2, 2000);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(CountStrikeRequests(), before + 2);

    std::vector<ScenIntelEnemyForce*> far{PlaceEastBy(0, 2500, 500)};
    far.front()->SetSpeed(CKepFloat(10));
    far.front()->SetFacing(CKepFloat());
    RandomDraws::SetNextDraw(0);
    draws.ResetCount();
    TaskDoctrine::EngageEnemies(*task, far, none, 1, 6000);
    EXPECT_EQ(draws.GetCount(), 1);
    EXPECT_EQ(CountStrikeRequests(), before + 2);
}

// A sub-unit turned on an assaulting enemy 250 metres off (d = 400) fires at Normal rate; its fire
// mission lasts (4 x 0.75) x 0.75 = 2 minutes from 800 metres off with fresh, trained gunners, its
// support call active. One draw for the one free entry.
TEST_F(EngagementTest, ATaskedSubUnitFiresAMissionAtTheEnemy) {
    std::vector<ScenIntelEnemyForce*> list{PlaceEastBy(0, 250, 500)};
    std::vector<SupportUnitEntry> engaging = Battery(100);
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    TaskDoctrine::EngageEnemies(*task, list, engaging, 0, 2000);
    EXPECT_EQ(draws.GetCount(), 1);
    ASSERT_TRUE(engaging[0].allocated);
    const ScenTask* mission = engaging[0].force->GetCurrentTask();
    ASSERT_EQ(mission->GetLocation(), KSPoint<int32_t>(650, 1300));
    EXPECT_EQ(mission->GetRateOfFire(), kRateOfFireNormal);
    EXPECT_EQ(mission->GetFireMissionTime().GetMinutes(), 2);
    EXPECT_TRUE(mission->GetFireMissionActive());
}

// Once the committed fire reaches four times the enemy's strength no further sub-unit is tasked
// against it, and none is drawn for: the first unit's 2000 fills 4 x 500.
TEST_F(EngagementTest, CommitmentStopsAtFourTimesTheStrength) {
    std::vector<ScenIntelEnemyForce*> list{PlaceEastBy(0, 250, 500)};
    std::vector<SupportUnitEntry> engaging = Battery(2000, 2);
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    TaskDoctrine::EngageEnemies(*task, list, engaging, 0, 2000);
    EXPECT_EQ(draws.GetCount(), 1);
    EXPECT_TRUE(engaging[0].allocated);
    EXPECT_FALSE(engaging[1].allocated);
}

// The enemy reaction of the plan scheduler: with a staff air flight at hand, an assault looks for
// enemies around its objective (1200 metres off, so within at least 1500 metres of it) and calls a
// strike on one 1000 metres beyond the objective; the same force on a Defend task looks around
// itself only and does not reach it.
TEST_F(EngagementTest, AnAssaultLooksForEnemiesAroundItsObjective) {
    fixture.Axis().OnCASArrival(nullptr);
    ASSERT_EQ(fixture.Axis().GetStaffAirSupport().size(), 1u);
    enemies[1]->SetLocation({1600, 1500});
    ASSERT_EQ(enemies[1]->GetLocation(), KSPoint<int32_t>(1600, 1500));
    records[1]->CopyFromRealForce();
    fixture.Axis().GetPlannerIntel().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(records[1]->GetLocation()),
                                           500);
    fixture.Axis().RemoveKnownEnemy(*enemies[0]);
    const int32_t before = CountStrikeRequests();
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    force->GetPlanScheduling().ReactToEnemies(*task);
    EXPECT_EQ(CountStrikeRequests(), before);

    task->SetTaskType(kTaskAssault);
    task->SetLocation({1600, 500});
    RandomDraws::SetNextDraw(0);
    force->GetPlanScheduling().ReactToEnemies(*task);
    EXPECT_EQ(CountStrikeRequests(), before + 1);
}

// On-call support for the Axis headquarters, which has no superior: only its own sub-units that
// stand deployed on an on-call task, at weight 1.0 and without a draw; the companies on no such
// task and the headquarters itself are left out.
TEST_F(EngagementTest, OnCallSupportComesFromTheReadySubUnits) {
    Battery(100);
    ScenRealForce* battery = fixture.GetAxis().battery;
    battery->SetDeployment(kDeploymentDeployed);
    ScenForceGroup group;
    group.SetForceAlone(fixture.GetAxis().hq);
    const ScenForceGroup::ForceList detached = group.GetDetachments();
    for (const CKepIDPtr<ScenRealForce>& unit : detached)
        group.RemoveDetachment(unit.Get());
    group.RebuildDirectSubUnits();
    ASSERT_GT(group.GetDirectSubUnits().size(), 1u);
    std::vector<SupportUnitEntry> units;
    RandomDraws draws;
    CollectOnCallSupportUnits(group, units, true);
    EXPECT_EQ(draws.GetCount(), 0);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].force.Get(), battery);
    EXPECT_EQ(units[0].weight, CKepFloat(1));
    EXPECT_FALSE(units[0].allocated);
}
