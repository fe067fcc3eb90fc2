#include "ai/planning/FormationFootprint.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <vector>

namespace {
constexpr CKepFloat kLeastResolve = CKepFloat::FromRaw(3277);
constexpr CKepFloat kMostResolve = CKepFloat::FromRaw(4915);

using TaskHandles = std::vector<CPtr<ScenTask>>;

int32_t HeadCountOf(ScenForceGroup* group) {
    const ForceGroupValues* values = group ? group->GetValues(false) : nullptr;
    return values ? values->personnel : 0;
}

// The plan tasks as they stand, so that the walk survives tasks taken out of the plan.
TaskHandles SnapshotPlanTasks(const ScenMissionPlan& plan) {
    TaskHandles tasks;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get())
            tasks.emplace_back(task);
    return tasks;
}

void TakeOutAndDelete(ScenMissionPlan& plan, ScenTask& task) {
    plan.RemoveSecondaryTask(&task);
    plan.RemoveTask(&task);
    task.Delete();
}

// A force sent ahead on an attack of a secured objective is done once it has gone to ground, is
// pulling back, or holds on its own.
bool HasAttackerFinished(const ScenRealForce& force) {
    return force.IsActivityStateOne() || force.IsMissionTaskType(kTaskWithdraw) ||
           force.IsTaskTypeInMission();
}

// A reinforcement's order to gather where it came on the map: a move set beside the plan for
// another force.
bool IsArrivalHoldingOrder(const ScenTask& part, const ScenMissionPlan& plan) {
    const ScenRealForce* subject = part.GetSubjectForce();
    return part.GetTaskType() == kTaskMove && subject && subject != plan.GetForce() &&
           plan.HasSecondaryTask(&part);
}

// An arrival has gathered once it stands where it was told to, or once it rests: it rests where it
// stands, and the rest would last as long as the order.
bool HasArrivalGathered(const ScenTask& holding) {
    const ScenRealForce* arrival = holding.GetSubjectForce();
    return arrival && holding.IsSupportTaskDone() && !arrival->IsMissionTaskType(kTaskConstructBridge) &&
           (arrival->IsResting() || IsWithinArrivalTolerance(arrival->GetLocation(), holding.GetLocation(),
                                                             HeadCountOf(holding.GetForceGroup())));
}

// Whether the sub-unit's part of the plan is over, judged from where the force's own task stands.
// An arrival's part is over once it has gathered: it was told to gather because it came on the map
// far from the force, and only the plan's next start gives it work, so were it judged by the
// force's place it would wait there, by its map edge, until the mission ends.
bool IsSubUnitFinished(const ScenTask& part, const ScenTask& own, const ScenMissionPlan& plan,
                       int32_t headCount) {
    if (IsArrivalHoldingOrder(part, plan))
        return HasArrivalGathered(part);
    const ScenRealForce* subUnit = part.GetSubjectForce();
    if (!subUnit || !part.IsSupportTaskDone() || subUnit->IsMissionTaskType(kTaskRest) ||
        subUnit->IsMissionTaskType(kTaskConstructBridge))
        return false;
    const ScenTask& objective = *plan.GetObjectiveTask();
    if (objective.GetTaskType() == kTaskSecure) {
        const int32_t type = part.GetTaskType();
        if (type == kTaskAttack || type == kTaskProbe)
            return HasAttackerFinished(*subUnit);
        if (type == kTaskDelay) {
            const KSPoint<int32_t> start = part.HasRoute() ? part.GetRoutePath().front() : part.GetLocation();
            return (start - own.GetLocation()).IsShorterThan(objective.GetFrontage() / 2);
        }
    }
    return IsWithinArrivalTolerance(subUnit->GetLocation(), own.GetLocation(), headCount);
}

// The parts' forces join the mission group, their tasks leave the plan, and the plan starts afresh
// with them: Replan when it started.
int32_t GatherIntoMission(ScenMissionPlan& plan, const TaskHandles& gathered) {
    const ScenTask* mission = plan.GetMissionTask();
    ScenForceGroup* gathering = mission ? mission->GetForceGroup() : nullptr;
    for (const CPtr<ScenTask>& part : gathered)
        if (gathering && part->GetForceGroup())
            gathering->Merge(*part->GetForceGroup());
    for (const CPtr<ScenTask>& part : gathered)
        TakeOutAndDelete(plan, *part);
    ScenRealForce* force = plan.GetForce();
    return force && force->GetPlanScheduling().StartTask(&plan, nullptr, 1) == 0 ? kReassessReplan
                                                                                 : kReassessContinue;
}
} // namespace

int32_t TaskDoctrine::CheckArrival(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!force || !objective)
        return kReassessContinue;
    const int32_t headCount = HeadCountOf(plan->GetCoreForceGroup());
    if (!IsWithinArrivalTolerance(force->GetLocation(), task.GetLocation(), headCount))
        return kReassessContinue;
    TaskHandles finished;
    for (const CPtr<ScenTask>& part : SnapshotPlanTasks(*plan))
        if (IsSubUnitFinished(*part, task, *plan, headCount))
            finished.push_back(part);
    if (finished.empty())
        return kReassessContinue;
    // A secured objective gathers every finished part into the force. An arrival's holding order
    // leaves any plan: while it stands beside the plan, the plan's start leaves the arrival out.
    const bool secure = objective->GetTaskType() == kTaskSecure;
    TaskHandles gathered;
    for (const CPtr<ScenTask>& part : finished)
        if (secure || IsArrivalHoldingOrder(*part, *plan))
            gathered.push_back(part);
    return GatherIntoMission(*plan, gathered);
}

int32_t TaskDoctrine::HandOverArrivals(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan || !plan->GetMissionTask())
        return kReassessContinue;
    TaskHandles gathered;
    for (const CPtr<ScenTask>& part : SnapshotPlanTasks(*plan))
        if (IsArrivalHoldingOrder(*part, *plan) && HasArrivalGathered(*part))
            gathered.push_back(part);
    return gathered.empty() ? kReassessContinue : GatherIntoMission(*plan, gathered);
}

int32_t TaskDoctrine::RejoinHoldingSubUnits(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenForceGroup* group = task.GetForceGroup();
    if (!force || !plan || !group || force->IsUnderTaskType(kTaskAttack, nullptr) ||
        force->IsUnderTaskType(kTaskProbe, nullptr))
        return kReassessContinue;
    int32_t verdict = kReassessContinue;
    for (const CPtr<ScenTask>& part : SnapshotPlanTasks(*plan)) {
        const ScenRealForce* subUnit = part->GetSubjectForce();
        const ScenTask* holding = subUnit ? subUnit->GetCurrentTask() : nullptr;
        if (!holding || subUnit == force || group->Contains(subUnit) || holding->GetTaskType() != kTaskHold ||
            holding->GetLocation() != part->GetLocation() || !part->GetForceGroup())
            continue;
        group->Merge(*part->GetForceGroup());
        plan->RemoveTask(part.Get());
        part->Delete();
        task.SetRebuildFormation(true);
        verdict = kReassessOrdersChanged;
    }
    return verdict;
}

int32_t TaskDoctrine::CheckResume(ScenMissionPlan& plan) {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    if (!force || !mission)
        return kReassessContinue;
    const ScenCommander* commander = force->GetCommander();
    const CKepFloat determination = commander ? commander->GetRating3() : CKepFloat();
    CKepFloat ratio = mission->GetSituation(false).forceRatioA;
    ratio = ratio * FixedInterpolate(determination, kLeastResolve, kMostResolve);
    ratio = ratio * FixedInterpolate(KSRandom::Next(), kLeastResolve, kMostResolve);
    if (ratio <= plan.GetGroupValue() || ratio <= CKepFloat(1))
        return kReassessContinue;
    ScenPlanScheduling& staff = force->GetPlanScheduling();
    ScenTask* resumed = staff.CreateMissionTask(plan);
    if (!resumed)
        return kReassessContinue;
    resumed->SetStartStrength(HeadCountOf(resumed->GetForceGroup()));
    return staff.StartTask(&plan, resumed, 1) == 0 ? kReassessReplan : kReassessContinue;
}
