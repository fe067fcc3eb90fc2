/*
 * Handles what surrounds an attack's objective: where supporting fire stands, whether the
 * objective is already held, and how a plan becomes a defence of it. ConvertToDefence rewrites the
 * plan it is given; the other methods only read theirs and answer with a point, a flag, a task or
 * a filled group. A plan without the tasks, force or group a method needs ends that method early.
 */
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanAttack.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The fire base stands a fifth further out than the forming-up point the superior gave.
constexpr CKepFloat kFireBaseReach = CKepFloat::FromRaw(4915);
// An objective is held from at least this close, or from within half its frontage.
constexpr int32_t kHeldRadius = 300;

int32_t ScaleOffset(int32_t objective, int32_t formingUp) {
    // Works on one axis at a time from the signed offset, so the point stays on the line from the
    // objective through the forming-up point. With the objective at 1000 and forming up at 2000,
    // the result is about 2200.
    return objective + ToInt(CKepFloat(formingUp - objective) * kFireBaseReach);
}
} // namespace

KSPoint<int32_t> PlanAttack::GetFireBeyondFormingUp(const KSPoint<int32_t>& objective,
                                                    const KSPoint<int32_t>& formingUp) {
    return {ScaleOffset(objective.GetX(), formingUp.GetX()), ScaleOffset(objective.GetY(), formingUp.GetY())};
}

// Clears the attack's tasks first, so the early returns below leave the plan without them and with
// no defence in their place. The objective task itself is kept, because its group, location, end,
// limits and priority feed the new task.
void PlanAttack::ConvertToDefence(ScenMissionPlan& plan) const {
    ScenRealForce* hq = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    if (ScenTask* mission = plan.GetMissionTask())
        mission->Delete();
    plan.ClearSecondaryTasks();
    plan.SortTasksByStart();
    const ScenForceGroup* held = objective ? objective->GetForceGroup() : nullptr;
    if (!hq || !held)
        return;
    if (ScenForceGroup* total = plan.GetTotalForceGroup())
        held->CopyTo(*total);
    if (ScenForceGroup* core = plan.GetCoreForceGroup())
        held->CopyTo(*core);
    ScenTask* defence = CreatePlanTask(plan, *hq, kTaskDefend, ScenTask::kClassStanding, *held);
    if (!defence)
        return;
    defence->SetLocation(objective->GetLocation());
    defence->SetEndMinutes(objective->GetEndTime());
    defence->SetHHourMinutes(defence->GetStartTime());
    defence->CopyLimitsFrom(*objective);
    defence->SetPriority(objective->GetPriority());
    plan.SetMissionTask(defence);
    MakeWholeForceTask(plan, kTaskDefend);
}

// The objective must be a secondary task in the plan that owns it, and that plan's own objective
// must be to secure. Only then do distance and the intel grid count.
bool PlanAttack::IsObjectiveHeld(const ScenMissionPlan& plan) const {
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenRealForce* hq = plan.GetForce();
    const ScenMissionPlan* owner = objective ? objective->GetMissionPlan() : nullptr;
    if (!hq || !owner || !owner->HasSecondaryTask(objective))
        return false;
    const ScenTask* ownerObjective = owner->GetObjectiveTask();
    if (!ownerObjective || ownerObjective->GetTaskType() != kTaskSecure)
        return false;
    // A frontage of 1000 gives a radius of 500; a frontage of 400 would give 200, so 300 applies.
    const int32_t radius = std::max(objective->GetFrontage() / 2, kHeldRadius);
    if (!(hq->GetLocation() - objective->GetLocation()).IsShorterThan(radius))
        return false;
    const ScenSideIntel* grid = hq->GetSideIntel();
    return grid && grid->GetLayer4At(GridLoc(objective->GetLocation())) != 0;
}

ScenTask* PlanAttack::ChainTasksAndFindLast(const ScenMissionPlan& plan) const {
    ScenTask* last = nullptr;
    KSDateTime latest = KSDateTime::FromMinutes(0);
    // Links nothing: it only scans for the latest end. The strict comparison keeps the first of
    // several tasks ending together, and the result is null when no typed task ends after minute
    // 0.
    for (const auto& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!task || task->GetPlanTaskType() == 0 || !(task->GetEndTime() > latest))
            continue;
        last = task;
        latest = task->GetEndTime();
    }
    return last;
}

void PlanAttack::SelectFireSupportGroup(const ScenMissionPlan& plan, ScenForceGroup& group) const {
    ScenForceGroup* second = plan.GetForceGroup2();
    const ScenTask* mission = plan.GetMissionTask();
    ScenRealForce* hq = plan.GetForce();
    const ForceGroupValues* values = second ? second->GetValues() : nullptr;
    if (!values || !values->canBombard || !mission || !hq)
        return;
    // The group is filled only when the stock-weighted value is above zero; otherwise the caller's
    // group stays as it was.
    const CKepFloat weight = hq->GetPlanScheduling().ComputeStockWeightedValue(
        mission->GetPriority(), mission->GetSupplyLevel(), *values);
    if (weight > CKepFloat())
        ForceGroupCopyMembers(*second, group);
}
