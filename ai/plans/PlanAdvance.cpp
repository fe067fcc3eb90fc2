#include "ai/plans/PlanAdvance.h"

#include "ai/planning/EchelonMeasures.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

namespace {
// The minutes of the route for the group at the move rate: a formation at the group's slowest
// rate scaled by its size and formation, a single force at its template's rate.
int32_t TravelMinutes(const KSRouteOutput& route, const ScenRealForce& force, ScenForceGroup* group,
                      int32_t moveRate, int32_t formationType) {
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    CKepFloat speed;
    if (values && group && !group->GetDirectSubUnits().empty())
        speed = values->slowestMoveRate[moveRate] * GetEchelonScaledValue(values->personnel, formationType);
    else if (const EstabForce* estab = force.GetEstabForce())
        speed = estab->GetMoveRate(moveRate);
    return route.GetDuration(speed).GetMinutes();
}

// A Quickest route in place of the route when one is found.
void TryQuickestRoute(const ScenTask& task, KSRouteOutput& route) {
    KSRouteOutput quickest;
    if (task.RouteQueryA(quickest, kRouteQuickest, 0))
        route = quickest;
}
} // namespace

// Until the advance is planned in bounds, the mission task is carried out as the plan's one phase.
int32_t PlanAdvance::MakePlan(ScenMissionPlan& plan) const {
    // A force already standing on its move's location, and not moving within a larger formation,
    // defends there.
    const ScenTask* mission = plan.GetMissionTask();
    const ScenRealForce* force = plan.GetForce();
    if (mission && force && force->GetLocation() == mission->GetLocation() && !plan.CheckCoreGroup())
        return StartDefendTask(plan, nullptr, kNullLocation, KSDuration(0));
    return MakeSinglePhasePlan(plan);
}

int32_t PlanAdvance::PlanMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task,
                                   ScenForceGroup* group) const {
    if (!task)
        task = plan.GetMissionTask();
    if (!group)
        group = plan.GetForceGroup2();
    const ScenRealForce* force = group && group->GetSubject() ? group->GetSubject() : plan.GetForce();
    if (!task || !force)
        return 0;
    const int32_t routeType = task->GetRouteType();
    if (!task->RouteQueryA(route, routeType, 0) && !task->RouteQueryA(route, routeType, 1))
        return 0;
    const int32_t formationType = task->GetFormationType();
    const auto travelAt = [&](int32_t moveRate) {
        return TravelMinutes(route, *force, group, moveRate, formationType);
    };
    const KSDateTime start = GetNow() + KSDuration(1);
    const auto isLate = [&](int32_t minutes) { return start + KSDuration(minutes) > task->GetEndTime(); };
    const int32_t moveRate = task->GetMoveRate() == kMoveRateMax ? kMoveRateMax : kMoveRateNormal;
    int32_t travel = travelAt(moveRate);
    if (!isLate(travel))
        return travel;
    if (moveRate != kMoveRateMax) {
        travel = travelAt(kMoveRateMax);
        if (isLate(travel) && routeType != kRouteQuickest) {
            TryQuickestRoute(*task, route);
            travel = travelAt(kMoveRateNormal);
            if (isLate(travel))
                travel = travelAt(kMoveRateMax);
        }
    } else if (routeType != kRouteQuickest) {
        TryQuickestRoute(*task, route);
        travel = travelAt(kMoveRateMax);
    }
    return travel;
}
