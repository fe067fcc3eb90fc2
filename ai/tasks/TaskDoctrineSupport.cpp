#include "ai/planning/StaffBasics.h"
#include "ai/planning/SupportTasks.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
// A supporting group out of contact stays while the supported place lies within two thirds of its
// reach and half a kilometre; a new position stands off a third of the reach, at least 3 km.
constexpr CKepFloat kNearReachShare = CKepFloat::FromRaw(2744);
constexpr int32_t kReachAllowance = 500;
constexpr CKepFloat kStandOffShare = CKepFloat::FromRaw(1352);
constexpr int32_t kLeastStandOff = 3000;
constexpr int32_t kSupportPlanTaskType = 0;

// Moves the support task's force to a new position when the supported place has slipped out of its
// reach or it is near contact where it stands; whether the task moved.
bool RepositionSupport(ScenTask& support, const KSPoint<int32_t>& supported, CKepFloat facing) {
    ScenRealForce* unit = support.GetSubjectForce();
    const ForceGroupValues* values = support.GetForceGroupValues(false);
    if (!unit || !values)
        return false;
    const KSPoint<int32_t> at = unit->GetLocation();
    const CKepFloat reach(values->maxBombardRange);
    const int32_t nearReach = ToInt(reach * kNearReachShare);
    if (!support.GetSituation(false).IsNearContactHere() &&
        (supported - at).IsShorterThan(nearReach + kReachAllowance))
        return false;
    const int32_t standOff = std::max(ToInt(reach * kStandOffShare), kLeastStandOff);
    const KSPoint<int32_t> position = ChooseSupportPosition(*unit, supported, standOff, nearReach, facing);
    if (position == at)
        return false;
    support.SetLocation(position);
    support.SetChangeTime(StaffNow());
    return true;
}

// A force on the move plans fire support from its own guns as its advance plan does.
bool PlansOwnSupport(const ScenRealForce& force, const ScenMissionPlan& plan) {
    return plan.GetMissionTask()->GetTaskType() == kTaskMove && PlansSupportForItsMove(force, plan);
}
} // namespace

int32_t TaskDoctrine::CheckSupportPositions(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!force || !mission || !plan->GetObjectiveTask())
        return kReassessContinue;
    const KSPoint<int32_t> supported = mission->GetLocation();
    const CKepFloat facing = GetTaskFacing(*mission);
    std::vector<CPtr<ScenTask>> supports;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        if (ScenTask* support = entry.Get(); support && support->GetPlanTaskType() == kSupportPlanTaskType)
            supports.emplace_back(support);
    int32_t verdict = kReassessContinue;
    for (const CPtr<ScenTask>& support : supports)
        if (RepositionSupport(*support, supported, facing))
            verdict = kReassessOrdersChanged;
    ScenForceGroup* second = plan->GetForceGroup2();
    if (second && PlansOwnSupport(*force, *plan)) {
        std::vector<ScenRealForce*> supporting;
        PlanSupportTasks(*plan, *second, &supporting);
        if (!supporting.empty())
            verdict = kReassessReplan;
    }
    return verdict;
}
