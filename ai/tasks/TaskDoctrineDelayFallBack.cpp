/*
 * Moves a delaying force back a line: the check asks the delay doctrine whether to leave, and the
 * line it settles on goes to a withdrawal task modelled on the plan's objective. Either step
 * answers continue when something it needs is absent.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDelay.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDelay.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

int32_t TaskDoctrine::CheckDelayFallBack(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const auto* delay = dynamic_cast<const TaskDelay*>(ForTaskType(kTaskDelay));
    if (!objective || !mission || !delay || !objective->HasRoute())
        return kReassessContinue;
    KSPoint<int32_t> line = kNullLocation;
    if (!delay->ShouldFallBack(mission->GetLocation(), task, objective->GetRouteOutput(false), line))
        return kReassessContinue;
    return WithdrawToDelayLine(task, line);
}

int32_t TaskDoctrine::WithdrawToDelayLine(ScenTask& task, const KSPoint<int32_t>& line) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const auto* delay = dynamic_cast<const PlanDelay*>(PlanDoctrine::ForTaskType(kTaskDelay));
    // The task is created only once objective and delay plan are both found; a non-null objective
    // also proves the plan non-null for the dereference.
    ScenTask* withdrawal = objective && delay ? CreateStandingTask(*plan, kTaskWithdraw) : nullptr;
    if (!withdrawal)
        return kReassessContinue;
    withdrawal->SetEndMinutes(objective->GetEndTime());
    withdrawal->ShiftTimes(*objective);
    withdrawal->CopyLimitsFrom(*objective);
    withdrawal->SetFormationFrom(*objective, true, nullptr);
    KSRouteOutput route;
    // Without a route on the objective, PlanNextBound gets a default-constructed one.
    if (objective->HasRoute())
        route = objective->GetRouteOutput(false);
    delay->PlanNextBound(*plan, *withdrawal, route, line);
    // In-Situ would make DefendInPlace keep the formation the force arrives in, such as road
    // column. Reset only after SetFormationFrom has read the objective.
    if (objective->GetFormationType() == kFormationInSitu)
        objective->SetFormationType(kFormationUnspecified);
    return kReassessReplan;
}
