/*
 * Puts a task into effect for the force that leads it. ExecuteTask marks the task and its plan as
 * current, settles the leader's superior, facing and formation, and then hands the task down to
 * the sub-units. The order matters: the formation type is chosen before cover is tested, because
 * the tested extent can depend on it, and both come before the sub-units are laid out. Sub-units
 * get the task through their sub-group heads when a formation is used, and directly otherwise.
 * Only afterwards are the plan's tasks moved and the next reassessment timed.
 */
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// The ground the task's formation covers around its location: a quarter of frontage plus depth of
// its laid-out formation, else of its formation type's footprint for the group's head count.
int32_t FormationExtentOf(const ScenTask& task) {
    // A formation already laid out gives the extent directly; the estimate from type and head
    // count serves only when there is none.
    if (const ScenForceFormation* formation = task.GetFormation())
        return formation->GetExtent();
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, task.GetFormationType(), GetTaskPersonnel(task), kNullLocation,
                          true);
    // A frontage of 400 and a depth of 200 give 150, half the average of the two sides. Integer
    // division drops any remainder.
    return (frontage + depth) / 4;
}

// Without a scenario or a terrain table the answer is false, so the task keeps its depth setting.
bool LiesInCover(const ScenTask& task) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    return terrain && terrain->IsCoverArea(task.GetLocation(), FormationExtentOf(task));
}

void FaceForTask(ScenTask& task, ScenRealForce& leader) {
    if (task.GetAutoFacing()) {
        const KSPoint<int32_t> location = task.GetLocation();
        // An assaulting leader already standing on the objective has no direction of advance to
        // face along, so it takes the threat facing like other tasks.
        const bool charges = task.GetTaskType() == kTaskAssault && !(leader.GetLocation() == location);
        task.SetFacing(charges ? leader.GetLocation().BearingTo(location) : task.ComputeThreatFacing());
    }
    // A bombardment may turn the task's facing, but the leader keeps its own.
    if (task.GetTaskType() != kTaskBombard)
        leader.SetFacing(task.GetFacing());
}

// Cover lets a formation close up: the task's own sizing no longer asks for full depth.
void CheckCover(ScenTask& task) {
    const int32_t type = task.GetTaskType();
    if (task.GetRoleInSuperFormation() || type == kTaskMove || type == kTaskAssault || type == kTaskHold)
        return;
    // This only ever clears the flag; a task out of cover keeps whatever setting it had.
    if (LiesInCover(task))
        task.SetFullDepth(false);
}

// An assault under an attack plan closes on the attack's own objective point.
void PullOntoBossObjective(const ScenTask& task, ScenMissionPlan& plan) {
    ScenTask* boss = plan.GetBossTask();
    ScenTask* mission = plan.GetMissionTask();
    if (!boss || !mission || task.GetTaskType() != kTaskAssault || !IsAttackOrProbe(*mission))
        return;
    const KSPoint<int32_t> target = boss->GetLocation();
    // The target point was copied before this loop, so it stays the same while the boss task
    // itself is rewritten.
    for (ScenTask* each : {boss, plan.GetObjectiveTask(), mission}) {
        if (!each)
            continue;
        each->SetFirstPoint(kNullLocation);
        each->SetLocation(target);
    }
}

} // namespace

void ScenPlanScheduling::ExecuteTask(ScenTask& task, OrderEvents& events, int32_t retime, int32_t orderFlag) {
    const KSDateTime now = StaffNow();
    ScenMissionPlan* plan = task.GetMissionPlan();
    // A task whose start time has already passed goes out to the sub-units with the order flag
    // cleared.
    if (task.GetStartTime() < now)
        orderFlag = 0;
    task.SetStatus(kTaskCurrent);
    if (plan) {
        // Only tasks still in the future are advanced; one with any other status keeps it.
        for (ScenTask* own : {plan->GetObjectiveTask(), plan->GetMissionTask()})
            if (own && own->GetStatus() == kTaskFuture)
                own->SetStatus(kTaskCurrent);
        if (plan->GetStatus() == ScenMissionPlan::kFuture)
            plan->SetStatus(ScenMissionPlan::kCurrent);
    }
    ScenRealForce* leader = task.GetSubjectForce();
    if (!leader)
        return;
    SetSuperiorForTask(plan, *leader);
    task.SetChangeTime(now);
    leader->SetCurrentTask(&task);
    RecordStartStrength(task);
    // A route without a path is dropped before SendTaskToSubUnits asks whether the task has a
    // route and may plan one.
    if (!task.GetRoute().HasPath())
        task.ClearRoute();
    FaceForTask(task, *leader);
    ChooseFormationForTask(task, plan);
    CheckCover(task);
    SendTaskToSubUnits(task, *leader, events, retime, orderFlag);
    task.SetRebuildFormation(false);
    // A bombarding force keeps its formation unless it is in road column.
    if (task.GetTaskType() != kTaskBombard || leader->GetFormation() == kFormationRoadColumn)
        UpdateForceFormation();
    if (plan)
        PullOntoBossObjective(task, *plan);
    Update(task);
    if (!leader->IsOnMap() || leader->IsStatic())
        return;
    // An existing reassessment is moved to a delay counted from now; none is created here when the
    // leader has none.
    if (const CPtr<ScenEvent> reassessment = leader->FindReassessTaskEvent())
        reassessment->Reschedule(now + ComputeReassessDelay(*leader, kReassessContinue));
}

// The force answers to whoever gave the objective; a force that set its own objective answers to
// the giver of its next put-aside mission, when it has one.
void ScenPlanScheduling::SetSuperiorForTask(const ScenMissionPlan* plan, ScenRealForce& leader) const {
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return;
    ScenRealForce* assigner = objective->GetAssigner();
    if (assigner && assigner != &leader) {
        leader.SetSuperior(assigner);
        return;
    }
    const KSDateTime now = StaffNow();
    const KSDateTime limit = StaffEndTime() + kStaffMinute;
    const ScenTask* earliest = nullptr;
    for (const CPtr<ScenMissionPlan>& other : TakePlans(ScenMissionPlan::kAbandoned)) {
        const ScenTask* candidate = other->GetObjectiveTask();
        // Missions with no giver, or given by this force itself, cannot name a superior.
        if (!candidate || candidate->GetAssigner() == m_force || !candidate->GetAssigner())
            continue;
        const KSDateTime start = candidate->GetStartTime();
        // The start must lie strictly after now, while one exactly at the staff end time still
        // counts because the limit is a minute later. On equal starts the first found wins.
        if (start > now && start < limit && (!earliest || start < earliest->GetStartTime()))
            earliest = candidate;
    }
    // With no such mission the leader keeps the superior it had.
    if (earliest)
        leader.SetSuperior(earliest->GetAssigner());
}

void ScenPlanScheduling::ChooseFormationForTask(ScenTask& task, const ScenMissionPlan* plan) const {
    // A type already set is kept along with any existing layout; only an unspecified one drops the
    // layout and is chosen anew.
    if (task.GetFormationType() != kFormationUnspecified)
        return;
    ScenForceFormation::RemoveFromTask(task);
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenRealForce* leader = task.GetSubjectForce();
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(task.GetTaskType(), leader ? leader->GetEstabForce() : nullptr);
    const int32_t current = mission ? mission->GetFormationType() : kFormationUnspecified;
    // Without a doctrine the result is no formation, which makes SendTaskToSubUnits pass the task
    // straight to the direct sub-units.
    task.SetFormationType(doctrine ? doctrine->ChooseFormation(task, nullptr, current, {}) : kFormationNone);
}

// A formation lays its sub-units out and each sub-group's head takes the task; without one the
// direct sub-units take it as they stand.
void ScenPlanScheduling::SendTaskToSubUnits(ScenTask& task, const ScenRealForce& leader, OrderEvents& events,
                                            int32_t& retime, int32_t orderFlag) {
    const ScenForceGroup* group = task.GetForceGroup();
    // With nobody to receive the task, any layout is removed and nothing is sent.
    if (!group || group->GetDirectSubUnits().empty()) {
        ScenForceFormation::RemoveFromTask(task);
        return;
    }
    if (task.GetFormationType() == kFormationNone) {
        ScenForceFormation::RemoveFromTask(task);
        for (const CKepIDPtr<ScenRealForce>& entry : group->GetDirectSubUnits())
            if (ScenRealForce* receiver = entry.Get())
                SendTask(task, *receiver, events, retime, orderFlag);
        return;
    }
    const int32_t type = task.GetTaskType();
    // A route is planned ahead of the layout only for a move or assault whose leader is in good
    // order; a route already present is kept.
    if (!task.HasRoute() && IsInGoodOrder(leader.GetRoutStatus()) &&
        (type == kTaskMove || type == kTaskAssault))
        task.PlanRoute();
    // When the layout call reports true, the sub-group heads are sent the task with a retime of 0
    // instead of the caller's value.
    if (ScenForceFormation::LayOutForTask(task))
        retime = 0;
    SendTaskToSubGroups(task, events, retime, orderFlag);
}

void ScenPlanScheduling::SendTaskToSubGroups(ScenTask& task, OrderEvents& events, int32_t retime,
                                             int32_t orderFlag) {
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return;
    // Empty entries and sub-groups without a subject force are skipped, so the remaining heads
    // still get the task.
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
        if (ScenRealForce* receiver = entry.Get() ? entry.Get()->GetSubject() : nullptr)
            SendTask(task, *receiver, events, retime, orderFlag);
}
