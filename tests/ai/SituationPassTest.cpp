#include "ai/planning/DeploymentState.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The Axis's first company at (400, 500) on a Defend task of middling aggression looks at the
// Coalition's first company, which the Axis knows of.
class SituationPassTest : public ::testing::Test {
protected:
    SituationPassTest() {
        fixture.SetNow(30);
        force->SetEstabForce(fixture.AddTemplate(figures));
        force->SetCount(figures.personnel);
        enemy->SetEstabForce(fixture.AddTemplate(figures));
        enemy->SetCount(figures.personnel);
        ScenMissionPlan* plan = fixture.AddOwnPlan(force, kTaskDefend, 600);
        task = fixture.AddCurrentTask(force, kTaskDefend, plan, 600);
        task->SetAggression(CKepFloat::FromRaw(2048));
    }

    // The enemy company that far east of the force, its record a true picture of it now, among the
    // force's visible threats.
    ScenIntelEnemyForce* PlaceEnemyEastBy(int32_t distance) {
        enemy->SetLocation({force->GetLocation().GetX() + distance, force->GetLocation().GetY()});
        if (!record)
            record = fixture.AddKnownEnemy(fixture.Axis(), enemy);
        record->CopyFromRealForce();
        force->GetVisibleThreats().Update(5000);
        return record;
    }

    int32_t Contact() const { return force->GetFootprintExtent() + enemy->GetFootprintExtent(); }

    // The situation pass with the willingness draw given; answers whether it ended the pass and
    // counts the draws.
    bool CheckWithDraw(int32_t raw) {
        RandomDraws draws;
        RandomDraws::SetNextDraw(raw);
        const bool handled = TaskDoctrine::CheckSituation(*task);
        drawsMade = draws.GetCount();
        return handled;
    }

    // Small arms that reach 3000 metres against soft targets.
    void ArmWithRifles() {
        EstabFireValueRow row;
        row.soft.fill(100);
        force->GetEstabForce()->SetFireValues(0, row);
        force->GetEstabForce()->SetFireValues(1, row);
        force->SetSmallArmsRatio(CKepFloat(1));
        force->SetGunRatio(CKepFloat(1));
    }

    const ScenFireEvent* Fire() const { return fixture.QueuedFor<ScenFireEvent>(force); }
    bool Defends() const { return fixture.QueuedFor<ScenDefendEvent>(force) != nullptr; }

    StaffFixture fixture;
    EstabForce::Figures figures;
    ScenRealForce* force = fixture.GetAxis().companies[0];
    ScenRealForce* enemy = fixture.GetCoalition().companies[0];
    ScenIntelEnemyForce* record = nullptr;
    ScenTask* task = nullptr;
    int32_t drawsMade = 0;
};
} // namespace

// Without visible threats the pass does nothing and draws nothing, whatever the force's state.
TEST_F(SituationPassTest, AForceWithoutThreatsIsNotHandled) {
    for (const int32_t status : {kRoutNormal, kRoutHalted, kRoutRoutRecovery}) {
        force->SetRoutStatus(status);
        EXPECT_FALSE(CheckWithDraw(0)) << status;
        EXPECT_EQ(drawsMade, 0) << status;
    }
}

// An enemy in contact (at exactly the two extents) is fired on at once, even when last seen long
// ago: the willingness draw is the only one.
TEST_F(SituationPassTest, AnEnemyInContactIsFiredOnAtOnce) {
    PlaceEnemyEastBy(Contact());
    fixture.SetNow(60);
    ASSERT_TRUE(CheckWithDraw(0));
    EXPECT_EQ(drawsMade, 1);
    ASSERT_NE(Fire(), nullptr);
    EXPECT_EQ(Fire()->GetTarget(), enemy);
    EXPECT_EQ(Fire()->GetAimPoint(), record->GetLocation());
}

// A Normal force on a task of aggression 0.35 is unwilling to fire (threshold 0), but an enemy in
// contact still makes it defend, halt and face it.
TEST_F(SituationPassTest, ATimidForceDoesNotFireButFacesAnEnemyInContact) {
    task->SetAggression(CKepFloat::FromRaw(1434)); // 0.35
    PlaceEnemyEastBy(Contact());
    EXPECT_TRUE(CheckWithDraw(1));
    EXPECT_EQ(Fire(), nullptr);
    EXPECT_TRUE(Defends());
    EXPECT_EQ(force->GetRoutStatus(), kRoutHalted);
    EXPECT_EQ(force->GetFacing(), force->GetLocation().BearingTo(enemy->GetLocation()));
}

// Two forces on the same point are in contact; the force then halts and defends, turned without a
// bearing (towards the heaviest fire).
TEST_F(SituationPassTest, ForcesOnOnePointAreInContactWithoutBearing) {
    task->SetAggression(CKepFloat::FromRaw(1434));
    PlaceEnemyEastBy(0);
    EXPECT_TRUE(CheckWithDraw(1));
    EXPECT_EQ(force->GetRoutStatus(), kRoutHalted);
    EXPECT_TRUE(Defends());
}

// Out of contact and not drawn to fire (the threat was last seen 6 minutes ago): a Halted or
// recovering force still defends and the pass ends; a Retreating one is left to the rest of the
// pass; a static force does nothing.
TEST_F(SituationPassTest, ForcesThatDoNotFireDefendByStatus) {
    PlaceEnemyEastBy(Contact() + 500);
    fixture.SetNow(36);
    struct Case {
        int32_t status;
        bool handled;
    };
    for (const Case& c :
         {Case{kRoutHalted, true}, Case{kRoutRetreatRecovery, true}, Case{kRoutRetreating, false}}) {
        force->SetRoutStatus(c.status);
        EXPECT_EQ(CheckWithDraw(0), c.handled) << c.status;
        EXPECT_EQ(Fire(), nullptr) << c.status;
    }
    figures.combatClass = kCombatStatic;
    force->GetEstabForce()->SetFigures(figures);
    force->SetRoutStatus(kRoutNormal);
    EXPECT_FALSE(CheckWithDraw(0));
}

// The danger check: never for the force's own location, nor for a point where the enemy has no
// combat power, and no draw is made.
TEST_F(SituationPassTest, NoDangerAtHomeOrWithoutEnemyPower) {
    RandomDraws draws;
    EXPECT_FALSE(TaskDoctrine::IsPointTooDangerous(*task, force->GetLocation()));
    EXPECT_FALSE(TaskDoctrine::IsPointTooDangerous(*task, {5000, 5000}));
    EXPECT_EQ(draws.GetCount(), 0);
}

// The reaction draws: from a measure of 0.05 the force always reacts; at 0.02 (raw 82) with a
// chance of about 0.4 (raw 1640 reacts, 1641 not); in an assault 0.05 gives about 0.75 (153 x 20 =
// 3060 reacts, 3061 not). One draw each.
TEST_F(SituationPassTest, ReactionsDrawAgainstTwentyTimesThePressure) {
    ForceGroupValues values;
    struct Case {
        int32_t measure;
        int32_t type;
        int32_t draw;
        bool reacts;
    };
    const Case cases[] = {{205, kTaskDefend, 4095, true},
                          {82, kTaskDefend, 1640, true},
                          {82, kTaskDefend, 1641, false},
                          {205, kTaskAssault, 3060, true},
                          {205, kTaskAssault, 3061, false}};
    for (const Case& c : cases) {
        task->SetTaskType(c.type);
        values.meanFirePressure = CKepFloat::FromRaw(c.measure);
        values.meanBombardPressure = values.meanFirePressure;
        values.meanAirPressure = values.meanFirePressure;
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(TaskDoctrine::ReactsToFire(*task, &values), c.reacts) << c.measure << " " << c.draw;
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(TaskDoctrine::ReactsToBombardment(*task, &values), c.reacts);
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(TaskDoctrine::ReactsToAirStrike(*task, &values), c.reacts);
        EXPECT_EQ(draws.GetCount(), 3);
    }
}

// A Withdraw task of a Halted force engaged and fired on in the last minute wants to fire with
// 0.3125 x 1.25 x 1.5 x 0.5 = 0.29 (raw 1200); the plain Defend task of a Normal force with 0.25.
TEST_F(SituationPassTest, TheWishToFireWeighsStateAndTask) {
    EXPECT_EQ(TaskDoctrine::GetFireWish(*task).GetRaw(), 1024);
    task->SetTaskType(kTaskWithdraw);
    force->SetRoutStatus(kRoutHalted);
    force->SetLastEngagedTime();
    force->SetLastFireTimeA();
    EXPECT_EQ(TaskDoctrine::GetFireWish(*task).GetRaw(), 1200);
}

// Out of contact, a single visible threat that passes its draw is the pick without a weighted
// draw: the willingness draw and the threat's draw. A threat last seen 6 minutes ago is never
// picked.
TEST_F(SituationPassTest, ASingleThreatNeedsNoWeightedPick) {
    ArmWithRifles();
    std::vector<ScenIntelEnemyForce*> threats{PlaceEnemyEastBy(Contact() + 300)};
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    ASSERT_TRUE(TaskDoctrine::FireAtThreats(*task, threats));
    EXPECT_EQ(draws.GetCount(), 1);
    fixture.SetNow(36);
    draws.ResetCount();
    EXPECT_FALSE(TaskDoctrine::FireAtThreats(*task, threats));
    EXPECT_EQ(draws.GetCount(), 0);
}

// The aim: a believed location 150 metres off the real force (terrain cells of at most 200
// metres) is good enough to aim at the force; 250 metres off it is not, and the fire goes at the
// point alone.
TEST_F(SituationPassTest, OnlyAnAccuratePictureNamesTheTarget) {
    ASSERT_LE(ScenScenario::Get()->GetTerrainTable()->GetCellSize(), 200);
    std::vector<ScenIntelEnemyForce*> threats{PlaceEnemyEastBy(Contact())};
    for (const int32_t off : {150, 250}) {
        record->SetLocation({enemy->GetLocation().GetX() - off, enemy->GetLocation().GetY()});
        ASSERT_TRUE(TaskDoctrine::FireAtThreats(*task, threats));
        EXPECT_EQ(Fire()->GetTarget(), off == 150 ? enemy : nullptr) << off;
        EXPECT_EQ(Fire()->GetAimPoint(), record->GetLocation()) << off;
    }
}
