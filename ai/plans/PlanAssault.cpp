/*
 * Plans and times an assault by the whole force. Planning settles a path, calls fire on the
 * threatened cells nearest first, and then makes a single task for the force without splitting it
 * into route groups. The path is the mission's own where it can be reused, else a direct one. A
 * force within a superior's formation gets no path of its own, and its move is timed by the
 * objective's.
 */
#include "ai/plans/PlanAssault.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/plans/GroupMoveTimes.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TargetedSuperGridCache.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kDirectPathMode = 0;
} // namespace

void PlanAssault::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFootprintWeights(task, weights, CKepFloat(1), FixedRaw(1352), kFormationLine);
    weights[1] = FixedRaw(1024);
}

void PlanAssault::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 0;
    const CKepFloat share = weights.weight / divisor;
    // A weight of 6 over a divisor of 5 gives a share of 1.2: the first entry keeps 1.2, the
    // second is held to 1 and the third, at 0.85 of the share, is about 1.02. The two zero entries
    // get nothing whatever the weight.
    SetProportions(weights, {share, std::min(share, CKepFloat(1)), share * FixedRaw(3482), CKepFloat(),
                             RaisedShare(share), CKepFloat(), RaisedShare(share)});
}

int32_t PlanAssault::MakePlan(ScenMissionPlan& plan) const {
    const ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    if (!force || !mission || !plan.GetObjectiveTask() || !plan.GetForceGroup2())
        return kNoPlan;
    const KSPoint<int32_t> at = force->GetLocation();
    const MissionRelease finish(plan);
    const bool inFormation = plan.CheckCoreGroup();
    // On the objective the formation defends; should the defence be refused, the assault is made
    // all the same and the refusal is the answer.
    int32_t result = 0;
    // A refusal is kept in result and returned at the end, unless a missing path or task ends the
    // planning with its own code first.
    if (at == mission->GetLocation()) {
        result = StartDefendTask(plan, nullptr, kNullLocation, KSDuration(0));
        if (result == 0)
            return 0;
    }
    KSRouteOutput path;
    if (!inFormation) {
        path = AssaultPath(*mission, at);
        if (path.GetPointCount() == 0)
            return finish(kAbandonNoValidRoute);
    }
    CallFireOnThreats(plan, *mission, at);
    ScenTask* whole = MakeWholeForceTask(plan, kMissionTaskType);
    if (!whole)
        return finish(kNoPlan);
    const int32_t routeType = mission->GetRouteType();
    // The mission's type is kept when it names one; otherwise the assault takes the shortest
    // route.
    whole->SetRouteType(routeType == kRouteUnspecified ? kRouteShortest : routeType);
    if (!inFormation)
        whole->GetRoute().SetPath(path);
    return finish(result);
}

KSRouteOutput PlanAssault::AssaultPath(const ScenTask& mission, const KSPoint<int32_t>& from) {
    KSRouteOutput path;
    // The direct path is only tried when the mission's route cannot be copied. Failure shows as a
    // path without points, which MakePlan checks for.
    if (!CopyMissionRouteFrom(mission, from, path))
        CanBuildDirectPath(mission, kDirectPathMode, from, &path);
    return path;
}

void PlanAssault::CallFireOnThreats(ScenMissionPlan& plan, ScenTask& mission, const KSPoint<int32_t>& from) {
    TargetedSuperGridCache& threats = mission.GetTargetedSuperGrids(false);
    if (threats.GetCells().empty())
        return;
    const GridLoc cell(from);
    const CellNearerOrder nearer{{cell.GetX(), cell.GetY()}};
    // The sort works on a copy that is written back before the request, so the fire support sees
    // the cells nearest to the force first. The mission's own cache keeps the new order. Cells
    // that rank equal stay in their former order, as the sort is stable.
    std::vector<GridLoc> cells = threats.GetCells();
    std::stable_sort(cells.begin(), cells.end(), [&](const GridLoc& a, const GridLoc& b) {
        return nearer({a.GetX(), a.GetY()}, {b.GetX(), b.GetY()});
    });
    threats.SetCells(cells);
    RequestFireSupportForPlan(plan, threats);
}

KSDuration PlanAssault::GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan,
                                          bool noOrdersDelay, int32_t routeType,
                                          ForceGroupValues* groupValues, const ScenTask* reference) const {
    const ScenRealForce* subject = task.GetSubjectForce();
    if (!subject || subject->GetLocation() == task.GetLocation())
        return KSDuration(0);
    // When the formation gives no time, the assault is timed by its own route below.
    if (plan && plan->CheckCoreGroup())
        if (const auto inFormation = GetMoveTimeInFormation(*this, *plan, noOrdersDelay, reference))
            return *inFormation;
    // The values may be missing here: GetGroupSpeed then falls back to the template's rate, so the
    // assault can still be timed.
    const ForceGroupValues* values = groupValues ? groupValues : task.GetForceGroupValues(false);
    const ScenForceGroup* group = task.GetForceGroup();
    const bool isFormation = group && !group->GetDirectSubUnits().empty();
    const CKepFloat speed =
        GetGroupSpeed(*subject, values, isFormation, GetTaskMoveRate(task), task.GetFormationType());
    return GetTaskRouteTime(task, routeType, speed);
}

KSDuration PlanAssault::GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan,
                                          bool noOrdersDelay, int32_t routeType,
                                          ForceGroupValues* groupValues, CKepFloat,
                                          const ScenTask* reference) const {
    // The same group values serve the approach and the preparation added to it. The unnamed factor
    // is not used; the preparation is always taken with 1.
    ForceGroupValues* values = groupValues ? groupValues : task.GetForceGroupValues(false);
    const KSDuration approach = GetPhaseDurationA(task, plan, noOrdersDelay, routeType, values, reference);
    return WithPreparation(task, values, approach, CKepFloat(1));
}
