#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// 2 pi in hundredths of a radian: sub-units stand around an objective at bearings set by their ids.
constexpr int64_t kSpreadCircle = 628;
// 0.8 in 20.12.
constexpr int64_t kSpreadRadiusFactor = 3277;

bool IsAttackOrProbe(int32_t type) {
    return type == kTaskAttack || type == kTaskProbe;
}

// Tasks of these types start where the objective is, not at a position chosen near it.
bool KeepsObjectiveLocation(int32_t type) {
    return IsAttackOrProbe(type) || type == kTaskMove || type == kTaskAssault || type == kTaskReorg;
}

// Way points up to the one the force stands on are behind it; the last point (the last two of an
// attack) is never taken as reached.
void DropReachedWayPoints(ScenTask& task, const KSPoint<int32_t>& location) {
    const int32_t count = task.GetPointCount();
    if (count <= 1)
        return;
    const int32_t tested = count - (IsAttackOrProbe(task.GetTaskType()) ? 2 : 1);
    int32_t reached = -1;
    for (int32_t index = 0; index < tested; ++index)
        if (task.GetPoint(index) == location)
            reached = index;
    for (int32_t index = 0; index <= reached; ++index)
        task.RemovePointAt(0);
}
} // namespace

CKepFloat ScenPlanScheduling::GetSpreadAngle(int32_t firstId, int32_t secondId) {
    int64_t remainder = (static_cast<int64_t>(firstId) * secondId) % kSpreadCircle;
    if (remainder < 0)
        remainder += kSpreadCircle;
    return CKepFloat::FromRaw(static_cast<int32_t>(remainder * CKepFloat::kOne / 100));
}

// Deciding whether the force can carry out all its missions at once, and dividing it among them,
// come with the staff's feasibility rules: until then every current mission is kept and each gets
// the part of the force its objective names.
void ScenPlanScheduling::StartMissions(bool keepAbandoned) {
    m_force->SetReactionStatus(kReactionNone);
    UpdateMissionStatuses(keepAbandoned);
    ResetObjectivePositions();
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kCurrent)) {
        if (!plan->GetObjectiveTask())
            continue;
        AssignPlanForceGroup(*plan);
        plan->GetTotalForceGroup()->CopyTo(*plan->GetCoreForceGroup());
        plan->GetCoreForceGroup()->CopyTo(*plan->GetForceGroup2());
    }
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    // A start that fails may drop plans and start the rest again: the walk goes over a snapshot and
    // passes over plans that have left the op plan or are no longer current.
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kCurrent)) {
        if (!opPlan->HasMissionPlan(plan) || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        if (plan->GetForce() != m_force)
            continue;
        plan->ClearSecondaryTasks();
        StartTask(plan, nullptr, 0);
    }
}

int32_t ScenPlanScheduling::StartTask(ScenMissionPlan* plan, ScenTask* given, int32_t) {
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return 0;
    ScenRealForce& force = *m_force;
    force.SetReactionStatus(kReactionNone);
    const CPtr<ScenTask> previous = plan->GetMissionTask();
    const bool hasSecondary = !plan->GetSecondaryTasks().empty();
    const bool created = !given;
    force.ResumeFromHalt();
    if (ScenTask* boss = plan->GetBossTask())
        DropReachedWayPoints(*boss, force.GetLocation());
    DropReachedWayPoints(*objective, force.GetLocation());
    plan->PlaceObjective();
    CPtr<ScenTask> task = given;
    if (created) {
        task = CreateMissionTask(*plan);
        if (!task)
            return 0;
        plan->SetCurrentTask(task);
        if (ScenForceGroup* taskGroup = task->GetForceGroup(); taskGroup && hasSecondary)
            for (const CKepIDPtr<ScenTask>& entry : plan->GetSecondaryTasks())
                if (const ScenForceGroup* group = entry.Get() ? entry.Get()->GetForceGroup() : nullptr)
                    taskGroup->Remove(*group);
        RecordStartStrength(*task);
    }
    // A plan or task read from a damaged file may lack a group: what is there is still copied.
    ScenForceGroup* core = plan->GetCoreForceGroup();
    if (const ScenForceGroup* taskGroup = task->GetForceGroup(); taskGroup && core)
        taskGroup->CopyTo(*core);
    if (ScenForceGroup* second = plan->GetForceGroup2(); core && second)
        core->CopyTo(*second);
    if (created && !hasSecondary)
        plan->SortTasksByStart();
    plan->SetMissionTask(task);
    const ScenRealForce* subject = task->GetSubjectForce();
    const int32_t reason =
        PlanDoctrine::ForEstabTaskType(task->GetTaskType(), subject ? subject->GetEstabForce() : nullptr)
            .CheckTiming(*plan, *task);
    if (reason == 0) {
        if (created)
            plan->SetCurrentTask(nullptr);
        if (previous && previous != task && previous->GetDatabase())
            previous->Delete();
        return 0;
    }
    if (task != previous) {
        plan->RemoveTask(task);
        task->Delete();
        plan->SortTasksByStart();
    }
    plan->SetMissionTask(previous);
    if (created && !previous)
        plan->CreateMissionTask();
    return reason;
}

ScenTask* ScenPlanScheduling::CreateMissionTask(ScenMissionPlan& plan) {
    ScenTask& objective = *plan.GetObjectiveTask();
    ScenTask* task = nullptr;
    if (objective.GetSubjectForce() == m_force) {
        task = CreateTask(m_force, objective.GetTaskType(), &plan, ScenTask::kClassMission);
        if (!task)
            return nullptr;
        task->CopyFrom(objective);
        task->SetTaskClass(ScenTask::kClassMission);
        task->SetMissionPlan(&plan);
        task->SetPreviousTask(nullptr);
        task->SetNextTask(nullptr);
        plan.GetTotalForceGroup()->CopyTo(*task->GetForceGroup());
        RecordStartStrength(*task);
        PlaceNearObjective(*task, objective);
    } else {
        task = CreateSubordinateTask(plan);
    }
    if (task && task->GetRouteType() == kRouteUnspecified)
        task->SetRouteType(kRouteAvoidance);
    return task;
}

void ScenPlanScheduling::PlaceNearObjective(ScenTask& task, ScenTask& objective) {
    const ScenRealForce* subject = task.GetSubjectForce();
    if (!subject)
        return;
    if (task.GetFormationType() == kFormationInSitu) {
        task.SetLocation(subject->GetLocation());
        return;
    }
    if (subject->ReportsToPlayer() || KeepsObjectiveLocation(task.GetTaskType()))
        return;
    const KSPoint<int32_t> location = task.GetLocation();
    KSPoint<int32_t> position = objective.GetThirdPoint();
    if (position == kNullLocation)
        position = ChoosePositionNear(location, *task.GetForceGroup(), task.GetAreaRadius(), true);
    if (position == location)
        return;
    task.SetSecondPoint(location);
    task.SetLocation(position);
    objective.SetThirdPoint(position);
}

ScenTask* ScenPlanScheduling::CreateSubordinateTask(ScenMissionPlan& plan) {
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenTask* task = CreateTask(m_force, objective.GetTaskType(), &plan, ScenTask::kClassMission);
    if (!task)
        return nullptr;
    plan.GetCoreForceGroup()->CopyTo(*task->GetForceGroup());
    RecordStartStrength(*task);
    task->SetStartMinutes(StaffNow() + kStaffMinute);
    task->SetEndMinutes(objective.GetEndTime());
    task->SetHHourMinutes(KSDateTime::Later(task->GetStartTime(), objective.GetObjectiveTime()));
    task->CopyLimitsFrom(objective);
    task->SetRouteType(objective.GetRouteType());
    task->SetLocation(ChooseSubordinatePosition(plan, *task));
    SetupFormationRole(plan, *task);
    return task;
}

KSPoint<int32_t> ScenPlanScheduling::ChooseSubordinatePosition(const ScenMissionPlan& plan,
                                                               const ScenTask& task) const {
    const ScenTask& objective = *plan.GetObjectiveTask();
    const int32_t type = objective.GetTaskType();
    const KSPoint<int32_t> own = m_force->GetLocation();
    const KSPoint<int32_t> target = objective.GetLocation();
    if (type == kTaskHold)
        return own;
    if (type == kTaskBombard || type == kTaskFire)
        return target;
    if (objective.GetFormationType() != kFormationNone && plan.GetBossTask())
        // The places of a built formation's sub-groups come with the formation doctrines.
        return own;
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, kFormationVee, GetTaskPersonnel(task), kNullLocation, true);
    const auto radius =
        static_cast<int32_t>((kSpreadRadiusFactor * ((frontage + depth) / 2)) >> CKepFloat::kFractionBits);
    const ScenRealForce* planForce = plan.GetForce();
    const ScenRealForce* objectiveForce = objective.GetSubjectForce();
    const CKepFloat angle = GetSpreadAngle(planForce ? planForce->GetObjectID() : 0,
                                           objectiveForce ? objectiveForce->GetObjectID() : 0);
    return PointAtOffset(target, KSPolarCoord<int32_t>(angle, radius), CKepFloat());
}

void ScenPlanScheduling::SetupFormationRole(const ScenMissionPlan& plan, ScenTask& task) const {
    const ScenTask& objective = *plan.GetObjectiveTask();
    const int32_t formation = objective.GetFormationType();
    const int32_t type = objective.GetTaskType();
    TakeFormationFrom(task, objective);
    if (formation == kFormationNone || type == kTaskBombard || type == kTaskFire) {
        task.SetFormationType(type == kTaskHold ? kFormationInSitu : kFormationUnspecified);
        return;
    }
    task.SetRoleInSuperFormation(objective.GetFormationGroup(m_force));
    if (formation == kFormationInSitu || formation == kFormationUnspecified || type == kTaskHold)
        task.SetFormationType(kFormationInSitu);
}
