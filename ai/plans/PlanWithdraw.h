#pragma once

#include "ai/plans/PlanDoctrine.h"

class KSRouteOutput;

// Plans a withdrawal to a location behind the force: the main body moves back along a planned
// route while, close to the enemy, a rearguard stands near the present position; both then keep
// to, or come back to, the withdrawal location until the mission ends.
class PlanWithdraw : public PlanDoctrine {
public:
    // Plan task types of the parts of a withdrawal.
    static constexpr int32_t kRearguardStand = 11;
    static constexpr int32_t kRearguardWithdrawal = 12;
    static constexpr int32_t kMainBodyMove = 13;
    static constexpr int32_t kMainBodyDefence = 14;

    static const PlanWithdraw* Instance() { return Singleton<PlanWithdraw>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;

    // Whether the force leaves a rearguard, and the reach in metres around the force within which
    // its sub-units count as in contact (99999 until worked out). One draw when the force ratio
    // lies above 1.0 and below 5.0 and the route is long enough.
    static bool NeedsRearguard(ScenTask& mission, const KSRouteOutput& route, int32_t& radius);

private:
    // A part of the withdrawal for the group at the location, entered in the plan's order.
    static ScenTask* CreatePart(ScenMissionPlan& plan, int32_t taskType, int32_t planTaskType,
                                const ScenForceGroup& group, const KSPoint<int32_t>& location);
    // From a minute from now (not before the mission) for the duration less a minute, ending no
    // later than the mission, on the mission's limits, priority and formation.
    static void TimePart(ScenTask& task, const ScenTask& mission, KSDuration duration);
    static ScenTask* MakeMainBodyTask(ScenMissionPlan& plan, const KSRouteOutput& route);
    static ScenTask* MakeRearguardTask(ScenMissionPlan& plan);
    // Shares the core group's sub-units out between the main body and the rearguard, which only
    // units within the radius can join.
    static void AllocateForces(ScenMissionPlan& plan, int32_t radius, ScenTask& mainBody,
                               ScenTask& rearguard);
    // The task that follows a part's own until the mission ends, with the part's forces, at the
    // withdrawal location.
    static void MakeFollowOnTask(ScenMissionPlan& plan, const ScenTask& part, int32_t taskType,
                                 int32_t planTaskType);
};
