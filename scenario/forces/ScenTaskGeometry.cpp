/*
 * Works out the ground a task covers, where it leads, how strongly its routes shun the enemy, and
 * which way its force faces. The footprint getters share one fallback: a stated side, then the
 * formation's, then one measured from the force group's personnel. SetFormationFrom uses the same
 * measuring when it hands a parent's settings down. ComputeFacing takes a base bearing and an
 * origin from ChooseFacingBase, spreads the influence around the targeted cells over eight
 * octants, and draws one of the three strongest, so two calls on the same state can differ.
 */
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"

#include <algorithm>
#include <array>

// The ground a task occupies, the facing its force takes against the enemy around it, and how
// boldly its routes are chosen.

namespace {
// How far ahead along the route the way the force goes is read, in metres.
constexpr int32_t kFacingLookAhead = 2000;
// How far around a point the enemy is looked for, in grid steps.
constexpr int32_t kDefaultFacingSearchSteps = 200;
constexpr int32_t kOctants = 8;

// whole x factor in 64 bits, truncated.
int64_t TruncScale(int64_t whole, CKepFloat factor) {
    // Raw values carry 12 fraction bits: 100 times 0.75 (raw 3072) is 307200 >> 12 = 75.
    return (whole * factor.GetRaw()) >> 12;
}

// The formation effects of In-Situ, Unspecified and None are those of a Vee for a task's own
// footprint, and of a road column for its radius.
int32_t FootprintFormationType(int32_t type) {
    // Relies on the numbering: each code from In-Situ upwards is measured as a Vee, so a formation
    // type added after it would be too.
    return type >= kFormationInSitu ? kFormationVee : type;
}

int32_t RadiusFormationType(int32_t type) {
    return type == kFormationUnspecified || type == kFormationNone ? kFormationRoadColumn : type;
}

bool MovesToItsLocation(int32_t taskType) {
    return taskType == kTaskMove || taskType == kTaskAssault || taskType == kTaskWithdraw;
}

// Nearer cells weigh more.
CKepFloat CellWeight(const GridLoc& cell, const GridLoc& origin) {
    const KSSize<int32_t> apart = cell.GetCentre() - origin.GetCentre();
    // The weight drops from 1 to 0.75 at 1000 and to 0.5 at 2000, then stays there, so a distant
    // cell still counts.
    if (apart.IsShorterThan(1000))
        return CKepFloat(1);
    if (apart.IsShorterThan(2000))
        return CKepFloat::FromRaw(3072);
    return CKepFloat::FromRaw(2048);
}

// The octant of the cell seen from the origin with the base bearing ahead.
int32_t OctantFrom(const GridLoc& cell, const GridLoc& origin, CKepFloat cosine, CKepFloat sine) {
    const CKepFloat x(cell.GetX() - origin.GetX());
    const CKepFloat y(cell.GetY() - origin.GetY());
    // Rotates the offset so that a cell lying along (sine, cosine) lands on the positive y axis.
    // Whole cells are precise enough, since only the direction matters.
    return FixedOctant(x * cosine - y * sine, y * cosine + x * sine);
}

struct OctantTotal {
    int32_t octant = 0;
    int64_t total = 0;
};
} // namespace

void ScenTask::MeasureFormationFootprint(int32_t formationType, int32_t& frontage, int32_t& depth) const {
    const ForceGroupValues* values = GetForceGroupValues(false);
    GetFormationFootprint(frontage, depth, formationType, values ? values->personnel : 0, kNullLocation,
                          m_fullDepth);
}

int32_t ScenTask::GetFrontage() const {
    return ResolveFootprintSide(m_frontage, false);
}

int32_t ScenTask::GetDepth() const {
    return ResolveFootprintSide(m_depth, true);
}

int32_t ScenTask::ResolveFootprintSide(int32_t stated, bool depthSide) const {
    if (stated != 0)
        return stated;
    if (const ScenForceFormation* formation = GetFormation())
        return depthSide ? formation->GetDepth() : formation->GetFrontage();
    int32_t frontage = 0;
    int32_t depth = 0;
    MeasureFormationFootprint(FootprintFormationType(m_formationType), frontage, depth);
    return depthSide ? depth : frontage;
}

int32_t ScenTask::GetFormationRadius() const {
    if (const ScenForceFormation* formation = GetFormation())
        return formation->GetExtent();
    int32_t frontage = 0;
    int32_t depth = 0;
    MeasureFormationFootprint(RadiusFormationType(m_formationType), frontage, depth);
    // Half the mean of the two sides: 400 by 200 gives 150.
    return (frontage + depth) / 4;
}

// A role in the parent's formation decides the footprint; without one the task takes the parent's
// settings, at least half the footprint its own group needs.
void ScenTask::SetFormationFrom(const ScenTask& parent, bool keepFormation,
                                const ScenFormationSubGroup* role) {
    if (role) {
        SetFormationType(role->GetFormationType());
        // The parent decides whether a side is stated at all: where it has 0, the role's value is
        // not taken and the task's own stays.
        if (parent.m_frontage != 0)
            SetFrontage(role->GetFrontage());
        if (parent.m_depth != 0)
            SetDepth(role->GetDepth());
        SetFacing(role->GetFacing());
        SetFullDepth(role->GetOpenGround());
        SetAutoFacing(parent.m_autoFacing);
        return;
    }
    SetFormationType(parent.m_formationType);
    SetFullDepth(parent.m_fullDepth);
    // A parent that faces automatically passes on no facing; the task keeps its own facing and
    // automatic setting.
    if (!parent.m_autoFacing) {
        SetFacing(parent.m_facing);
        SetAutoFacing(false);
    }
    if (!keepFormation)
        SetFormation(parent.GetFormation());
    if (parent.m_frontage == 0 && parent.m_depth == 0) {
        SetFrontage(0);
        SetDepth(0);
        return;
    }
    const int32_t type =
        m_formationType == kFormationMob ? kFormationVee : FootprintFormationType(m_formationType);
    int32_t frontage = 0;
    int32_t depth = 0;
    // Comes after SetFullDepth because the measuring reads m_fullDepth. With a measured frontage
    // of 600, a parent's 200 becomes 300 and a parent's 400 stays 400; a side the parent leaves at
    // 0 becomes half the measured one.
    MeasureFormationFootprint(type, frontage, depth);
    SetFrontage(std::max(frontage / 2, parent.m_frontage));
    SetDepth(std::max(depth / 2, parent.m_depth));
}

KSPoint<int32_t> ScenTask::GetDestination() const {
    return IsDelayTask() ? GetDelayStartPoint() : GetLocation();
}

KSPoint<int32_t> ScenTask::GetDelayStartPoint() const {
    if (!IsDelayTask())
        return kNullLocation;
    const CKepVector<KSPoint<int32_t>>& path = m_route->GetPoints();
    return path.empty() ? GetFirstWayPoint() : path.front();
}

CKepFloat ScenTask::GetAggressionRouteWeight() const {
    const int32_t level = m_aggression.GetRaw();
    // The bolder the task, the less the enemy's reach counts. The steps lie at about 0.2, 0.4, 0.6
    // and 0.8, with weights from 3 down to about 0.33. An aggression of 0.5 (raw 2048) gives 1, or
    // 2 when the force is under an attack or a probe.
    CKepFloat weight(3);
    if (level > 3277)
        weight = CKepFloat::FromRaw(1352);
    else if (level > 2458)
        weight = CKepFloat::FromRaw(2744);
    else if (level > 1638)
        weight = CKepFloat(1);
    else if (level > 819)
        weight = CKepFloat(2);
    const ScenRealForce* force = GetSubjectForce();
    if (force &&
        (force->IsUnderTaskType(kTaskAttack, nullptr) || force->IsUnderTaskType(kTaskProbe, nullptr)))
        weight = weight + CKepFloat(1);
    return weight;
}

bool ScenTask::HasReachedCasualtyLimit() const {
    const ForceGroupValues* values = GetForceGroupValues(false);
    // Meeting the limit exactly counts: a start strength of 200 at a level of 0.25 is reached at
    // 50 casualties.
    return values && values->casualties >= CKepFloat(m_startStrength) * m_casualtyLevel;
}

CKepFloat ScenTask::GetDefaultFacing(const KSPoint<int32_t>& point) const {
    if (const ScenSide* side = GetSide()) {
        const KSPoint<int32_t> enemy =
            side->SearchCellsAround(point, ScenRoute::GetStepLength() * kDefaultFacingSearchSteps);
        if (enemy != kNullLocation)
            return point.BearingTo(enemy);
    }
    return RandomFixed(kFixedPi * CKepFloat(2));
}

// The way the force goes: along the route ahead, towards the location once the task has begun,
// or from where it will start.
CKepFloat ScenTask::ChooseFacingBase(const KSPoint<int32_t>& target, GridLoc& origin) {
    if (m_route->HasPointsBeyond(0)) {
        KSRouteOutput ahead;
        m_route->GetPathBeyond(ahead, 0);
        const CKepVector<KSPoint<int32_t>>& points = ahead.GetWayPoints();
        const int32_t step = ScenRoute::GetStepLength();
        if (points.size() >= 2 && step > 0) {
            const int32_t last = static_cast<int32_t>(points.size()) - 1;
            // Reading the bearing some way ahead keeps a small bend at the start of the route from
            // deciding it. With a step of 100 this is index 20, or the last point of a shorter
            // route.
            const int32_t k = std::min(kFacingLookAhead / step, last);
            origin = GridLoc(points.front());
            return points.front().BearingTo(points[static_cast<size_t>(k)]);
        }
    }
    const ScenRealForce* force = GetSubjectForce();
    const KSPoint<int32_t> location = GetLocation();
    if (Now() > m_startTime && force) {
        origin = GridLoc(force->GetLocation());
        // A force already at the location has no bearing to it, so it keeps the facing it has.
        if (MovesToItsLocation(m_type) && force->GetLocation() != location)
            return force->GetLocation().BearingTo(location);
        return force->GetFacing();
    }
    if (MovesToItsLocation(m_type)) {
        const KSPoint<int32_t> start = GetStartPoint();
        if (start != location) {
            origin = GridLoc(start);
            return start.BearingTo(location);
        }
    }
    // With no direction of travel to go by, the base comes from the enemy around the target, or
    // from a random draw when none is found.
    origin = GridLoc(location);
    return GetDefaultFacing(target);
}

CKepFloat ScenTask::ComputeFacing() {
    ScenRealForce* force = GetSubjectForce();
    const bool firesFromWhereItStands = m_type == kTaskBombard || m_type == kTaskOnCallSupport;
    const KSPoint<int32_t> target = firesFromWhereItStands && force ? force->GetLocation() : GetLocation();
    const std::vector<GridLoc> cells = GetTargetedSuperGridCells();
    if (cells.empty() || !force)
        return GetDefaultFacing(target);
    GridLoc origin;
    const CKepFloat base = ChooseFacingBase(target, origin);

    const ScenSideIntel* intel = force->GetSideIntel();
    const ForceGroupValues* values = GetForceGroupValues(false);
    const bool antiArmour = values && values->GetRatioClass() == 1;
    const CKepFloat cosine = FixedCos(base);
    const CKepFloat sine = FixedSin(base);
    std::array<OctantTotal, kOctants> totals{};
    for (int32_t octant = 0; octant < kOctants; ++octant)
        totals[static_cast<size_t>(octant)].octant = octant;
    for (const GridLoc& cell : cells) {
        // A cell at the origin has no direction from it, so it counts for no octant.
        if (cell.GetX() == origin.GetX() && cell.GetY() == origin.GetY())
            continue;
        const int32_t octant = OctantFrom(cell, origin, cosine, sine);
        const int32_t sum = !intel       ? 0
                            : antiArmour ? intel->SumLayer6Around(cell)
                                         : intel->SumLayer5Around(cell);
        const int64_t influence = TruncScale(sum, CellWeight(cell, origin));
        const int64_t beside = TruncScale(influence, CKepFloat::FromRaw(410));
        // About 80 percent goes to the cell's own octant and 10 to each neighbour. A sum of 100 at
        // a distance of 1500 is weighted to 75, then gives 60 here and 7 on each side. Adding
        // kOctants - 1 steps back one octant without a negative remainder.
        totals[static_cast<size_t>(octant)].total += TruncScale(influence, CKepFloat::FromRaw(3277));
        totals[static_cast<size_t>((octant + kOctants - 1) % kOctants)].total += beside;
        totals[static_cast<size_t>((octant + 1) % kOctants)].total += beside;
    }
    std::stable_sort(totals.begin(), totals.end(),
                     [](const OctantTotal& a, const OctantTotal& b) { return a.total > b.total; });

    // A Move or an Assault does not turn its back on where it goes.
    const bool keepsAhead = m_type == kTaskMove || m_type == kTaskAssault;
    std::array<OctantTotal, 3> candidates{};
    size_t found = 0;
    for (const OctantTotal& entry : totals) {
        if (found == candidates.size())
            break;
        // This leaves four of the eight octants, enough to fill the three candidates.
        if (keepsAhead && entry.octant >= 3 && entry.octant <= 6)
            continue;
        candidates[found++] = entry;
    }
    if (candidates[0].total == 0)
        return base;
    // A draw weighted by the totals: 60, 30 and 10 make 101, and a random 0.75 gives 75, which is
    // over 60 but not over 90, so the second candidate is chosen.
    const int64_t draw =
        TruncScale(candidates[0].total + candidates[1].total + candidates[2].total + 1, KSRandom::Next());
    int32_t chosen = candidates[2].octant;
    if (draw <= candidates[0].total)
        chosen = candidates[0].octant;
    else if (draw <= candidates[0].total + candidates[1].total)
        chosen = candidates[1].octant;
    // Octants 0 and 1 both count as straight ahead and keep the exact base bearing.
    return chosen <= 1 ? base : base + GetSectorAngle(chosen);
}
