/*
 * Picks the grid cell for a force or group by pricing the cells around a reference point and
 * taking the cheapest. ChooseCell gathers in a CellChoice what holds for the whole scan, then lets
 * PriceCentreCell or PriceWayToCell fill a fresh CellPrice or refuse the cell. It adds ground
 * control, enemy power and a grid layer to that price and favours cells nearer the superior. The
 * shortest travel time among the best cells so far is carried along the scan and sets the price of
 * staying.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/PressureFactor.h"
#include "ai/planning/RouteRequests.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>
#include <vector>

namespace {
// Higher than any price a cell can get, so that the first admissible cell is the best so far.
constexpr CKepFloat kNoPriceYet = CKepFloat::FromRaw(409599590);
// A force that stands deployed on ground this open gains nothing by staying.
constexpr CKepFloat kOpenGround = CKepFloat::FromRaw(3994);
// A group with an armoured vehicle for every sixty men moves as an armoured force.
constexpr CKepFloat kArmouredShare = CKepFloat::FromRaw(410);
// A factor of exactly 4 is still admitted; above it the cell is refused.
constexpr CKepFloat kMostPressureFactor = CKepFloat(4);
constexpr CKepFloat kAvoidance = CKepFloat(2);
// Caps the time that weighs on staying, so a distant best cell cannot raise the centre's price
// without limit.
constexpr int32_t kMostMinutesThere = 60;

// Group values, when given, decide alone; the force's own target class counts only without them.
bool IsArmoured(const ScenRealForce& force, const ForceGroupValues* values) {
    if (values)
        return CKepFloat(6 * values->afvHeld) / CKepFloat(values->personnel) >= kArmouredShare;
    const EstabForce* estab = force.GetEstabForce();
    return estab && estab->GetFigures().targetClass == kTargetHard;
}

// Gives the full cost of ground where the enemy is seen now; GetStateCost takes fractions of it.
int32_t EnemyGroundCost(const ScenSide* side, bool armoured) {
    const EstabSide* estab = side ? side->GetEstabSide() : nullptr;
    if (!estab)
        return 0;
    return armoured ? estab->GetFigures().hardInfluenceThreshold : estab->GetFigures().softInfluenceThreshold;
}
} // namespace

// What a choice knows before it prices the cells.
struct ScenSideIntel::CellChoice {
    // Holds references to the force and terrain and a plain pointer to the values, so it must not
    // outlive the call that builds it.
    CellChoice(const ScenRealForce& force, const ForceGroupValues* values, MapTerrainTable& terrain,
               const ScenSide* side, bool gridSearch, const KSPoint<int32_t>& reference)
        : force(force), values(values), terrain(terrain), side(side), gridSearch(gridSearch),
          reference(reference) {}

    const ScenRealForce& force;
    const ForceGroupValues* values;
    MapTerrainTable& terrain;
    const ScenSide* side;
    bool gridSearch;
    KSPoint<int32_t> reference;
    // kNullLocation stands for no superior and switches the price reduction off.
    KSPoint<int32_t> superior = kNullLocation;
    // Measured from where the force stands, which can differ from the reference point.
    int32_t superiorDistance = 0;
    bool pressed = false;
    int32_t pressureOctant = 0;
    CKepFloat speed;
    int32_t enemyGroundCost = 0;
    // The way to each cell, its points kept from cell to cell.
    mutable KSRouteOutput route;
};

// A cell's price before the enemy in the cell is added.
struct ScenSideIntel::CellPrice {
    // Multiplies the whole sum, so 1 leaves it alone; only a pressed force gets another value.
    CKepFloat factor = CKepFloat(1);
    CKepFloat pathValue;
    CKepFloat damage;
    int32_t minutes = 0;
};

// With a base of 80, friendly ground costs 0, empty 10, enemy seen before 20, contested 40 and
// enemy seen now 80. The divisions are on integers, so a base of 7 makes empty ground free.
CKepFloat ScenSideIntel::GetStateCost(const CellChoice& choice, const KSPoint<int32_t>& point) const {
    const int32_t cost = choice.enemyGroundCost;
    switch (static_cast<ControlCellState>(choice.side->GetCellState(point))) {
    case ControlCellState::Friendly:
        return CKepFloat();
    case ControlCellState::Empty:
        return CKepFloat(cost / 8);
    case ControlCellState::EnemySeenNow:
        return CKepFloat(cost);
    case ControlCellState::EnemySeenBefore:
        return CKepFloat(cost / 4);
    case ControlCellState::Contested:
        return CKepFloat(cost / 2);
    }
    return CKepFloat();
}

// The price of staying grows with the minutes to the best cell found so far. For a power of 30, 0
// minutes count as 1 and give 30, while 90 count as 60 and give 1800.
bool ScenSideIntel::PriceCentreCell(const CellChoice& choice, const KSPoint<int32_t>& point, int32_t minutes,
                                    CellPrice& price) const {
    const ScenRealForce& force = choice.force;
    const int32_t level = force.GetDeployment();
    const int32_t formation = force.GetFormation();
    if (choice.terrain.GetTerrainFactor(0, point, level, formation) >= kOpenGround &&
        level <= kDeploymentDeployed)
        return false;
    const auto power = static_cast<uint16_t>(EstimateCombatPowerAt(choice.reference, force));
    price.pathValue = CKepFloat(power) * CKepFloat(std::clamp(minutes, 1, kMostMinutesThere));
    price.damage = CKepFloat(force.GetDamageCounter());
    if (price.damage > CKepFloat())
        price.damage *= choice.terrain.GetTerrainFactor(1, point, level, formation);
    // Handing the time back unchanged keeps minutesToBest as it was if the centre wins or ties.
    price.minutes = minutes;
    return true;
}

bool ScenSideIntel::PriceWayToCell(const CellChoice& choice, const KSPoint<int32_t>& point,
                                   CellPrice& price) const {
    if (choice.pressed) {
        price.factor = GetPressureFactorAt(point, choice.reference, choice.pressureOctant);
        if (price.factor > kMostPressureFactor)
            return false;
    }
    KSRouteInput request;
    PrepareRouteSearch(request, choice.force, choice.reference, point, choice.values, CKepFloat(1),
                       kAvoidance, 0, 0, nullptr);
    // A zero movement entry at the target refuses the cell before any search is run.
    const MapMovementTable* movement = request.GetMovementTable();
    if (!movement || movement->GetAtPoint(point.GetX(), point.GetY()) == 0)
        return false;
    KSRouteOutput& route = choice.route;
    if (choice.gridSearch)
        AStarSearch<MapDirectPathSearchParams>::FindRoute(choice.terrain, request, route);
    else
        AStarSearch<MapDirectPathSearchParams>::FindDirectRoute(choice.terrain, request, route);
    // Long detours are refused: for a cell 1000 away in a straight line, a route of 2000 passes
    // and one of 2001 does not.
    if (route.GetPointCount() == 0 || route.GetLength() > 2 * (point - choice.reference).GetLength())
        return false;
    price.pathValue = CKepFloat(route.GetAverageStepCost());
    price.minutes = route.GetDuration(choice.speed).GetMinutes();
    return true;
}

void ScenSideIntel::ChooseCell(GridLoc& out, int32_t range, const ScenRealForce& force,
                               const ForceGroupValues* values, bool excludeCentre, int32_t minDist,
                               const KSPoint<int32_t>& centre, bool gridSearch) const {
    const KSPoint<int32_t> reference = centre == kNullLocation ? force.GetLocation() : centre;
    const GridLoc centreCell(reference);
    // This stays the answer when there is no terrain table or no cell is admitted, even with
    // excludeCentre set.
    out = centreCell;
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return;
    const int32_t cellSize = GetGridCellSize();
    // With cells of 100, excludeCentre and a range of 0 give a minimum of 100 and so one ring of
    // cells. A range of 250 gives two rings, 25 cells, as the division drops the remainder.
    if (excludeCentre && minDist < cellSize)
        minDist = cellSize;
    const int32_t cells = std::max(range, minDist) / cellSize;

    CellChoice choice(force, values, *terrain, force.GetSide() ? force.GetSide() : m_side, gridSearch,
                      reference);
    if (const ScenRealForce* superior = force.GetCurrentSuperior()) {
        choice.superior = superior->GetLocation();
        choice.superiorDistance = (force.GetLocation() - choice.superior).GetLength();
    }
    const int32_t pressure = values ? values->GetMaxPressure() : force.GetMaxIncomingFire();
    choice.pressed = pressure != 0;
    if (choice.pressed)
        choice.pressureOctant = values ? values->GetPressureDirection() : force.GetMostPressedDirection();
    choice.speed = values ? values->slowestMoveRate[1] : ScenRoute::GetEstabSpeed(force.GetEstabForce(), 1);
    choice.enemyGroundCost = EnemyGroundCost(choice.side, IsArmoured(force, values));

    CKepFloat bestPrice = kNoPriceYet;
    int32_t minutesToBest = 0;
    std::vector<GridLoc> best;
    best.reserve(static_cast<size_t>((2 * cells + 1) * (2 * cells + 1)));
    // Scan order matters: the centre is priced after the lower columns and the lower cells of its
    // own column, and only those can have set minutesToBest by then.
    for (int32_t x = centreCell.GetX() - cells; x <= centreCell.GetX() + cells; ++x) {
        for (int32_t y = centreCell.GetY() - cells; y <= centreCell.GetY() + cells; ++y) {
            const GridLoc cell(x, y);
            const bool isCentre = cell == centreCell;
            if (!IsCellInGrid(cell) || (excludeCentre && isCentre))
                continue;
            const KSPoint<int32_t> point = cell.GetCentre();
            if (minDist != 0 && (point - reference).IsShorterThan(minDist))
                continue;
            CellPrice price;
            if (isCentre ? !PriceCentreCell(choice, point, minutesToBest, price)
                         : !PriceWayToCell(choice, point, price))
                continue;
            const auto losses = static_cast<uint16_t>(EstimateEnemyPowerAt(point, force));
            // The pressure factor scales every part: a factor of 2 on 10 + 30 + 5 + 0 + 5 gives
            // 100, which the step below halves to 50 for a cell nearer the superior.
            CKepFloat cost =
                price.factor * (GetStateCost(choice, point) + price.pathValue + CKepFloat(losses) +
                                price.damage + CKepFloat(GetLayer12At(cell)));
            if (choice.superior != kNullLocation &&
                (point - choice.superior).IsShorterThan(choice.superiorDistance))
                cost = std::max(cost * CKepFloat::FromRaw(CKepFloat::kOne / 2), CKepFloat());
            // A tie keeps the earlier cells and the shorter time; a cheaper cell discards both.
            if (cost == bestPrice) {
                best.push_back(cell);
                minutesToBest = std::min(minutesToBest, price.minutes);
            } else if (cost < bestPrice) {
                best.assign(1, cell);
                bestPrice = cost;
                minutesToBest = price.minutes;
            }
        }
    }
    // A random number is drawn even when a single cell is left, so each successful choice advances
    // the generator.
    if (!best.empty())
        out =
            best[static_cast<size_t>(ToInt(KSRandom::Next() * CKepFloat(static_cast<int32_t>(best.size()))))];
}
