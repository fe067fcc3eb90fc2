#include "ai/planning/DeploymentState.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/ScenUnitThreat.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/VersionedArchive.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {
// An own force in the middle of the ground and the own side's records of enemy forces around it.
class VisibleThreatsTest : public ::testing::Test, public IntelFixture {
protected:
    VisibleThreatsTest() {
        GetGround().GetMap().SetVisibilityFactor(0, CKepFloat(1));
        Play();
        KSRandom::Seed(11);
        m_force = AddSideForce(Own(), AddFiringTemplate(100), {3000, 3000});
    }

    // A fresh record, known to the own side, of an enemy force at the point.
    ScenIntelEnemyForce* KnownEnemyAt(const KSPoint<int32_t>& at) {
        ScenIntelEnemyForce* record = AddRecord(AddSideForce(Enemy(), AddFiringTemplate(100), at));
        Own().AddKnownEnemy(record);
        return record;
    }

    ScenRealForce* m_force;
};

// Footprints that touch give 1.0 in any weather; beyond the visibility 0, never rolled.
TEST_F(VisibleThreatsTest, TheLevelTellsContactSightAndNothing) {
    ScenUnitThreat touching(m_force, KnownEnemyAt({3300, 3000}));
    touching.UpdateLevel();
    EXPECT_EQ(touching.GetLevel(), CKepFloat(1));

    GetGround().GetMap().SetVisibilityFactor(0, CKepFloat::FromRaw(410));
    ASSERT_EQ(m_force->GetWeatherVisibilityFactor(), 1000);
    ScenUnitThreat far(m_force, KnownEnemyAt({4100, 3000}));
    far.UpdateLevel();
    EXPECT_EQ(far.GetLevel(), CKepFloat());
    const int32_t state = KSRandom::GetState();
    for (int32_t roll = 0; roll < 20; ++roll)
        EXPECT_FALSE(far.RollThreat());
    EXPECT_EQ(KSRandom::GetState(), state);
}

// The line of sight is walked again only when the enemy's record changes terrain cell; a reset
// record always recomputes, also for an enemy in the map's first cell.
TEST_F(VisibleThreatsTest, TheSightKeepsUntilTheEnemyChangesCell) {
    ScenIntelEnemyForce* record = KnownEnemyAt({3600, 3000});
    ScenUnitThreat threat(m_force, record);
    threat.UpdateLevel();
    const CKepFloat sight = threat.GetLevel();
    ASSERT_GT(sight, CKepFloat());
    ASSERT_LT(sight, CKepFloat(1));
    // Mist would shorten the sight; the record only moves within its cell.
    GetGround().GetMap().SetVisibilityFactor(0, kFixedHalf);
    record->SetLocation({3640, 3060});
    threat.UpdateLevel();
    EXPECT_EQ(threat.GetLevel(), sight);
    record->SetLocation({3720, 3060});
    threat.UpdateLevel();
    EXPECT_LT(threat.GetLevel(), sight);

    m_force->SetLocation({60, 60});
    ScenIntelEnemyForce* corner = KnownEnemyAt({50, 50});
    ScenUnitThreat first(m_force, corner);
    first.Reset();
    first.UpdateLevel();
    EXPECT_EQ(first.GetLevel(), CKepFloat(1));
    EXPECT_EQ(first.GetLastPosition(), (KSPoint<int32_t>{50, 50}));
}

// Contact follows the footprints where the forces stand: digging in brings an enemy just beyond
// reach into contact, and leaving the works takes it out again, though neither changes cell.
TEST_F(VisibleThreatsTest, ContactFollowsTheFootprintsWithoutAMove) {
    ScenUnitThreat threat(m_force, KnownEnemyAt({3000 + 380, 3000}));
    threat.UpdateLevel();
    const CKepFloat sight = threat.GetLevel();
    ASSERT_LT(sight, CKepFloat(1));
    m_force->SetDeployment(kDeploymentDugIn);
    threat.UpdateLevel();
    EXPECT_EQ(threat.GetLevel(), CKepFloat(1));
    m_force->SetDeployment(kDeploymentDeployed);
    threat.UpdateLevel();
    EXPECT_EQ(threat.GetLevel(), sight);
}

TEST_F(VisibleThreatsTest, ThreatsWithALevelComeFirstAndNearestFirst) {
    ScenUnitThreat near(m_force, KnownEnemyAt({3300, 3000}));
    ScenUnitThreat nearer(m_force, KnownEnemyAt({3200, 3000}));
    ScenUnitThreat none(m_force, KnownEnemyAt({3100, 3000}));
    near.UpdateLevel();
    nearer.UpdateLevel();
    EXPECT_TRUE(nearer.IsMoreThreatening(near));
    EXPECT_FALSE(near.IsMoreThreatening(nearer));
    EXPECT_TRUE(near.IsMoreThreatening(none));
    EXPECT_FALSE(none.IsMoreThreatening(near));
}

TEST_F(VisibleThreatsTest, TheStoredFormIsTheReferencesTheLevelAndThePosition) {
    ScenUnitThreat threat(m_force, KnownEnemyAt({3300, 3000}));
    threat.UpdateLevel();
    VersionedArchive out(48, &GetScenarioDatabase());
    threat.Serialize(out);
    EXPECT_EQ(out.GetBytes().size(), 8U + 8U + 4U + 8U);
    ScenUnitThreat copy;
    VersionedArchive in(out.GetBytes(), 48, &GetScenarioDatabase());
    copy.Serialize(in);
    EXPECT_EQ(copy.GetForce(), threat.GetForce());
    EXPECT_EQ(copy.GetThreatenedForce(), m_force);
    EXPECT_EQ(copy.GetLevel(), CKepFloat(1));
    EXPECT_EQ(copy.GetLastPosition(), threat.GetLastPosition());
}

// A force whose side knows no fresh enemy in range has no threats and draws nothing for them; an
// enemy exactly at the range stays out.
TEST_F(VisibleThreatsTest, OnlyFreshRecordsNearerThanTheRangeBecomeThreats) {
    ScenVisibleThreats& threats = m_force->GetVisibleThreats();
    threats.Update(2000);
    KnownEnemyAt({3000 + 2000, 3000});
    threats.Update(2000);
    EXPECT_TRUE(threats.GetThreatList().empty());
    const int32_t state = KSRandom::GetState();
    std::vector<CKepPtr<ScenIntelEnemyForce>> seen;
    threats.GetSeenThreats(seen);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(KSRandom::GetState(), state);

    ScenIntelEnemyForce* touching = KnownEnemyAt({3200, 3000});
    threats.Update(2000);
    threats.Update(2000);
    ASSERT_EQ(threats.GetThreatList().size(), 1U);
    EXPECT_EQ(threats.GetThreatList().front().GetLevel(), CKepFloat(1));
    threats.GetSeenThreats(seen);
    EXPECT_EQ(seen, (std::vector<CKepPtr<ScenIntelEnemyForce>>{CKepPtr<ScenIntelEnemyForce>(touching)}));

    // Gone stale two hours later, the record leaves the list although it is still close.
    SetNow(360);
    threats.Update(2000);
    EXPECT_TRUE(threats.GetThreatList().empty());
}

// Each minute of a task the scheduler enters the force into its side's grid of the minute, and the
// enemy's record of it into theirs, and looks for threats 2000 beyond its footprint's extent (150
// for 300 x 300).
TEST_F(VisibleThreatsTest, TheSchedulersMinuteStampsTheForceAndRefreshesItsThreats) {
    auto* ownRecord = Add<ScenIntelEnemyForce>();
    ownRecord->SetRealForce(m_force);
    ownRecord->SetObservingSide(&Enemy());
    m_force->SetIntelRecord(ownRecord);
    ownRecord->CopyFromRealForce();
    ScenIntelEnemyForce* inRange = KnownEnemyAt({3000 + 2149, 3000});
    KnownEnemyAt({3000 + 2150, 3000});
    ScenTask* task = AddTask(kTaskDefend, m_force);
    task->SetMissionPlan(m_force->GetPlanScheduling().CreateMissionPlan());
    ASSERT_EQ(m_force->GetFootprintExtent(), 150);

    // The first minute measures from the null reference point, which only then becomes the
    // force's place; the threats show from the next.
    m_force->GetPlanScheduling().Update(*task);
    EXPECT_TRUE(m_force->GetVisibleThreats().GetThreatList().empty());
    m_force->GetPlanScheduling().Update(*task);
    const GridLoc cell(KSPoint<int32_t>{3000, 3000});
    EXPECT_GT(Own().GetWorkIntel().GetLayer3At(cell), 0);
    EXPECT_GT(Enemy().GetWorkIntel().GetLayer11At(cell), 0);
    const std::list<ScenUnitThreat>& threats = m_force->GetVisibleThreats().GetThreatList();
    ASSERT_EQ(threats.size(), 1U);
    EXPECT_EQ(threats.front().GetForce(), inRange);
}

// A retreating force about to move tests its nerve once for the threat ahead of its step, never
// for the one behind: it rates itself (a draw) and then draws against the rating; failing, it
// cannot go on. With no threat near and ahead it draws nothing beyond seeing them.
TEST_F(VisibleThreatsTest, ARetreatingForceTestsItsNerveBeforeAThreatAheadOnly) {
    ScenTask* task = AddTask(kTaskMove, m_force);
    task->SetLocation({3000, 1500});
    task->PlanRoute();
    ASSERT_TRUE(task->HasRoute());
    ScenIntelEnemyForce* ahead = KnownEnemyAt({3000, 2900});
    KnownEnemyAt({3000, 3100});
    ScenVisibleThreats& threats = m_force->GetVisibleThreats();
    threats.Update(2000);
    threats.Update(2000);
    ASSERT_EQ(threats.GetThreatList().size(), 2U);
    m_force->SetRoutStatus(kRoutRetreating);
    const auto nerveFor = [this, task](int32_t ratingDraw) {
        RandomDraws::SetNextDraw(ratingDraw);
        return (GetForceRating(task) * (CKepFloat(1) - m_force->GetSuppression())).GetRaw();
    };
    const auto check = [task](int32_t& reason) {
        CKepPtr<ScenCrossingPoint> crossing;
        CKepFloat needed;
        return task->CheckExecutable(reason, crossing, needed, task->GetMoveRate());
    };
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds);
        RandomDraws draws;
        // Both threats are seen (one draw each), then the rating and the nerve are drawn.
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(4, [&nerveFor, holds](const std::vector<int32_t>& drawn) {
            return (drawn[3] <= nerveFor(drawn[2])) == holds;
        }));
        int32_t reason = 0;
        EXPECT_EQ(check(reason), holds);
        EXPECT_EQ(draws.GetCount(), 4);
        EXPECT_EQ(reason, holds ? 0 : int32_t{ScenTask::kCannotGoOn});
    }

    ahead->SetLocation({3000, 2000});
    RandomDraws draws;
    int32_t reason = 0;
    EXPECT_TRUE(check(reason));
    EXPECT_EQ(draws.GetCount(), 2);
}
} // namespace
