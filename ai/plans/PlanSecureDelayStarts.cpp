/*
 * Fixes where each delaying screen of a secure plan starts and cuts its route down to the stretch
 * it delays on. A screen's route runs from the enemy's cell to the objective, so a lower index
 * lies nearer the enemy. A point close to the unit is chosen first, pushed toward the enemy if
 * time allows, and the task's route and location are then rewritten. The sub-tasks must already
 * carry a route, a location and a unit, and the location ends up as the objective, so a second
 * pass would no longer find the planned one.
 */
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/RouteRequests.h"
#include "ai/plans/PlanSecure.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
// A screen gets ready in three times its deployment.
constexpr CKepFloat kPreparationFactor = CKepFloat(3);
// The spare time counts at half.
constexpr CKepFloat kSpareTimeRate = CKepFloat(2);

// The delaying stretch: the route from the point nearest the start to its end, on the ground of
// the screen's force. Stands in for the Delay doctrine's own evaluation of the stretch.
void TrimRouteFrom(const ScenTask& screen, const KSRouteOutput& route, const KSPoint<int32_t>& start,
                   KSRouteOutput& stretch) {
    // A screen with no force, or whose force has no establishment record, falls back to movement
    // class 0.
    const ScenRealForce* force = screen.GetSubjectForce();
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    const int32_t movementClass = estab ? estab->GetFigures().movementClass : 0;
    ExtractRouteSection(route, stretch, route.NearestPointIndex(start.GetX(), start.GetY()),
                        route.GetPointCount() - 1, movementClass);
}

std::vector<ScenRealForce*> KnownEnemiesAt(const ScenSide& side, const GridLoc& cell) {
    std::vector<ScenIntelEnemyForce*> records;
    side.FindKnownEnemiesInCells(records, cell);
    return RealForcesOf(records);
}

int32_t WholeMinutes(CKepFloat minutes) {
    return ToInt(minutes);
}
} // namespace

void PlanSecure::PlaceDelayStartPoints(ScenMissionPlan& plan) const {
    const int32_t radius = GetObjectiveRadius(plan);
    std::vector<ScenTask*> screens;
    for (const auto& entry : plan.GetSecondaryTasks())
        if (ScenTask* task = entry.Get(); task && task->GetTaskType() == kTaskDelay)
            screens.push_back(task);
    for (ScenTask* screen : screens)
        PlaceDelayStart(plan, *screen, radius);
}

// Needs a mission task in the plan and a force group on the screen, since both are read before the
// checks below. A screen lacking a subject, values, side intelligence or route points is left as
// it was.
void PlanSecure::PlaceDelayStart(ScenMissionPlan& plan, ScenTask& screen, int32_t radius) const {
    const ScenRealForce* unit = screen.GetForceGroup()->GetSubject();
    const ForceGroupValues* values = screen.GetForceGroupValues(false);
    const ScenRealForce* force = plan.GetForce();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    const KSPoint<int32_t> objective = plan.GetMissionTask()->GetLocation();
    const KSPoint<int32_t> location = screen.GetLocation();
    KSRouteOutput route;
    screen.CopyRoutePath(route, true);
    if (!unit || !values || !intel || route.GetPointCount() == 0)
        return;
    const auto& points = route.GetWayPoints();
    const GridLoc startCell(points.front());
    IntelStrengthSummary enemy;
    intel->SumAtCell(startCell, enemy);
    const int32_t movementKind = enemy.Rate();
    // Both sides' speeds are scaled for a road column of their own personnel strength, so that the
    // times below compare like with like.
    const CKepFloat enemySpeed =
        GetMeanSpeedValue(KnownEnemiesAt(intel->GetSide(), startCell)) *
        GetEchelonScaledValue(enemy.Get(IntelStrengthSummary::kPersonnel), kFormationRoadColumn);
    const CKepFloat ownSpeed = values->slowestMoveRate[kMoveRateNormal] *
                               GetEchelonScaledValue(values->personnel, kFormationRoadColumn);
    const int32_t extent = GetFormationExtent(*values);
    const int32_t preparation =
        (EstimateDeploymentDuration(*values, CKepFloat(1), kNullLocation, kNullLocation, kNullLocation) *
         kPreparationFactor)
            .GetMinutes();

    const int32_t last = route.GetPointCount() - 1;
    // The planned location limits how far the start may be advanced toward the enemy further down.
    const int32_t ownIndex = route.IndexOf(location.GetX(), location.GetY());
    // A location off the route sets no bound.
    const int32_t floor = ownIndex <= last ? ownIndex : 0;
    const int32_t contact = FindLastContactPointOnRoute(intel->GetSide(), route, radius);
    // Takes whichever is nearer the objective, the route point closest to the unit or the last
    // contact point, so the start does not lie on the enemy's side of the contact.
    int32_t index =
        std::max(route.NearestPointIndex(unit->GetLocation().GetX(), unit->GetLocation().GetY()), contact);
    // The unit stands at the enemy's end and no contact lies further along, so the whole route is
    // the delaying stretch.
    if (index == 0) {
        screen.SetRoutePath(route);
        screen.SetLocation(objective);
        return;
    }
    KSPoint<int32_t> start = points[static_cast<size_t>(index)];
    // Without a speed on either side the screen cannot weigh its lead and starts where it is.
    if (ownSpeed > CKepFloat() && enemySpeed > CKepFloat()) {
        // Speeds are in kilometres an hour: 5000 m at 10 km/h gives 5 / 10 * 60 = 30 minutes. At
        // least one minute is counted.
        const int32_t travel = std::max(WholeMinutes(CKepFloat((start - unit->GetLocation()).GetLength()) /
                                                     CKepFloat(1000) / ownSpeed * CKepFloat(60)),
                                        1);
        KSRouteOutput approach;
        ExtractRouteSection(route, approach, 0, index, movementKind);
        const int32_t enemyTime = approach.GetDuration(enemySpeed).GetMinutes();
        // Only an enemy who arrives after the unit has both travelled and prepared leaves time for
        // going further forward.
        if (enemyTime > preparation + travel) {
            const int32_t spare =
                WholeMinutes(CKepFloat(WeatherWorkTime(enemyTime - preparation - travel, kSpareTimeRate)) *
                             (ownSpeed / enemySpeed));
            // Minutes the formation needs to move its own extent, taken off the spare time before
            // the rest is turned into distance.
            const int32_t cover =
                WholeMinutes(CKepFloat(extent) / (ownSpeed * CKepFloat(1000)) * CKepFloat(60));
            if (spare > cover) {
                // Distance comes in whole kilometres: 30 minutes left at 10 km/h give 5 km, so
                // 5000 m.
                const int32_t metres = ToInt(CKepFloat(spare - cover) / CKepFloat(60) * ownSpeed) * 1000;
                if (metres > 0) {
                    const int32_t step = GetRouteStep();
                    // Rounds to the nearest step: 5000 m with a 400 m step gives 5200 / 400 = 13
                    // points.
                    const int32_t steps = std::max((step / 2 + metres) / step, 1);
                    // From index 20, 13 steps would reach 7, but a floor of 10 holds the start at
                    // 10.
                    index = std::max(index - steps, floor);
                    start = points[static_cast<size_t>(index)];
                }
            }
        }
    }
    // A start on the objective's own ground leaves nothing to delay on, so the screen goes back to
    // its planned location and moves at the highest rate.
    if (start == objective || (start - objective).IsShorterThan(radius)) {
        screen.SetMoveRate(kMoveRateMax);
        start = location;
    }
    KSRouteOutput stretch;
    TrimRouteFrom(screen, route, start, stretch);
    screen.SetRoutePath(stretch);
    screen.SetLocation(objective);
}
