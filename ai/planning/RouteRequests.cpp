/*
 * Fills path search requests for forces, runs them on the scenario's terrain, and cuts and reads
 * finished routes. InitRouteRequest lays the base of a request, with its end points, movement
 * grid, step and map, and PrepareRouteSearch adds the enemy's reach, cover and circles on top of
 * it. The exclusion, grid and direct searches then take that request together with the terrain
 * table and write into a route. Scenario and terrain are looked up afresh on each call, so nothing
 * is kept here between calls, and a search without terrain fails before its request is built.
 */
#include "ai/planning/RouteRequests.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>

namespace {
// The enemy's reach that threatens the force most, and the strength with which it can push
// through it.
struct EnemyReach {
    int32_t layer = ScenSideIntel::kReachFireA;
    int32_t strength = 0;
};

// Artillery counts its fire before it deploys, and only half of it; everyone else its deployed
// fire.
int32_t FireRow(const EstabForce* estab) {
    return estab && estab->GetFigures().branch == kBranchArtillery ? 0 : 1;
}

// Scales the fire value by both factors and halves the whole number for artillery. A value of 200
// with factors 0.5 and 1 gives 100, or 50 for artillery. A force without an estab entry counts as
// non-artillery and keeps the full figure.
int32_t Strength(const EstabForce* estab, int32_t value, CKepFloat first, CKepFloat second) {
    const int32_t strength = ToInt(CKepFloat(value) * first * second);
    return FireRow(estab) == 0 ? strength / 2 : strength;
}

// A hard force fears the enemy's anti-armour fire, any other its anti-personnel fire.
EnemyReach ReachOfForce(const ScenRealForce& force, CKepFloat factor) {
    const EstabForce* estab = force.GetEstabForce();
    const int32_t row = FireRow(estab);
    const CKepFloat effectiveness = force.GetStrengthRatio();
    if (estab && estab->GetFigures().targetClass == kTargetHard)
        return {ScenSideIntel::kReachFireB,
                Strength(estab, force.GetWeaponValueB(row, 0), effectiveness, factor)};
    // A force without an estab entry ends up here too, measured by its anti-personnel value in row
    // 1.
    return {ScenSideIntel::kReachFireA,
            Strength(estab, force.GetWeaponValueA(row, 0), effectiveness, factor)};
}

// A group with armour fears the enemy's anti-armour fire. It pushes through with its fire at close
// range, led as well as its men are fit and steady; a few units share the way, so each counts for
// a share of the group's fire, and beyond four units a fifth.
EnemyReach ReachOfGroup(const ScenRealForce& force, const ForceGroupValues& values, CKepFloat factor) {
    const EstabForce* estab = force.GetEstabForce();
    const int32_t row = FireRow(estab);
    const bool armoured = values.GetRatioClass() == 1;
    const int32_t fire = armoured ? values.GetRangeValueB(row, 0) : values.GetRangeValueA(row, 0);
    // One to three units divide the fire by their number and four or more divide it by five, so a
    // strength of 300 leaves 100 for three units but 60 for four. The lower bound of 1 keeps an
    // empty group from dividing by zero.
    const int32_t sharing = values.unitCount >= 4 ? 5 : std::max(values.unitCount, 1);
    return {armoured ? ScenSideIntel::kReachFireB : ScenSideIntel::kReachFireA,
            Strength(estab, fire, factor, values.effectiveness) / sharing};
}

void AddEnemyReach(KSRouteInput& request, const ScenRealForce& force, const ForceGroupValues* values,
                   CKepFloat factor, CKepFloat avoidance) {
    const ScenSide* side = force.GetSide();
    if (!side)
        return;
    // The group's figures take precedence whenever they are given; the force's own weapons count
    // only without them. The layer chosen here also decides the surcharge below, so both must come
    // from the same reach.
    const EnemyReach reach = values ? ReachOfGroup(force, *values, factor) : ReachOfForce(force, factor);
    ScenSideIntel& intel = side->GetPlannerIntel();
    request.SetOption3(intel.GetLayer(reach.layer));
    request.SetOption4(side->GetIntelGridWidth());
    request.SetDangerCellSize(GetGridCellSize());
    // A force with no fire left still goes in with a strength of 1, never 0.
    request.SetRate(std::max(reach.strength, 1), avoidance);
    // The grid goes in as a bare pointer with its row width beside it, so the side's control grid
    // has to stay in place until the search has run.
    request.SetControlGrid(side->GetControlGrid().data());
    request.SetOption5(side->GetControlGridWidth());
    request.SetControlCellSize(ControlGridLoc::kCellSize);
    const EstabSide* estabSide = side->GetEstabSide();
    if (!estabSide)
        return;
    const EstabSide::Figures& figures = estabSide->GetFigures();
    // The threshold follows the feared fire: the hard one goes with the anti-armour layer, the
    // soft one with the anti-personnel layer. Without an estab side the request keeps the
    // surcharge it had.
    request.SetControlSurcharge(reach.layer == ScenSideIntel::kReachFireB ? figures.hardInfluenceThreshold
                                                                          : figures.softInfluenceThreshold);
}
} // namespace

int32_t PrepareRouteSearch(KSRouteInput& request, const ScenRealForce& force, const KSPoint<int32_t>& from,
                           const KSPoint<int32_t>& to, const ForceGroupValues* values, CKepFloat factor,
                           CKepFloat avoidance, int32_t coverMode, int32_t option,
                           const std::vector<KSRouteCircle>* circles) {
    const int32_t movementClass = force.GetEstabForceType();
    InitRouteRequest(request, from, to, movementClass);
    // With an avoidance of zero or less the group values and the factor have no effect, and no
    // enemy layer or control grid is set.
    if (avoidance > CKepFloat())
        AddEnemyReach(request, force, values, factor, avoidance);
    request.SetOptionFlag(coverMode);
    // The combat role matters only when cover is weighed; in other modes a plain 0 goes in.
    request.SetOption1(coverMode == 1 ? force.GetCombatRole() : 0);
    if (circles)
        request.SetPoints(*circles);
    request.SetOption2(option);
    return movementClass;
}

// The end points are set before the scenario is asked for, so without a scenario the request still
// carries them but gets no movement grid, step or map. Without a terrain table only the step
// length is left as it was.
void InitRouteRequest(KSRouteInput& request, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                      int32_t movementClass) {
    request.SetStart(from);
    request.SetEnd(to);
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    request.SetMovementTable(scenario->GetMovementTable(movementClass));
    if (const MapTerrainTable* terrain = scenario->GetTerrainTable())
        request.SetStepLength(terrain->GetCellSize());
    request.SetMap(scenario->GetMap());
}

namespace {
MapTerrainTable* GetScenarioTerrain() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Only places the enemy is seen at now count as contact, whether or not friends are there too.
bool IsContactCell(int32_t state) {
    return state == static_cast<int32_t>(ControlCellState::EnemySeenNow) ||
           state == static_cast<int32_t>(ControlCellState::Contested);
}
} // namespace

bool RequestExclusionRoute(KSRouteOutput& route, const ScenRealForce& force, const KSPoint<int32_t>& from,
                           const KSPoint<int32_t>& to, const ForceGroupValues* values, CKepFloat factor,
                           CKepFloat avoidance, int32_t coverMode, int32_t option,
                           const std::vector<KSRouteCircle>* circles) {
    // Emptied before the terrain check, so that a failed request cannot leave the caller with the
    // route of an earlier one.
    route.Clear();
    MapTerrainTable* terrain = GetScenarioTerrain();
    if (!terrain)
        return false;
    KSRouteInput request;
    PrepareRouteSearch(request, force, from, to, values, factor, avoidance, coverMode, option, circles);
    return AStarSearch<MapExclusionSearch>::FindRoute(*terrain, request, route);
}

// Does not empty the route itself; without terrain it comes back as the caller passed it.
bool SearchGridRoute(KSRouteOutput& route, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                     int32_t movementClass) {
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return false;
    KSRouteInput request;
    InitRouteRequest(request, from, to, movementClass);
    return AStarSearch<MapAStarSearchParams>::FindRoute(*terrain, request, route);
}

// Tries the direct path on foot and turns the answer round; the path found is dropped. Without
// terrain the way counts as blocked.
bool IsRouteBlocked(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to) {
    MapTerrainTable* terrain = GetScenarioTerrain();
    if (!terrain)
        return true;
    KSRouteInput request;
    InitRouteRequest(request, from, to, kMovementFoot);
    KSRouteOutput scratch;
    return !AStarSearch<MapDirectPathSearchParams>::FindDirectRoute(*terrain, request, scratch);
}

void ExtractRouteSection(const KSRouteOutput& route, KSRouteOutput& section, int32_t first, int32_t last,
                         int32_t movementClass) {
    route.CopySection(section, first, last);
    // The end points are read from the section next, which needs at least one point; an empty
    // section stays unmeasured.
    if (section.GetPointCount() == 0)
        return;
    const CKepVector<KSPoint<int32_t>>& points = section.GetWayPoints();
    KSRouteInput request;
    // This request is never searched. It only gives Evaluate the ground to measure the section on,
    // between the section's own first and last points.
    InitRouteRequest(request, points.front(), points.back(), movementClass);
    section.Evaluate(request);
}

int32_t FindLastContactPointOnRoute(const ScenSide& side, const KSRouteOutput& route, int32_t distance) {
    const CKepVector<KSPoint<int32_t>>& points = route.GetWayPoints();
    if (distance == 0 || points.empty())
        return -1;
    const KSPoint<int32_t>& end = points.back();
    for (int32_t index = route.GetPointCount() - 1; index >= 0; --index) {
        const KSPoint<int32_t>& point = points[static_cast<size_t>(index)];
        // The distance is measured straight to the end, not along the route, so points where a
        // winding route comes close to its end are passed over too. With a distance of 500, a
        // contact 300 from the end is skipped and one 700 away is taken.
        if (!(point - end).IsShorterThan(distance) && IsContactCell(side.GetCellState(point)))
            return index;
    }
    return -1;
}
