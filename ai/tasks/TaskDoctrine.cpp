/*
 * Finds the doctrine object that carries out a task and supplies the default answers and arrival
 * checks that doctrines can share. A lookup tries the type named by the force's template, then the
 * task's own type, both through one table filled on first use, and ends at Defend, so ForTask has
 * an answer for every task. The check on sub-units goes back through that lookup, because a
 * sub-unit's share of a task may run under another doctrine than its parent's.
 */
#include "ai/tasks/TaskDoctrine.h"

#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAdvance.h"
#include "ai/tasks/TaskAssault.h"
#include "ai/tasks/TaskAttack.h"
#include "ai/tasks/TaskBombard.h"
#include "ai/tasks/TaskCrossRiverAssault.h"
#include "ai/tasks/TaskDefend.h"
#include "ai/tasks/TaskDelay.h"
#include "ai/tasks/TaskDenyCrossing.h"
#include "ai/tasks/TaskDestroy.h"
#include "ai/tasks/TaskFire.h"
#include "ai/tasks/TaskHold.h"
#include "ai/tasks/TaskOnCallSupport.h"
#include "ai/tasks/TaskProbe.h"
#include "ai/tasks/TaskReorg.h"
#include "ai/tasks/TaskRest.h"
#include "ai/tasks/TaskSecure.h"
#include "ai/tasks/TaskSecureCrossing.h"
#include "ai/tasks/TaskWithdraw.h"

#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

namespace {
// The doctrine each task type is carried out by; null for the types without one.
const TaskDoctrine* OwnTaskDoctrine(int32_t type) {
    switch (type) {
    case kTaskMove:
        return &TaskAdvance::Instance();
    case kTaskProbe:
        return &TaskProbe::Instance();
    case kTaskAttack:
        return &TaskAttack::Instance();
    case kTaskSecure:
        return &TaskSecure::Instance();
    case kTaskSecureBridge:
        return &TaskSecureCrossing::Instance();
    case kTaskDestroy:
        return &TaskDestroy::Instance();
    case kTaskAssault:
        return &TaskAssault::Instance();
    case kTaskCrossRiverAssault:
        return &TaskCrossRiverAssault::Instance();
    case kTaskBombard:
        return &TaskBombard::Instance();
    case kTaskOnCallSupport:
        return &TaskOnCallSupport::Instance();
    case kTaskFire:
        return &TaskFire::Instance();
    case kTaskHold:
        return &TaskHold::Instance();
    // Building a bridge shares Defend's object, so a change to TaskDefend alters both types.
    case kTaskDefend:
    case kTaskConstructBridge:
        return &TaskDefend::Instance();
    case kTaskDelay:
        return &TaskDelay::Instance();
    case kTaskWithdraw:
        return &TaskWithdraw::Instance();
    case kTaskRest:
        return &TaskRest::Instance();
    case kTaskReorg:
        return &TaskReorg::Instance();
    case kTaskDenyBridge:
        return &TaskDenyCrossing::Instance();
    default:
        return nullptr;
    }
}

bool IsRetiredEngineeringType(int32_t type) {
    return type == kTaskDummyConstructFerry || type == kTaskDummyConstructMediumRoadBridge ||
           type == kTaskDummyConstructHeavyRoadBridge;
}
} // namespace

TaskDoctrine::DoctrineTable& TaskDoctrine::Doctrines() {
    // The table is filled once, on the first call. Constructing a doctrine must not look one up by
    // type, since re-entering this initialisation is undefined behaviour. Callers get the table
    // itself, not a copy, so an entry replaced later changes every following lookup.
    static DoctrineTable table = [] {
        DoctrineTable own{};
        for (int32_t type = 0; type < kTaskTypeCount; ++type)
            own[static_cast<size_t>(type)] = OwnTaskDoctrine(type);
        return own;
    }();
    return table;
}

const TaskDoctrine& TaskDoctrine::ForTask(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    // A missing force passes a null template, which yields no doctrine and leads on to the task's
    // own type.
    if (const TaskDoctrine* named =
            ForEstabTaskType(task.GetTaskType(), force ? force->GetEstabForce() : nullptr))
        return *named;
    if (const TaskDoctrine* own = ForTaskType(task.GetTaskType()))
        return *own;
    return TaskDefend::Instance();
}

const TaskDoctrine* TaskDoctrine::ForTaskType(int32_t taskType) {
    // The range is tested before the cast: a type of -1 would otherwise become a huge index.
    return taskType >= 0 && taskType < kTaskTypeCount ? Doctrines()[static_cast<size_t>(taskType)] : nullptr;
}

// The retired engineering types count as Defend when a template names them.
const TaskDoctrine* TaskDoctrine::ForTaskTypeAlt(int32_t doctrineType) {
    // Null here would send ForTask on to the task's own type. An Attack task whose template names
    // a retired type therefore runs under Defend, not under TaskAttack.
    return ForTaskType(IsRetiredEngineeringType(doctrineType) ? kTaskDefend : doctrineType);
}

const TaskDoctrine* TaskDoctrine::ForEstabTaskType(int32_t taskType, const EstabForce* estab) {
    const EstabCapability* capability = estab ? estab->GetCapability(taskType) : nullptr;
    return capability ? ForTaskTypeAlt(capability->taskDoctrineType) : nullptr;
}

int32_t TaskDoctrine::Reassess(ScenTask*) const {
    return kReassessContinue;
}

bool TaskDoctrine::IsObjectiveHeld(const ScenTask&) const {
    return false;
}

int32_t TaskDoctrine::GetSecondaryValue(const ScenTask&) const {
    return 0;
}

bool TaskDoctrine::IsObjectiveReachedByTask(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    return force && force->GetLocation() == task.GetLocation();
}

bool TaskDoctrine::IsEndMinute(const ScenTask& task) {
    const ScenScenario* scenario = ScenScenario::Get();
    // Equality, not at-or-after: once the clock has passed the end time the answer is false again.
    return scenario && scenario->GetCurrentTime() == task.GetEndTime();
}

bool TaskDoctrine::IsLocationTakenByTask(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    // Without a side picture the answer is false; an unknown cell does not count as free of the
    // enemy.
    return intel && task.IsForceAtLocation() && intel->GetLayer12At(GridLoc(task.GetLocation())) == 0;
}

bool TaskDoctrine::AreSubUnitsThrough(const ScenTask& task) {
    const ScenForceGroup* group = task.GetForceGroup();
    if (!group)
        return true;
    for (const CKepIDPtr<ScenRealForce>& entry : group->GetDirectSubUnits()) {
        const ScenRealForce* unit = entry.Get();
        // Units that are off the map or out of good order are passed over, so a routed one cannot
        // hold up the whole group.
        if (!unit || !unit->IsOnMap() || !IsInGoodOrder(unit->GetRoutStatus()))
            continue;
        const ScenOpPlan* opPlan = unit->GetOpPlan();
        // The plan is matched by the parent task's address. A sub-unit without a plan under this
        // very task has no share and counts as through.
        const ScenMissionPlan* plan = opPlan ? opPlan->FindMissionPlanByTask(&task) : nullptr;
        const ScenTask* share = plan ? plan->GetMissionTask() : nullptr;
        // The first unfinished share settles the answer. A completed share is not judged again;
        // any other is judged by its own doctrine, so one under Delay or Destroy, which count as
        // reached at once, never blocks.
        if (share && share->GetStatus() != kTaskCompleted && !ForTask(*share).IsObjectiveReached(*share))
            return false;
    }
    // Also the answer for a group with no direct sub-units.
    return true;
}
