#include "ai/planning/EchelonMeasures.h"
#include "ai/plans/PlanAdvance.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

namespace {
using PlanAdvanceRouteTest = PlanDoctrineSuite;

// The four-company headquarters moves 1500 m west at the Normal rate. With time to spare the
// travel time is the route's at that rate, scaled for the group's size and formation; a move that cannot
// arrive before its end is timed at the Max rate on a Quickest route. The task's own route is left alone.
TEST_F(PlanAdvanceRouteTest, ALateMoveIsTimedAtTheMaxRateOnAQuickestRoute) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskMove, {500, 6900});
    ScenTask& mission = *plan->GetMissionTask();
    mission.SetMoveRate(kMoveRateNormal);
    mission.SetRouteType(kRouteAvoidance);
    const ForceGroupValues& values = *plan->GetForceGroup2()->GetValues();
    ASSERT_NE(values.slowestMoveRate[kMoveRateMax], values.slowestMoveRate[kMoveRateNormal]);
    const CKepFloat scale = GetEchelonScaledValue(values.personnel, mission.GetFormationType());

    KSRouteOutput onTime;
    const int32_t normal = PlanAdvance::Instance()->PlanMoveRoute(onTime, *plan, nullptr, nullptr);
    EXPECT_GT(normal, 0);
    EXPECT_EQ(normal, onTime.GetDuration(values.slowestMoveRate[kMoveRateNormal] * scale).GetMinutes());

    mission.SetEndTime(fixture.GetRoot().GetCurrentTime() + KSDuration(2));
    KSRouteOutput late;
    const int32_t max = PlanAdvance::Instance()->PlanMoveRoute(late, *plan, nullptr, nullptr);
    KSRouteOutput quickest;
    ASSERT_TRUE(mission.RouteQueryA(quickest, kRouteQuickest, 0));
    EXPECT_EQ(late.GetWayPoints(), quickest.GetWayPoints());
    EXPECT_EQ(max, quickest.GetDuration(values.slowestMoveRate[kMoveRateMax] * scale).GetMinutes());
    EXPECT_LT(max, normal);
    EXPECT_FALSE(mission.HasRoute());
}
} // namespace
