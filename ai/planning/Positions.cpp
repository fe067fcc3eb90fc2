/*
 * Chooses where a group should stand and answers questions of place, distance and speed for
 * planning. ChoosePositionNear moves the wanted point to passable ground, derives a search radius
 * from the group's frontage, reach and terrain, fills a CellScoring and lets PickBestCell draw
 * among the cells with the lowest score. The scoring fields must be filled before that draw, since
 * Score only reads them. The other functions stand apart from this search: they find an enemy
 * centre, the slowest force, mean speeds and distances, and points along a route or short of an
 * objective.
 */
#include "ai/planning/Positions.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kSearchReach = 500;
constexpr int32_t kNarrowRadius = 300;
constexpr int32_t kWideRadius = 500;
constexpr int32_t kLeastSearchRadius = 100;
// Raw 2048 is 0.5. Lower factors are better, so a mean above this makes the search go wider.
constexpr CKepFloat kGoodGround = CKepFloat::FromRaw(2048);
// Higher ground is better ground, lower worse; the point itself scores a little better than its
// equal neighbours, so that a group stays where it was sent unless better ground lies near.
constexpr CKepFloat kHigherGround = CKepFloat::FromRaw(3277);
// Scores are multiplied, so 4915/4096, about 1.2, makes a cell worse and 3277/4096, about 0.8,
// makes it better.
constexpr CKepFloat kLowerGround = CKepFloat::FromRaw(4915);
constexpr CKepFloat kOwnPoint = CKepFloat::FromRaw(3277);
// Guns near roads and railways are found; friends around them draw fire on them too.
constexpr CKepFloat kNearLineFeature = CKepFloat(2);
constexpr int32_t kFriendCap = 1000;
// A group with a long reach and a narrow front prefers cells open to the front.
constexpr int32_t kNarrowFront = 700;
constexpr int32_t kLongReach = 500;
// About 99999.9; a cell that scores above this is not picked even when no other is found.
constexpr CKepFloat kNoScoreYet = CKepFloat::FromRaw(409599590);
// Armour and guns reach by their anti-armour fire when it carries this far.
constexpr int32_t kArmourReachRange = 500;
constexpr int32_t kArmourReachValue = 10;
// Template rates this high mean the force does not move.
constexpr CKepFloat kNoMoveRate = CKepFloat(300000);

const EstabForce::Figures* FiguresOf(const ScenBaseForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab ? &estab->GetFigures() : nullptr;
}

// Half the frontage the head count takes up in a Vee, or 0 when the scenario or its formation
// effects are absent. It later serves as the group's radius on the ground.
int32_t HalfVeeFrontage(int32_t headCount) {
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    return vee ? ToInt(vee->GetTotalFrontage(headCount, true)) / 2 : 0;
}

// Without the reach flag factor B is used for any head. With it, B is kept for armour and
// artillery whose range value B at 500 is at least 10, and the rest use factor A.
int32_t GetReach(const ScenRealForce& head, const ForceGroupValues& values, bool reach) {
    if (!reach)
        return values.ComputeFactorB(CKepFloat(1));
    const EstabForce::Figures* figures = FiguresOf(head);
    const bool armourReach = figures &&
                             (figures->branch == kBranchArmour || figures->branch == kBranchArtillery) &&
                             values.GetRangeValueB(1, kArmourReachRange) >= kArmourReachValue;
    return armourReach ? values.ComputeFactorB(CKepFloat(1)) : values.ComputeFactorA(CKepFloat(1));
}

// What the scoring of the cells around a point knows of the group and its ground.
struct CellScoring {
    // The references and pointers are borrowed, so a scoring must not outlive the search that
    // built it.
    const MapTerrainTable& terrain;
    const MapMovementTable& movement;
    const ScenRealForce& head;
    const EstabForce::Figures* figures;
    KSPoint<int32_t> point;
    int32_t half = 0;
    int32_t reach = 0;
    int32_t pointCode = 0;
    // The head's own men on the intelligence grid, per cell of its footprint, and its reach.
    int32_t crowding = 0;
    int32_t crowdRadius = 0;
    // Within this distance of the head the ground it has dug into counts.
    int32_t dugInReach = 0;
    // For guns: the cells with roads or railways within reach of any cell searched.
    std::vector<KSPoint<int32_t>> lineFeatureCells{};

    bool IsGun() const { return figures && figures->branch == kBranchArtillery; }
    // A head without figures passes the first test, so for it the frontage and reach alone decide.
    bool LooksForOpenFront() const {
        return !(figures && (figures->combatClass == kCombatHQ || figures->combatClass == kCombatBase)) &&
               half < kNarrowFront && reach > kLongReach;
    }

    // Lower is better.
    CKepFloat Score(const KSPoint<int32_t>& cell) const;
    // Collected once for the search rather than around every cell.
    void CollectLineFeatures(int32_t searchRadius);
    bool HasLineFeatureNear(const KSPoint<int32_t>& cell) const;
    CKepFloat FriendFactor(const KSPoint<int32_t>& cell) const;
};

// The score is one running product, so each factor of 1 leaves it unchanged and the order of the
// steps has no meaning. The scenario is read without a check: callers must have made sure there is
// one, as ChoosePositionNear does.
CKepFloat CellScoring::Score(const KSPoint<int32_t>& cell) const {
    CKepFloat score = terrain.GetTerrainFactor(0, cell, kDeploymentDeployed, kFormationUnspecified);
    const int32_t digIn = ScenScenario::Get()->GetCellDigInLevel(GridLoc(cell));
    if (digIn >= kDeploymentDugIn && digIn <= kDeploymentFortified)
        score *= MapTerrainTable::GetLevelFactor(0, digIn);
    const int32_t code = terrain.GetTerrainCodeAt(cell);
    if (code > pointCode)
        score *= kHigherGround;
    else if (code < pointCode)
        score *= kLowerGround;
    // The head's present deployment is credited just to cells close to where it stands, since its
    // works do not move with it.
    if (head.GetDeployment() >= kDeploymentDeployed && (cell - head.GetLocation()).IsShorterThan(dugInReach))
        score *= MapTerrainTable::GetLevelFactor(0, head.GetDeployment());
    if (cell == point)
        score *= kOwnPoint;
    // Both penalties can apply at once: a line feature doubles the score and a crowd of friends
    // can double it again, making a gun's cell four times worse.
    if (IsGun()) {
        if (HasLineFeatureNear(cell))
            score *= kNearLineFeature;
        score *= FriendFactor(cell);
    }
    // The more open the ring around the cell, the lower the score: an open fraction of 0.6
    // multiplies it by 0.7.
    if (LooksForOpenFront() && terrain.IsRestrictiveArea(cell, 0))
        score *= CKepFloat(1) - terrain.GetOpenRingFraction(cell, half) * kFixedHalf;
    return score;
}

void CellScoring::CollectLineFeatures(int32_t searchRadius) {
    std::vector<KSPoint<int32_t>> area;
    // A searched cell can lie searchRadius from the point and a feature another half beyond it,
    // with one cell more as margin. A search of 300 with half 200 and cells of 100 collects out to
    // 600.
    terrain.CollectCellsInRadius(point, searchRadius + half + terrain.GetCellSize(), area);
    for (const KSPoint<int32_t>& cell : area)
        if (terrain.HasRoadInArea(cell, 0))
            lineFeatureCells.push_back(cell);
}

bool CellScoring::HasLineFeatureNear(const KSPoint<int32_t>& cell) const {
    return std::any_of(
        lineFeatureCells.begin(), lineFeatureCells.end(), [&](const KSPoint<int32_t>& feature) {
            // Coordinates are widened before the subtraction so that the difference cannot
            // overflow.
            return MapTerrainTable::IsWithinRadius(int64_t{feature.GetX()} - cell.GetX(),
                                                   int64_t{feature.GetY()} - cell.GetY(), half);
        });
}

// The friends on the cell, less the group's own men around its head.
CKepFloat CellScoring::FriendFactor(const KSPoint<int32_t>& cell) const {
    const ScenSide* side = head.GetSide();
    if (!side)
        return CKepFloat(1);
    const GridLoc at(cell);
    const GridLoc own(head.GetLocation());
    int32_t friends = side->GetPlannerIntel().GetLayer3At(at);
    // The footprint is a square of grid cells, hence the separate tests on x and y. Without this
    // step a group would shun its own position because of its own men.
    if (std::abs(at.GetX() - own.GetX()) <= crowdRadius && std::abs(at.GetY() - own.GetY()) <= crowdRadius)
        friends -= crowding;
    if (friends <= 0)
        return CKepFloat(1);
    // With 250 friends the factor is 1.25; from 1000 upwards it stays at 2.
    return CKepFloat(1) + CKepFloat(std::min(friends, kFriendCap)) / CKepFloat(kFriendCap);
}

// Half of the way a cell and a half reaches, halved again.
int32_t DugInReach(int32_t cellSize) {
    // Each division truncates: a cell size of 100 gives 100 + 137 = 237, then 118, then 59.
    return (cellSize + 11 * cellSize / 8) / 2 / 2;
}

// The best cell among those collected, by one draw among equals; the point when none can be
// entered.
KSPoint<int32_t> PickBestCell(const CellScoring& scoring, const std::vector<KSPoint<int32_t>>& cells) {
    CKepFloat best = kNoScoreYet;
    std::vector<KSPoint<int32_t>> bestCells;
    for (const KSPoint<int32_t>& cell : cells) {
        if (scoring.movement.GetAtPoint(cell.GetX(), cell.GetY()) == 0)
            continue;
        const CKepFloat score = scoring.Score(cell);
        // A strictly better cell empties the list, and the next test then adds it; an equal one
        // just joins the list.
        if (score < best) {
            best = score;
            bestCells.clear();
        }
        if (score <= best)
            bestCells.push_back(cell);
    }
    if (bestCells.empty())
        return scoring.point;
    const int32_t count = static_cast<int32_t>(bestCells.size());
    // A random number is drawn even for a single best cell, so skipping the draw would shift the
    // random sequence for later users. The min below keeps the index in the list should the
    // product come out as count.
    const int32_t index = ToInt(KSRandom::Next() * CKepFloat(count));
    return bestCells[static_cast<size_t>(std::min(index, count - 1))];
}
} // namespace

// Answers 500 where the mean terrain factor within 500 of the point is above 0.5, otherwise 300,
// which also serves when there is no terrain table.
int32_t GetTerrainSearchRadius(const KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return kNarrowRadius;
    const CKepFloat mean = terrain->GetAverageTerrainFactor(0, point, kDeploymentUndeployed,
                                                            kFormationUnspecified, kSearchReach);
    return mean > kGoodGround ? kWideRadius : kNarrowRadius;
}

// Without a head or scenario the point comes back untouched; every later early return gives the
// point already moved to passable ground. A radius of 0 means the caller sets no limit.
KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, ScenForceGroup& group, int32_t radius,
                                    bool reach) {
    KSPoint<int32_t> position = point;
    const ScenRealForce* head = group.GetSubject();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!head || !scenario)
        return position;
    const int32_t movementClass = head->GetEstabForceType();
    ScenRoute::MovePointToPassableCell(movementClass, position);
    const MapTerrainTable* terrain = scenario->GetTerrainTable();
    const MapMovementTable* movement = scenario->GetMovementTable(movementClass);
    const ForceGroupValues* values = group.GetValues();
    if (!terrain || !movement || !values)
        return position;
    CellScoring scoring{*terrain, *movement, *head, FiguresOf(*head), position};
    scoring.half = HalfVeeFrontage(values->personnel);
    scoring.reach = GetReach(*head, *values, reach);
    int32_t spacing = scoring.half / 2 + scoring.reach;
    if (spacing == 0)
        return position;
    // The cap is 300 or 500 from the terrain, and a group without direct sub-units may look half /
    // 2 further.
    int32_t cap = GetTerrainSearchRadius(position);
    if (group.GetDirectSubUnits().empty())
        cap += scoring.half / 2;
    if (radius != 0)
        spacing = std::min(spacing, radius);
    // With half 200 and reach 400 the spacing is 500; a cap of 300 + 100 brings it to 400. The
    // least radius wins over the caller's, so a radius of 50 still searches 100.
    const int32_t searchRadius = spacing < kLeastSearchRadius ? kLeastSearchRadius : std::min(spacing, cap);
    std::vector<KSPoint<int32_t>> cells;
    terrain->CollectCellsInRadius(position, searchRadius, cells);
    if (cells.size() < 2)
        return position;
    scoring.pointCode = terrain->GetTerrainCodeAt(position);
    scoring.crowdRadius = ScenSideIntel::GetFootprintRadius(head->GetFootprintExtent());
    // A crowd radius of 1 makes 9 cells, so 450 men count as 50 on each. The result is held to at
    // least 1.
    const int32_t footprintCells = (2 * scoring.crowdRadius + 1) * (2 * scoring.crowdRadius + 1);
    scoring.crowding = std::max(values->personnel / footprintCells, 1);
    scoring.dugInReach = DugInReach(terrain->GetCellSize());
    // This needs half to be set already and must come before the pick; for other heads the list
    // stays empty and is not read.
    if (scoring.IsGun())
        scoring.CollectLineFeatures(searchRadius);
    return PickBestCell(scoring, cells);
}

// The mean position of the records weighted by their men: 100 men at x 1000 and 300 at x 2000 give
// 700000 / 400 = 1750. Sums are kept in 64 bits because men times coordinate can outgrow 32.
KSPoint<int32_t> GetEnemyCentroid(const std::vector<ScenIntelEnemyForce*>& records,
                                  const KSPoint<int32_t>& reference) {
    int64_t weight = 0;
    int64_t x = 0;
    int64_t y = 0;
    int64_t plainX = 0;
    int64_t plainY = 0;
    int32_t movementClass = kMovementFoot;
    for (const ScenIntelEnemyForce* record : records) {
        const KSPoint<int32_t> at = record->GetLocation();
        const int64_t men = record->GetCount();
        weight += men;
        x += men * at.GetX();
        y += men * at.GetY();
        plainX += at.GetX();
        plainY += at.GetY();
        // One record that does not move on foot is enough to change the class, and the last such
        // record decides.
        if (const EstabForce::Figures* figures = FiguresOf(*record);
            figures && figures->movementClass != kMovementFoot)
            movementClass = figures->movementClass;
    }
    if (records.empty())
        return reference;
    // When no record has any men the plain mean is used, which also avoids dividing by zero; the
    // empty list has already returned.
    if (weight == 0) {
        weight = static_cast<int64_t>(records.size());
        x = plainX;
        y = plainY;
    }
    KSPoint<int32_t> centre{static_cast<int32_t>(x / weight), static_cast<int32_t>(y / weight)};
    // A mean can fall on ground where none of the forces stands, so it is checked for passability
    // before use.
    ScenRoute::CutBackToPassable(movementClass, reference, centre, true);
    return centre;
}

// Records without a real force are left out, so the result can be shorter than the input and its
// indexes need not match.
std::vector<ScenRealForce*> RealForcesOf(const std::vector<ScenIntelEnemyForce*>& records) {
    std::vector<ScenRealForce*> forces;
    for (const ScenIntelEnemyForce* record : records)
        if (ScenRealForce* force = record->GetRealForce())
            forces.push_back(force);
    return forces;
}

// Null when the list is empty or no force has a rate below kNoMoveRate. Among equals the first one
// stays, since the comparison is strict.
ScenRealForce* FindSlowestForce(const std::vector<ScenRealForce*>& forces, int32_t moveRate) {
    ScenRealForce* slowest = nullptr;
    CKepFloat lowest = kNoMoveRate;
    for (ScenRealForce* force : forces) {
        const EstabForce* estab = force->GetEstabForce();
        if (!estab)
            continue;
        const CKepFloat rate = estab->GetMoveRate(moveRate);
        if (rate < lowest) {
            lowest = rate;
            slowest = force;
        }
    }
    return slowest;
}

CKepFloat GetMeanSpeedValue(const std::vector<ScenRealForce*>& forces) {
    if (forces.empty())
        return CKepFloat();
    CKepFloat sum;
    for (const ScenRealForce* force : forces) {
        const EstabForce::Figures* figures = FiguresOf(*force);
        const CKepFloat stored = figures ? figures->speeds[1] : CKepFloat();
        // The stored speed acts as a floor, so a halted force does not drag the mean down to
        // nothing.
        sum += std::max(force->GetSpeed(), stored);
    }
    // Dividing the raw sum by a plain count keeps the fixed-point scale: speeds 3 and 4 give 28672
    // / 2 = 14336, which is 3.5.
    return CKepFloat::FromRaw(sum.GetRaw() / static_cast<int32_t>(forces.size()));
}

int32_t GetMeanSubUnitDistance(const ScenForceGroup& group, const KSPoint<int32_t>& point) {
    SubForceGroups subGroups;
    BuildSubForceGroups(group, subGroups);
    int64_t total = 0;
    int32_t count = 0;
    for (const CPtr<ScenSubForceGroup>& subGroup : subGroups)
        if (const ScenRealForce* head = subGroup ? subGroup->GetSubject() : nullptr) {
            total += (head->GetLocation() - point).GetLength();
            ++count;
        }
    // Sub-groups without a head are neither summed nor counted. When none has one, the distance of
    // the group's own head stands in, or 0 without a head.
    if (count > 0)
        return static_cast<int32_t>(total / count);
    const ScenRealForce* head = group.GetSubject();
    return head ? (head->GetLocation() - point).GetLength() : 0;
}

KSPoint<int32_t> PickPointOnWayBack(std::span<const KSPoint<int32_t>> route, const KSPoint<int32_t>& start,
                                    int32_t spacing, int32_t step) {
    if (route.empty() || step <= 0 || (route.back() - start).GetLength() < spacing)
        return kNullLocation;
    // Steps back from the route's end by whole steps: with 10 points, spacing 500 and step 200 it
    // takes index 9 - 2 = 7. A short route stops at its first point.
    const int32_t back = std::max(static_cast<int32_t>(route.size()) - 1 - spacing / step, 0);
    const KSPoint<int32_t> point = route[static_cast<size_t>(back)];
    const KSSize<int32_t> way = route.back() - start;
    const KSSize<int32_t> past = point - route.back();
    // A positive product means the point lies beyond the end as seen from the start, as on a route
    // that loops past its goal, and it is refused.
    return past.WideDot(way) > 0 ? kNullLocation : point;
}

KSPoint<int32_t> PlaceShortOf(const KSPoint<int32_t>& objective, const KSPoint<int32_t>& start,
                              int32_t distance) {
    const KSSize<int32_t> way = start - objective;
    // A start already nearer than the distance is kept, so that the force is not sent backwards.
    if (way.IsShorterThan(distance))
        return start;
    return PointAtOffset(objective, KSPolarCoord<int32_t>(OffsetOf(way).GetAngle(), distance), CKepFloat());
}
