#include "tests/ai/FireChecksTest.h"

#include "ai/planning/DeploymentState.h"
#include "ai/tasks/FireCheckReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskFire.h"
#include "data/estab/EstabCodes.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {
// The shooter stands at (400, 500); its rifles reach 1000 m.
class CanFireAtTest : public FireChecksTest {
protected:
    bool Check(ScenTask* task, const KSPoint<int32_t>& at, const ScenIntelEnemyForce* record = nullptr) {
        reason = -1;
        return TaskFire::Instance().CanFireAt(*task, reason, record, at);
    }

    // The side's record of the first Coalition company, moved to the point, of a template of the
    // target kind.
    ScenIntelEnemyForce* EnemyOfKind(int32_t targetKind, const KSPoint<int32_t>& at) {
        EstabForce::Figures figures;
        figures.targetClass = targetKind;
        ScenRealForce* enemy = fixture.GetCoalition().companies[0];
        enemy->SetEstabForce(fixture.AddTemplate(figures));
        enemy->SetLocation(at);
        return fixture.AddKnownEnemy(fixture.Axis(), enemy);
    }

    int32_t reason = -1;
};
} // namespace

// A Fire task is held back from a cell where only own troops are known; with any enemy known there
// it fires. Other tasks do not look.
TEST_F(CanFireAtTest, AFireTaskSparesACellWhereOnlyOwnTroopsAreKnown) {
    const KSPoint<int32_t> point{400, 1300};
    ScenTask* fire = TaskFor(shooter, kTaskFire, point);
    AddToLayer(ScenSideIntel::kOwnTotal, point);
    EXPECT_FALSE(Check(fire, point));
    EXPECT_EQ(reason, kFireOwnTroopsAtTarget);
    EXPECT_TRUE(Check(TaskFor(shooter, kTaskHold, point), point));

    AddToLayer(ScenSideIntel::kEnemyTotal, point);
    EXPECT_TRUE(Check(fire, point));
}

// Whether the shooter sees the point is a draw against the sight's chance; unseen, it does not fire.
TEST_F(CanFireAtTest, AnUnseenPointIsNotFiredOn) {
    ScenTask* fire = TaskFor(shooter, kTaskFire, {400, 1300});
    RandomDraws draws;
    RandomDraws::SetNextDraw(4095);
    EXPECT_FALSE(Check(fire, {400, 1300}));
    EXPECT_EQ(reason, kFireNotSeen);
    EXPECT_EQ(draws.GetCount(), 1);
}

// A point at exactly the rifles' largest range is out of their reach; a metre nearer it is not.
// Without ammunition nothing reaches.
TEST_F(CanFireAtTest, APointAtTheLargestRangeIsOutOfReach) {
    ScenTask* fire = TaskFor(shooter, kTaskFire, {400, 1500});
    EXPECT_FALSE(Check(fire, {400, 500 + kRifleRange}));
    EXPECT_EQ(reason, kFireNoAmmunition);
    EXPECT_TRUE(Check(fire, {400, 499 + kRifleRange}));
    EXPECT_TRUE(TaskDoctrine::CheckWeaponReach(*shooter, *rifle, kFireAntiPersonnel, kRifleRange - 1));
    EXPECT_FALSE(TaskDoctrine::CheckWeaponReach(*shooter, *rifle, kFireAntiArmour, 0));

    shooter->SetAmmoValue(bullets, 0);
    EXPECT_FALSE(Check(fire, {400, 600}));
    EXPECT_EQ(reason, kFireNoAmmunition);
}

// Engaged this minute, the force is not ready even with no interval to wait; it is the minute
// after. With an interval of 10 minutes it is ready only once they have passed.
TEST_F(CanFireAtTest, AForceEngagedThisMinuteIsNotReady) {
    ScenTask* fire = TaskFor(shooter, kTaskFire, {400, 900});
    shooter->SetLastEngagedTime();
    EXPECT_FALSE(Check(fire, {400, 900}));
    EXPECT_EQ(reason, kFireNotReady);
    fixture.SetNow(1);
    EXPECT_TRUE(Check(fire, {400, 900}));

    SetReadyTime(kTaskFire, 10);
    fixture.SetNow(10);
    EXPECT_FALSE(Check(fire, {400, 900}));
    EXPECT_EQ(reason, kFireNotReady);
    fixture.SetNow(11);
    EXPECT_TRUE(Check(fire, {400, 900}));
}

// The target kind of a record decides which fire values and weapons count: rifles do nothing to a
// hard target, whatever the values say.
TEST_F(CanFireAtTest, TheTargetKindPicksTheFireValuesAndWeapons) {
    ScenTask* fire = TaskFor(shooter, kTaskFire, {400, 900});
    EXPECT_FALSE(Check(fire, {400, 900}, EnemyOfKind(kTargetHard, {400, 900})));
    EXPECT_EQ(reason, kFireNoCapability);
    EXPECT_TRUE(Check(fire, {400, 900}, EnemyOfKind(kTargetMixed, {400, 900})));
    EXPECT_TRUE(Check(fire, {400, 900}, EnemyOfKind(kTargetSoft, {400, 900})));
    // The record's place counts, not the point's.
    EXPECT_FALSE(Check(fire, {400, 900}, EnemyOfKind(kTargetSoft, {400, 1600})));
    EXPECT_EQ(reason, kFireNoAmmunition);

    EstabFireValueRow values = estab->GetFireValues(1);
    values.hard[0] = 10;
    estab->SetFireValues(1, values);
    EXPECT_FALSE(Check(fire, {400, 900}, EnemyOfKind(kTargetHard, {400, 900})));
    EXPECT_EQ(reason, kFireNoAmmunition);
}

namespace {
// The battery at (200, 1000) bombards (1600, 1000), 1400 m away, within its guns' 5000 m.
class CanBombardTest : public FireChecksTest {
protected:
    CanBombardTest() { task = TaskFor(battery, kTaskBombard, {1600, 1000}); }

    int32_t Reason() {
        int32_t reason = -1;
        const bool can = TaskDoctrine::CanBombard(*task, reason);
        EXPECT_EQ(can, reason == kFireCleared);
        return reason;
    }

    void SetGunRange(int32_t range) {
        EstabFireEntry entry = gun->GetFireEntry(kFireBombard);
        entry.steps[0].range = range;
        gun->SetFireEntry(kFireBombard, entry);
    }

    ScenTask* task = nullptr;
};
} // namespace

// The gun list rounds each line's guns with one draw.
TEST_F(CanBombardTest, ADeployedReadyIdleBatteryInRangeBombardsAfterOneDraw) {
    RandomDraws draws;
    EXPECT_EQ(Reason(), kFireCleared);
    EXPECT_EQ(draws.GetCount(), 1);
}

// The causes, each alone, in the order the check tells them.
TEST_F(CanBombardTest, EachCauseGivesItsReason) {
    task->SetFireMissionTime(KSDuration(3));
    EXPECT_EQ(Reason(), kFireCallRunning);
    task->SetFireMissionTime(KSDuration(0));

    SetReadyTime(kTaskBombard, 10);
    battery->SetLastEngagedTime();
    EXPECT_EQ(Reason(), kFireNotReady);
    battery->SetDeployment(kDeploymentUndeployed);
    EXPECT_EQ(Reason(), kFireNotReady);
    SetReadyTime(kTaskBombard, 0);
    EXPECT_EQ(Reason(), kFireNotDeployed);
    battery->SetDeployment(kDeploymentDeployed);

    SetGunRange(1400);
    EXPECT_EQ(Reason(), kFireOutOfRange);
    battery->SetAmmoValue(shells, 0);
    EXPECT_EQ(Reason(), kFireNoAmmunition);
    SetGunRange(1401);
    EXPECT_EQ(Reason(), kFireNoAmmunition);
    battery->SetAmmoValue(shells, 100);
    EXPECT_EQ(Reason(), kFireCleared);

    battery->SetGunRatio(CKepFloat());
    EXPECT_EQ(Reason(), kFireNoCapability);
    AddToLayer(ScenSideIntel::kOwnTotal, task->GetLocation());
    EXPECT_EQ(Reason(), kFireOwnTroopsAtTarget);
    battery->ClearEquipment();
    EXPECT_EQ(Reason(), kFireNoGuns);
}

// For bombardment no interval means always ready, even just after an engagement.
TEST_F(CanBombardTest, WithoutIntervalABatteryIsReadyTheMinuteItWasEngaged) {
    battery->SetLastEngagedTime();
    EXPECT_EQ(Reason(), kFireCleared);
}

// On call, the check looks for own troops where the called-for enemy stands, not at the location.
TEST_F(CanBombardTest, OnCallTheOwnTroopsAreLookedForAtTheCalledForEnemy) {
    ScenTask* onCall = TaskFor(battery, kTaskOnCallSupport, {1600, 1000});
    ScenRealForce* enemy = fixture.GetCoalition().companies[0];
    onCall->SetObjectiveObject(fixture.AddKnownEnemy(fixture.Axis(), enemy));
    AddToLayer(ScenSideIntel::kOwnTotal, onCall->GetLocation());
    int32_t reason = -1;
    EXPECT_TRUE(TaskDoctrine::CanBombard(*onCall, reason));
    AddToLayer(ScenSideIntel::kOwnTotal, enemy->GetLocation());
    EXPECT_FALSE(TaskDoctrine::CanBombard(*onCall, reason));
    EXPECT_EQ(reason, kFireOwnTroopsAtTarget);
}
