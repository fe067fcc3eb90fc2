#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

namespace {
// A battalion-sized group whose HQ stands at (2000, 1500) and attacks southwards over open ground
// through a forming-up point 2 km ahead, given by its superior.
class AttackApproachTimingTest : public PlanDoctrineSuite {
protected:
    const PlanAttack& planner = *PlanAttack::Instance();
    ScenRealForce* hq = fixture.AxisWith(1).hq;
    ScenMissionPlan& plan = *fixture.AddPlan(hq, kTaskAttack, {2000, 4500});
    ScenTask& mission = *plan.GetMissionTask();
    ForceGroupValues& values = *mission.GetForceGroupValues(false);

    AttackApproachTimingTest() { values.personnel = 1500; }

    KSDateTime Now() { return fixture.GetRoot().GetCurrentTime(); }

    AttackOption Approach(CKepFloat share) {
        AttackOption option;
        option.SetFormingUpPoint({2000, 3500});
        planner.PlanApproachRoute(plan, option, Now() + KSDuration(1), Now() + KSDuration(600), share);
        return option;
    }
};

// An axis of a multi-axis attack commits a share of the group to its forming-up point, but the
// approach is timed for the two thirds the estimates assume: 1004 of 1500 men move as a
// battalion, not the 334 of a third of that share.
TEST_F(AttackApproachTimingTest, TheApproachIsTimedForTwoThirdsOfTheGroupWhateverTheShare) {
    const AttackOption full = Approach(kCommittedShare);
    const AttackOption third = Approach(kCommittedShare / CKepFloat(3));
    ASSERT_TRUE(full.IsPlanned());
    ASSERT_TRUE(third.IsPlanned());
    EXPECT_EQ(GetCommittedMen(values, kCommittedShare), 1004);
    const CKepFloat speed = GetSlowestSpeed(values, mission.GetMoveRate()) * GetEchelonScaledValue(1004, 1);
    const KSDuration expected = full.GetApproachRoute().GetDuration(speed) +
                                EstimateTaskDuration(*hq, values, CKepFloat(1)) +
                                EstimateEchelonDuration(values, CKepFloat(1));
    EXPECT_EQ(full.GetApproachDuration(), expected);
    EXPECT_EQ(third.GetApproachDuration(), expected);
}
} // namespace
