/*
 * Turns a defence mission into one task for the whole force. MakePlan hands over to MoveFirst
 * while the force is away from the mission's location, and otherwise plans the supporting fire and
 * then the task itself. Whether the force can give on call support steers both steps, so it is
 * settled first.
 */
#include "ai/plans/PlanDefend.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/SupportTasks.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

namespace {
// The objective's plan task type of a fire base, which gets no supporting fire of its own.
constexpr int32_t kFireBasePlanTaskType = 5;

// A capability entry alone is not enough: its allowed value must be non-zero. A force without an
// estab cannot give support.
bool CanGiveOnCallSupport(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    const EstabCapability* capability = estab ? estab->GetCapability(kTaskOnCallSupport) : nullptr;
    return capability && capability->allowed != 0;
}
} // namespace

// A defence favours formations about as wide and deep as the Vee.
void PlanDefend::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFootprintWeights(task, weights, CKepFloat::FromRaw(2744), CKepFloat::FromRaw(3277), kFormationVee);
}

void PlanDefend::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    // With weight 1.0 and divisor 4 the share is 0.25: keys 0 to 2 get 0.25, key 4 a quarter of
    // that, 0.0625, key 6 about 0.2875, and keys 3 and 5 nothing.
    const CKepFloat share = weights.weight / divisor;
    SetProportions(weights, {share, share, share, CKepFloat(), share * CKepFloat::FromRaw(1024), CKepFloat(),
                             RaisedShare(share)});
}

int32_t PlanDefend::MakePlan(ScenMissionPlan& plan) const {
    const ScenRealForce* force = plan.GetForce();
    const ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* second = plan.GetForceGroup2();
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !mission || !objective || !second || !core)
        return kNoPlan;
    const bool fireSupport = CanGiveOnCallSupport(*force);
    const KSPoint<int32_t> location = mission->GetLocation();
    if (force->GetLocation() != location) {
        // Off the exact spot, only a one-point mission of a force without on call support can
        // still count as arrived, and then only if IsAtTaskLocation accepts the distance.
        if (mission->GetPointCount() != 1 || fireSupport)
            return MoveFirst(plan);
        const ForceGroupValues* values = second->GetValues();
        if (!IsAtTaskLocation(*force, location, values ? values->personnel : 0))
            return MoveFirst(plan);
    }
    if (!fireSupport && !core->GetDirectSubUnits().empty() &&
        objective->GetPlanTaskType() != kFireBasePlanTaskType)
        PlanSupportTasks(plan, *second, nullptr);
    return PlanInPlace(plan, fireSupport ? kTaskOnCallSupport : kTaskDefend);
}
