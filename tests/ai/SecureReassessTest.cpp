#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskSecure.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The Coalition's two companies stand about (9000, 6000); the Axis four-company headquarters at
// (2000, 6900) is to secure a place west of them, where it has no strength of its own.
class SecureReassessTest : public PlanDoctrineSuite {
protected:
    static inline const KSPoint<int32_t> kObjective{8100, 6000};

    ScenMissionPlan* AddSecure(int32_t missionType) {
        hq = fixture.AxisWith(4).hq;
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskSecure, kObjective);
        plan->GetMissionTask()->SetTaskType(missionType);
        // The situation is worked out once a minute; its draws come before the ones counted here.
        GetForceRatingInSituation(*plan->GetMissionTask());
        return plan;
    }

    // An outpost of one company delaying at the point.
    ScenTask* AddOutpost(ScenMissionPlan& plan, const KSPoint<int32_t>& at) {
        ScenTask* outpost = hq->GetPlanScheduling().CreateTask(hq, kTaskDelay, &plan, 0);
        outpost->GetForceGroup()->SetForceAlone(fixture.AxisWith(4).subUnits[0]);
        outpost->SetLocation(at);
        plan.AddSecondaryTask(outpost);
        return outpost;
    }

    ScenRealForce* hq = nullptr;
};
} // namespace

// Held against an enemy on the objective only ten times over: 10.0 holds, a hair less does not.
TEST(SecureHolding, TenTimesTheEnemyHoldsTheObjective) {
    EXPECT_TRUE(TaskSecure::IsHeldAgainst(CKepFloat::FromRaw(40960)));
    EXPECT_FALSE(TaskSecure::IsHeldAgainst(CKepFloat::FromRaw(40959)));
}

// A counter-attack takes a tenth of the ratio as its share of the force, never below 0.3 nor
// above 0.7.
TEST(SecureCounterAttack, TheShareStaysWithinThreeAndSevenTenths) {
    struct Case {
        int32_t ratio, share;
    } cases[] = {{0, 1229}, {4096, 1229}, {20480, 2048}, {40960, 2867}, {409600, 2867}};
    for (const Case& c : cases)
        EXPECT_EQ(TaskSecure::GetCounterAttackShare(CKepFloat::FromRaw(c.ratio)).GetRaw(), c.share)
            << c.ratio;
}

// Weaker than the enemy at a defended objective, a defender calls its outposts back; a force
// securing the same ground keeps them, for the weighing of approaches needs the upper hand. The
// look draws twice: the mission's rating in its situation, then its own draw.
TEST_F(SecureReassessTest, OnlyAPressedDefenderCallsItsOutpostsBack) {
    for (const int32_t mission : {kTaskDefend, kTaskSecure}) {
        ScenMissionPlan* plan = AddSecure(mission);
        AddOutpost(*plan, {5000, 6000});
        RandomDraws draws;
        TaskSecure::Instance().ReassessSecure(*plan->GetMissionTask());
        EXPECT_EQ(plan->GetSecondaryTasks().empty(), mission == kTaskDefend) << mission;
        if (mission == kTaskSecure) {
            EXPECT_EQ(draws.GetCount(), 2);
        }
    }
}

// Without outposts every collected cell counts as uncovered: weighed at exactly the ratio given,
// nothing changes. Two draws: the mission's rating, then the check's own.
TEST_F(SecureReassessTest, TheApproachesWeighedAtTheGivenRatioChangeNothing) {
    ScenMissionPlan* plan = AddSecure(kTaskSecure);
    ScenSideIntel& intel = *hq->GetSideIntel();
    std::vector<GridLoc> own;
    intel.CollectStrongCellsInRange(GridLoc(hq->GetLocation()), 600, own, 0);
    IntelStrengthSummary ownSum;
    intel.SumAtCells(own, ownSum);
    std::vector<GridLoc> cells;
    const int32_t reach = 4 * GetEchelonDistance(*hq, plan->GetTotalForceGroup()->GetValues());
    intel.CollectPointsInRange(GridLoc(kObjective), reach, cells, false, false);
    ASSERT_FALSE(cells.empty());
    IntelStrengthSummary threats;
    intel.SumAlongPoints(cells, threats, false);
    RandomDraws draws;
    const int32_t state = KSRandom::GetState();
    const CKepFloat rating = GetForceRatingInSituation(*plan->GetMissionTask());
    const CKepFloat weighed =
        EstimateSummaryRatio(ownSum, threats) *
        FixedInterpolate(rating, CKepFloat::FromRaw(2867), CKepFloat::FromRaw(5325)) *
        FixedInterpolate(KSRandom::Next(), CKepFloat::FromRaw(3686), CKepFloat::FromRaw(4506));
    KSRandom::SetState(state);
    draws.ResetCount();
    EXPECT_EQ(TaskSecure::Instance().CheckUncoveredThreats(*plan->GetMissionTask(), ownSum, weighed),
              kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 2);
}

// An outpost where the enemy's approach sets out covers it: the approach is left out and, with
// nothing left to weigh, the check ends before its draws. An outpost far from it covers nothing:
// weighed much weaker there, the outposts come back.
TEST_F(SecureReassessTest, AnOutpostOnTheApproachCoversIt) {
    // The enemy's one collected cell holds all three of its forces.
    std::vector<ScenIntelEnemyForce*> enemies;
    const GridLoc enemyCell(KSPoint<int32_t>(9150, 6150));
    fixture.AxisWith(4).hq->GetSide()->FindKnownEnemiesInCells(enemies, enemyCell);
    ASSERT_EQ(enemies.size(), 3u);
    const KSPoint<int32_t> approachStart = GetEnemyCentroid(enemies, enemyCell.GetCentre());
    struct Case {
        KSPoint<int32_t> outpost;
        bool kept;
    } cases[] = {{approachStart, true}, {{2000, 2000}, false}};
    for (const Case& c : cases) {
        ScenMissionPlan* plan = AddSecure(kTaskSecure);
        AddOutpost(*plan, c.outpost);
        IntelStrengthSummary none;
        RandomDraws draws;
        TaskSecure::Instance().CheckUncoveredThreats(*plan->GetMissionTask(), none, CKepFloat(100));
        EXPECT_EQ(!plan->GetSecondaryTasks().empty(), c.kept) << c.outpost.GetX();
        if (c.kept) {
            EXPECT_EQ(draws.GetCount(), 0);
        }
    }
}
