#include "ai/planning/ForceRatios.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/IntelBattle.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The two-company formation attacks just south of the Coalition, whose headquarters of 22 men
// stands in the middle of the first cell of the search ring. Companies of 305 men firing 250 at
// personnel give a quarter of the formation odds of exactly 15.0 against it. The attack's own odds
// of 6.0 weigh a supporting attack without a draw.
class PlanAttackSupportOddsTest : public PlanDoctrineSuite {
protected:
    static inline const KSPoint<int32_t> kTargetCentre{9150, 6150};

    PlanAttackSupportOddsTest() {
        plan = fixture.AddPlan(fixture.AxisWith(2).hq, kTaskAttack, {9000, 7500});
        EstabFireValueRow fire;
        fire.soft.fill(250);
        fixture.GetCompanyTemplate()->SetFireValues(1, fire);
        for (ScenRealForce* company : fixture.AxisWith(2).subUnits)
            company->SetCount(305);
        ScenRealForce* enemy = fixture.GetCoalition().hq;
        enemy->SetLocation(kTargetCentre);
        enemy->SetCount(22);
        IntelBattle(fixture.GetRoot()).PlayMinute();
        ScenTask& mission = *plan->GetMissionTask();
        mission.GetSituation(false).forceRatioA = CKepFloat(6);
        const ForceGroupValues& values = *mission.GetForceGroupValues(true);
        IntelStrengthSummary atTarget;
        plan->GetForce()->GetSideIntel()->SumAtCell(GridLoc(kTargetCentre), atTarget);
        odds = EstimateForceRatio(values, atTarget, CKepFloat::FromRaw(1024), CKepFloat(1));
    }

    ScenMissionPlan* plan = nullptr;
    CKepFloat odds;
};

// Odds of 15.0 at the target are sure to be taken (the chance of 30.0 is 1.0), and then refused as
// more than the enemy there is worth when the last draw is at most 15.0 / 20.0 = 3072: three times
// in four. Two draws in all.
TEST_F(PlanAttackSupportOddsTest, OddsOfFifteenRefuseWithADrawUpToThreeQuarters) {
    ASSERT_EQ(odds.GetRaw(), 61440);
    ASSERT_EQ(PlanDoctrine::RatioToChance(odds * CKepFloat(2)), CKepFloat(1));
    struct Case {
        int32_t lastDraw;
        KSPoint<int32_t> expected;
    };
    const Case cases[] = {{3072, kNullLocation}, {3073, kTargetCentre}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDraw);
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [&](const std::vector<int32_t>& next) { return next[1] == c.lastDraw; }));
        EXPECT_EQ(PlanAttack::Instance()->PlaceSupportPosition(*plan), c.expected);
        EXPECT_EQ(draws.GetCount(), 2);
    }
}
} // namespace
