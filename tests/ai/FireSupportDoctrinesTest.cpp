#include "ai/planning/DeploymentState.h"
#include "ai/tasks/TaskBombard.h"
#include "ai/tasks/TaskFire.h"
#include "ai/tasks/TaskOnCallSupport.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "tests/ai/FireChecksTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// The shooter at (400, 500) fires at a task location; the Fire task ends at minute 60.
class FireDoctrineTest : public FireChecksTest {
protected:
    ScenRealForce* Choose(ScenTask* task) {
        CKepPtr<ScenRealForce> target;
        TaskFire::ChooseTarget(*task, target);
        return target.Get();
    }

    ScenRealForce* Enemy(int32_t index) {
        return fixture.GetCoalition().companies[static_cast<size_t>(index)];
    }
};
} // namespace

// The task is done in its end minute only: equality, not at or after.
TEST_F(FireDoctrineTest, TheFireTaskIsReachedInItsEndMinuteOnly) {
    ScenTask* task = TaskFor(shooter, kTaskFire, {400, 900});
    for (const auto& [minute, reached] :
         std::vector<std::pair<int32_t, bool>>{{59, false}, {60, true}, {61, false}}) {
        fixture.SetNow(minute);
        EXPECT_EQ(TaskFire::Instance().IsObjectiveReached(*task), reached) << minute;
    }
}

// With nobody near the aimed point the fire goes out without a target, at full weight; a force that
// cannot fire defends instead.
TEST_F(FireDoctrineTest, FireAtEmptyGroundHasNoTarget) {
    ScenTask* task = TaskFor(shooter, kTaskFire, {1000, 300});
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    TaskFire::Instance().PerformAction(*task);
    // The one draw is the sight's; the choice among no forces draws nothing.
    EXPECT_EQ(draws.GetCount(), 1);
    const std::vector<ScenFireEvent*> fired = fixture.Queued<ScenFireEvent>();
    ASSERT_EQ(fired.size(), 1U);
    EXPECT_EQ(fired[0]->GetTarget(), nullptr);
    EXPECT_EQ(fired[0]->GetAimPoint(), KSPoint<int32_t>(1000, 300));
    EXPECT_EQ(fired[0]->GetFireFactor().GetRaw(), 4096);

    shooter->SetAmmoValue(bullets, 0);
    RandomDraws::SetNextDraw(0);
    TaskFire::Instance().PerformAction(*task);
    EXPECT_EQ(fixture.Queued<ScenFireEvent>().size(), 1U);
    EXPECT_EQ(fixture.Queued<ScenDefendEvent>().size(), 1U);
}

// Two enemies within 212 m of the point (0.71 of a 300 m cell): each takes one draw of the shuffle,
// the last one too; the first draw decides which is hit.
TEST_F(FireDoctrineTest, TheShuffleDrawsOncePerForceNearThePoint) {
    ScenTask* task = TaskFor(shooter, kTaskFire, {1000, 600});
    Enemy(0)->SetLocation({1000, 600});
    Enemy(1)->SetLocation({1211, 600});
    Enemy(2)->SetLocation({1000, 812});
    RandomDraws draws;
    for (const auto& [draw, hit] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {4095, 1}}) {
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        EXPECT_EQ(Choose(task), Enemy(hit)) << draw;
        EXPECT_EQ(draws.GetCount(), 2);
    }
}

// An own force is hit only when the shooter does not see it and it stands 300 m or more away. On
// open ground the shooter sees it 1000 m off with a chance of 3776/4096: the sight's draw, after
// the one of the shuffle, decides.
TEST_F(FireDoctrineTest, AnOwnForceIsHitOnlyUnseenAndClearOfTheShooter) {
    ScenRealForce* own = axis.companies[2];
    ScenTask* task = TaskFor(shooter, kTaskFire, own->GetLocation());
    RandomDraws draws;
    const auto chooseWithSightDraw = [&](int32_t sight) {
        EXPECT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [sight](const std::vector<int32_t>& next) { return next[1] == sight; }));
        return Choose(task);
    };
    EXPECT_EQ(chooseWithSightDraw(3776), nullptr);
    EXPECT_EQ(chooseWithSightDraw(3777), own);

    shooter->SetLocation({400, 1200});
    EXPECT_EQ(chooseWithSightDraw(4095), own);
    shooter->SetLocation({400, 1201});
    EXPECT_EQ(chooseWithSightDraw(4095), nullptr);
}

namespace {
// The battery at (200, 1000) answers calls against the first Coalition company at (1600, 500).
class SupportDoctrineTest : public FireChecksTest {
protected:
    SupportDoctrineTest() {
        onCall = TaskFor(battery, kTaskOnCallSupport, {1000, 1000});
        record = fixture.AddKnownEnemy(fixture.Axis(), fixture.GetCoalition().companies[0]);
        onCall->SetObjectiveObject(record);
    }

    // The call as the engagement raises it.
    void Call(int32_t minutes) {
        onCall->SetFireMissionTime(KSDuration(minutes));
        onCall->SetFireMissionActive(true);
    }

    ScenBombardEvent* LastBurst() {
        const std::vector<ScenBombardEvent*> bursts = fixture.Queued<ScenBombardEvent>();
        return bursts.empty() ? nullptr : bursts.back();
    }

    size_t Defences() { return fixture.Queued<ScenDefendEvent>().size(); }

    ScenTask* onCall = nullptr;
    ScenIntelEnemyForce* record = nullptr;
};
} // namespace

// A new call fires 4 minutes at the enemy where it stands; the next burst 3, then 2; a burst of no
// length ends the call.
TEST_F(SupportDoctrineTest, BurstsShortenUntilTheCallEnds) {
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    EXPECT_EQ(Defences(), 1U);
    EXPECT_EQ(LastBurst(), nullptr);

    Call(0);
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    ASSERT_NE(LastBurst(), nullptr);
    EXPECT_EQ(LastBurst()->GetDuration(), KSDuration(4));
    EXPECT_EQ(onCall->GetLocation(), KSPoint<int32_t>(1600, 500));

    onCall->SetLocation({1000, 1000});
    for (const int32_t next : {3, 2, 1, 0}) {
        TaskOnCallSupport::Instance().PerformAction(*onCall);
        EXPECT_EQ(LastBurst()->GetDuration(), KSDuration(next));
    }
    EXPECT_EQ(onCall->GetLocation(), KSPoint<int32_t>(1000, 1000));
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    EXPECT_FALSE(onCall->GetFireMissionActive());
    EXPECT_EQ(Defences(), 2U);
}

// An enemy on the move is led by its speed for two minutes at half pace: 30 km/h northward puts the
// aim 500 m north, and a lead off the map stops at its edge.
TEST_F(SupportDoctrineTest, ANewBurstLeadsAMovingEnemy) {
    record->SetDeployment(kDeploymentUndeployed);
    record->SetSpeed(CKepFloat(30));
    record->SetFacing(CKepFloat());
    record->SetLocation({1600, 300});
    Call(0);
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    EXPECT_EQ(onCall->GetLocation(), KSPoint<int32_t>(1600, 0));

    record->SetLocation({1600, 1000});
    onCall->SetTaskEvent(nullptr);
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    EXPECT_EQ(onCall->GetLocation(), KSPoint<int32_t>(1600, 500));
}

// An objective that is no enemy record, such as the real force itself, is not aimed at.
TEST_F(SupportDoctrineTest, OnlyAnEnemyRecordIsAimedAt) {
    onCall->SetObjectiveObject(fixture.GetCoalition().companies[0]);
    Call(0);
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    ASSERT_NE(LastBurst(), nullptr);
    EXPECT_EQ(onCall->GetLocation(), KSPoint<int32_t>(1000, 1000));
}

// A call the guns cannot answer counts down a minute an update and ends at 0.
TEST_F(SupportDoctrineTest, AnUnansweredCallCountsDownAndEnds) {
    battery->SetAmmoValue(shells, 0);
    Call(2);
    for (const int32_t left : {1, 0}) {
        TaskOnCallSupport::Instance().PerformAction(*onCall);
        EXPECT_EQ(onCall->GetFireMissionTime(), KSDuration(left));
        EXPECT_TRUE(onCall->GetFireMissionActive());
    }
    TaskOnCallSupport::Instance().PerformAction(*onCall);
    EXPECT_FALSE(onCall->GetFireMissionActive());
    EXPECT_EQ(LastBurst(), nullptr);
    EXPECT_EQ(Defences(), 3U);
}

// A bombardment fires bursts without length while it can; while it cannot, its duration counts
// down to 0 and the battery goes on defending.
TEST_F(SupportDoctrineTest, ABombardmentFiresOrCountsDownAndDefends) {
    ScenTask* bombard = TaskFor(battery, kTaskBombard, {1600, 1000});
    TaskBombard::Instance().PerformAction(*bombard);
    ASSERT_NE(LastBurst(), nullptr);
    EXPECT_EQ(LastBurst()->GetDuration(), KSDuration(0));

    battery->SetAmmoValue(shells, 0);
    bombard->SetFireMissionTime(KSDuration(2));
    for (const int32_t left : {1, 0, 0}) {
        TaskBombard::Instance().PerformAction(*bombard);
        EXPECT_EQ(bombard->GetFireMissionTime(), KSDuration(left));
    }
    EXPECT_EQ(Defences(), 3U);
    EXPECT_EQ(fixture.Queued<ScenBombardEvent>().size(), 1U);
}
