/*
 * Times the move of a group for the doctrines that plan one. The move rate read from the task
 * picks the speed, and the speed turns a route into a duration. A move within a superior's
 * formation is timed by the objective's plan instead, which calls back into the doctrine.
 */
#include "ai/plans/GroupMoveTimes.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

int32_t GetTaskMoveRate(const ScenTask& task) {
    return task.GetMoveRate() == kMoveRateMax ? kMoveRateMax : kMoveRateNormal;
}

CKepFloat GetGroupSpeed(const ScenRealForce& force, const ForceGroupValues* values, bool isFormation,
                        int32_t moveRate, int32_t formationType) {
    // A formation whose group values are missing falls through to its template's rate, and a force
    // without a template gets a zero speed.
    if (values && isFormation)
        return values->slowestMoveRate[moveRate] * GetEchelonScaledValue(values->personnel, formationType);
    if (const EstabForce* estab = force.GetEstabForce())
        return estab->GetMoveRate(moveRate);
    return CKepFloat();
}

KSDuration GetTaskRouteTime(const ScenTask& task, int32_t routeType, CKepFloat speed) {
    KSRouteOutput route;
    if (task.HasRoute()) {
        task.GetRoute().CopyPath(route, false);
        return route.GetDuration(speed);
    }
    // The type matters only here, for a task that has no route yet. The route found is written
    // into the task's own route, so the call is not a pure query although the task is const.
    if (!task.RouteQueryA(route, routeType, 0))
        return KSDuration(0);
    task.GetRoute().SetPath(route);
    return route.GetDuration(speed);
}

std::optional<KSDuration> GetMoveTimeInFormation(const PlanDoctrine& doctrine, const ScenMissionPlan& plan,
                                                 bool noOrdersDelay, const ScenTask* reference) {
    const ScenTask* timed = reference ? reference : plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenMissionPlan* objectivePlan = objective ? objective->GetMissionPlan() : nullptr;
    // An objective planned by this same plan counts as having none: its own move would ask again.
    if (!objectivePlan || objectivePlan == &plan)
        return timed ? timed->GetEndTime() - PlanDoctrine::GetNow() : KSDuration(0);
    const KSDuration own = doctrine.GetPhaseDurationA(*objective, objectivePlan, noOrdersDelay,
                                                      kRouteAvoidance, nullptr, nullptr);
    if (own > KSDuration(0))
        return own;
    // No value, rather than zero, tells the caller to go on and time the move by itself.
    return std::nullopt;
}
