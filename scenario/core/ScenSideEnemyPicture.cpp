/*
 * Answers a side's questions about the enemy from what it knows rather than from a full view of
 * the map. The sources are the list of known enemy records, the control grid with its per-cell
 * sighting states, and the planner's intel, to which the first queries are passed on.
 * CollectPositionCandidates brings list and grid together: it walks the grid cells around a
 * reference point, measures each against known enemies, enemy cells and a facing, and has
 * ScorePositionCandidate weigh the results. Searches for a distance return the search range itself
 * when they find nothing, and the scoring relies on that.
 */
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr int32_t kControlCell = ControlGridLoc::kCellSize;
// A contact this fresh still shows what it is doing.
const KSDuration kActivityShown(5);
const KSDuration kFreshContact(10);
// A stale contact near the point threatens less with every minute, and not at all after twenty.
constexpr int32_t kStaleThreatReach = 500;
constexpr int32_t kThreatFadeMinutes = 20;
constexpr CKepFloat kFreshQuality = CKepFloat::FromRaw(CKepFloat::kOne / 2);
// Candidate places look this far for the enemy.
constexpr int32_t kCandidateSearch = 10000;

// The share of a weight that is left the nearer the enemy is; all of it beyond the search.
CKepFloat ByEnemyDistance(CKepFloat weight, int32_t distance) {
    // The weight shrinks as the distance grows: 2500 keeps three quarters and 7500 one quarter. At
    // 10000 the whole weight counts, and that is also the value the distance searches return when
    // they find no enemy.
    if (distance >= kCandidateSearch)
        return weight;
    return weight * (CKepFloat(1) - CKepFloat(distance) / CKepFloat(kCandidateSearch));
}

// How much of the facing weight a place keeps by how far it lies off the facing.
CKepFloat FacingShare(CKepFloat factor) {
    // The comparisons are strict, so a factor of exactly zero, which ComputeFacingFactor gives for
    // coinciding points, falls to the 2867 step and not to the 3482 one.
    if (factor > CKepFloat::FromRaw(2048))
        return CKepFloat(1);
    if (factor > CKepFloat())
        return CKepFloat::FromRaw(3482);
    if (factor > CKepFloat::FromRaw(-2047))
        return CKepFloat::FromRaw(2867);
    if (factor > CKepFloat::FromRaw(-3546))
        return CKepFloat::FromRaw(2048);
    return CKepFloat();
}

// How open the ground is around the point; none without a map.
CKepFloat AverageTerrainFactor(const KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // A zero result makes ScorePositionCandidate grant the full terrain weight, so a missing
    // terrain table raises every candidate alike.
    return terrain ? terrain->GetAverageTerrainFactor(0, point, 2, 9, 500) : CKepFloat();
}

// A fresh record of a force that stands on the map; the age is asked on the game thread, where it
// may expire the record.
bool IsFreshOnMap(ScenIntelEnemyForce& record) {
    const ScenRealForce* force = record.GetRealForce();
    return force && force->IsOnMap() && record.GetAgeState() == IntelAgeState::Fresh;
}

// A record whose force can be found, believed on the map.
bool IsKnownOnMap(const ScenIntelEnemyForce* record) {
    // Unlike IsFreshOnMap, this asks the record and not the real force whether it is on the map,
    // so the side's belief decides. It also does the null check that lets callers read the
    // record's location right after it.
    return record && record->GetRealForce() && record->IsOnMap();
}

KSPoint<int32_t> ControlCellCentre(int32_t x, int32_t y) {
    return {kControlCell * x + kControlCell / 2, kControlCell * y + kControlCell / 2};
}

bool HoldsEnemy(int32_t state) {
    return state == static_cast<int32_t>(ControlCellState::EnemySeenNow) ||
           state == static_cast<int32_t>(ControlCellState::EnemySeenBefore);
}

// Whether what a recent contact was last seen doing makes it a threat by itself.
bool ShowsThreateningActivity(const ScenIntelEnemyForce& record) {
    // Assault and reorganisation settle the answer at once, and a blank task rules it out. Any
    // other task is judged by the event the real force is carrying out, so the record must have a
    // real force; the caller makes sure of that with IsFreshOnMap.
    const int32_t task = record.GetTaskType();
    if (task == kTaskAssault || task == kTaskReorg)
        return true;
    if (task == kTaskBlank)
        return false;
    const ScenEvent* event = record.GetRealForce()->GetCurrentEvent();
    const int32_t type = event ? event->GetEventType() : -1;
    return type == ScenEvent::kTypeFire || type == ScenEvent::kTypeBombard;
}
} // namespace

void ScenSide::QueryIntel(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                          int32_t minimumDistance) const {
    // The planner queries here and below use m_plannerIntel without a null check, so it has to be
    // set before any of them is called.
    m_plannerIntel->FindStrongPoints(centre, range, cells, minimumDistance, true);
}

void ScenSide::GetIntelCellSummary(const GridLoc& cell, int32_t range, std::vector<GridLoc>& cells) const {
    m_plannerIntel->CollectPointsInRange(cell, range, cells, true, false);
}

void ScenSide::QueryIntelRect(const std::vector<KSPoint<int32_t>>& path, int32_t range,
                              std::vector<GridLoc>& cells, int32_t startDistance,
                              int32_t maximumDistance) const {
    m_plannerIntel->CollectPointsAlongRoute(path, range, cells, true, startDistance, maximumDistance);
}

void ScenSide::FindKnownEnemiesInCells(std::vector<ScenIntelEnemyForce*>& records,
                                       const GridLoc& cell) const {
    records.clear();
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies)
        if (ScenIntelEnemyForce* record = entry.Get();
            IsKnownOnMap(record) && m_plannerIntel->ContainsCell(GridLoc(record->GetLocation()), cell))
            records.push_back(record);
}

void ScenSide::FindEnemiesNear(const KSPoint<int32_t>& point, int32_t reach, const ScenRealForce& force,
                               std::vector<ScenIntelEnemyForce*>& records) const {
    records.clear();
    const KSPoint<int32_t> centre = point == kNullLocation ? force.GetLocation() : point;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies) {
        // The search stops once the result is full. Records are taken in list order, so with more
        // enemies in reach than kMaxEnemiesNear the result holds the first ones listed, not the
        // nearest.
        if (records.size() == kMaxEnemiesNear)
            return;
        if (ScenIntelEnemyForce* record = entry.Get();
            IsKnownOnMap(record) && IsNearer(record->GetLocation(), centre, reach))
            records.push_back(record);
    }
}

ScenIntelEnemyForce* ScenSide::FindStrongestKnownEnemyNear(const KSPoint<int32_t>& point) const {
    const int32_t reach = ScenSideIntel::CellHalfDiagonal();
    ScenIntelEnemyForce* strongest = nullptr;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies) {
        ScenIntelEnemyForce* record = entry.Get();
        // Starting from a count of 0 means a record with no strength is never chosen, and null is
        // returned if there is no other. On equal counts the earlier record stays.
        if (IsKnownOnMap(record) && IsNearer(record->GetLocation(), point, reach) &&
            record->GetCount() > (strongest ? strongest->GetCount() : 0))
            strongest = record;
    }
    return strongest;
}

int32_t ScenSide::GetNearestKnownEnemyDistance(const KSPoint<int32_t>& point, int32_t range) const {
    // The best distance so far doubles as the search radius, so each hit narrows the search. With
    // a range of 10000 and records at 4000, 6000 and 3000, the value goes to 4000, skips 6000 and
    // ends at 3000.
    int32_t nearest = range;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies)
        if (const ScenIntelEnemyForce* record = entry.Get();
            IsKnownOnMap(record) && IsNearer(record->GetLocation(), point, nearest))
            nearest = (record->GetLocation() - point).GetLength();
    return nearest;
}

// The square reaches one cell less on the high side.
int32_t ScenSide::GetNearestEnemyCellDistance(const KSPoint<int32_t>& point, int32_t range) const {
    // The division rounds down to whole cells. With a reach of 3 around column 10, the loop visits
    // columns 7 to 12, cut off at the edges of the grid. Distances are measured to cell centres,
    // not to the enemy itself.
    const int32_t reach = range / kControlCell;
    const ControlGridLoc centre(point);
    int32_t nearest = range;
    for (int32_t y = std::max(centre.GetY() - reach, 0);
         y < std::min(centre.GetY() + reach, m_controlGridHeight); ++y)
        for (int32_t x = std::max(centre.GetX() - reach, 0);
             x < std::min(centre.GetX() + reach, m_controlGridWidth); ++x) {
            const KSPoint<int32_t> cellCentre = ControlCellCentre(x, y);
            // The grid is stored row by row, so the index is y times the width plus x; the loop
            // bounds keep it inside the grid.
            if (HoldsEnemy(m_controlGrid[static_cast<size_t>(y * m_controlGridWidth + x)]) &&
                IsNearer(cellCentre, point, nearest))
                nearest = (cellCentre - point).GetLength();
        }
    return nearest;
}

ScenIntelEnemyForce* ScenSide::FindNearestFreshEnemy(const KSPoint<int32_t>& point, int32_t range) const {
    const KSDateTime seenSince = ScenScenario::Now() - kFreshContact;
    ScenIntelEnemyForce* nearest = nullptr;
    // One more than the range lets a record whose rounded distance equals the range still win.
    // After that only a strictly smaller distance replaces it, so the first of two equally near
    // records is kept.
    int32_t best = range + 1;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies) {
        ScenIntelEnemyForce* record = entry.Get();
        // A contact needs a quality above one half and a sighting less than ten minutes old;
        // exactly one half or exactly ten minutes is not enough.
        if (!record || !IsFreshOnMap(*record) || record->GetQuality() <= kFreshQuality ||
            record->GetLastSeenTime() <= seenSince || !IsNearer(record->GetLocation(), point, range))
            continue;
        if (const int32_t distance = (record->GetLocation() - point).GetLength(); distance < best) {
            best = distance;
            nearest = record;
        }
    }
    return nearest;
}

// A record gets in by one of two ways: a threatening activity seen in the last five minutes, or a
// position close to the given point combined with a random draw. Both must then lie within range
// of the force. Because of the draw, two calls with the same arguments can return different
// threats.
void ScenSide::CollectThreatsToForce(const ScenRealForce& force, std::vector<ScenIntelEnemyForce*>& threats,
                                     int32_t range, const KSPoint<int32_t>& point) const {
    threats.clear();
    const KSDateTime now = ScenScenario::Now();
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies) {
        ScenIntelEnemyForce* record = entry.Get();
        if (!record || !IsFreshOnMap(*record))
            continue;
        const int32_t minutes = (now - record->GetLastSeenTime()).GetMinutes();
        bool threatens = minutes <= kActivityShown.GetMinutes() && ShowsThreateningActivity(*record);
        // A null point switches off this second way, leaving only the activity test. No random
        // number is drawn for a record that already threatens or lies too far from the point.
        if (!threatens && point != kNullLocation &&
            IsNearer(record->GetLocation(), point, kStaleThreatReach)) {
            // A contact seen 5 minutes ago gives 0.75 and one seen 15 minutes ago 0.25. The clamp
            // holds the value at zero once 20 minutes have passed, where it would otherwise go
            // negative.
            const CKepFloat fading = std::clamp(
                CKepFloat(1) - CKepFloat(minutes) / CKepFloat(kThreatFadeMinutes), CKepFloat(), CKepFloat(1));
            threatens = KSRandom::Next() <= fading;
        }
        if (threatens && IsNearer(record->GetLocation(), force.GetLocation(), range))
            threats.push_back(record);
    }
}

bool ScenSide::HasRecentAssaultNear(const ScenRealForce& force, int32_t range,
                                    const KSPoint<int32_t>& point) const {
    const KSPoint<int32_t> at = point == kNullLocation ? force.GetLocation() : point;
    const KSDateTime seenSince = ScenScenario::Now() - kActivityShown;
    return std::any_of(m_knownEnemies.begin(), m_knownEnemies.end(),
                       [&](const CKepIDPtr<ScenIntelEnemyForce>& entry) {
                           ScenIntelEnemyForce* record = entry.Get();
                           // The null and freshness checks come first because the rest reads the
                           // record. Here a sighting exactly five minutes old still counts, and a
                           // routed assault does not.
                           return record && IsFreshOnMap(*record) && record->GetLastSeenTime() >= seenSince &&
                                  record->GetTaskType() == kTaskAssault && record->GetRoutStatus() == 0 &&
                                  IsNearer(record->GetLocation(), at, range);
                       });
}

void ScenSide::RemoveKnownEnemy(const ScenRealForce& force) {
    const ScenIntelEnemyForce* record = force.GetIntelRecord();
    const auto listed = std::find_if(
        m_knownEnemies.begin(), m_knownEnemies.end(),
        [record](const CKepIDPtr<ScenIntelEnemyForce>& entry) { return record && entry == record; });
    if (listed != m_knownEnemies.end())
        m_knownEnemies.erase(listed);
    Changed();
}

// A ring that finds a cell seen held by the enemy now ends the search; so does one that adds a
// cell where the enemy was seen before, while none is seen now.
KSPoint<int32_t> ScenSide::SearchCellsAround(const KSPoint<int32_t>& point, int32_t radius) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!map || m_controlGrid.empty())
        return kNullLocation;
    const ControlGridLoc centre(point);
    std::vector<ControlGridLoc> found;
    bool seenNow = false;
    // The rings start at 1, so the cell that holds the point itself is not examined. The radius is
    // rounded to the nearest whole cell: 2.4 cells give two rings and 2.5 give three.
    for (int32_t ring = 1; ring <= (radius + kControlCell / 2) / kControlCell; ++ring) {
        bool ringAddedBefore = false;
        for (int32_t dy = -ring; dy <= ring; ++dy)
            for (int32_t dx = -ring; dx <= ring; dx += (dy == -ring || dy == ring) ? 1 : 2 * ring) {
                const ControlGridLoc cell(centre.GetX() + dx, centre.GetY() + dy);
                if (!map->IsInside({kControlCell * cell.GetX(), kControlCell * cell.GetY()}))
                    continue;
                const int32_t state = GetCellState(ControlCellCentre(cell.GetX(), cell.GetY()));
                if (state == static_cast<int32_t>(ControlCellState::EnemySeenNow)) {
                    // The first cell seen held now throws out the older sightings gathered in this
                    // ring, so the random choice below is made among current ones only.
                    if (!seenNow)
                        found.clear();
                    seenNow = true;
                    found.push_back(cell);
                } else if (state == static_cast<int32_t>(ControlCellState::EnemySeenBefore) && !seenNow) {
                    found.push_back(cell);
                    ringAddedBefore = true;
                }
            }
        if (seenNow || ringAddedBefore) {
            // Found cannot be empty here, since either flag is set only along with an added cell;
            // the upper bound passed to RandomInt is therefore at least 0.
            const ControlGridLoc& chosen =
                found[static_cast<size_t>(RandomInt(static_cast<int32_t>(found.size()) - 1))];
            return ControlCellCentre(chosen.GetX(), chosen.GetY());
        }
    }
    return kNullLocation;
}

// Returns the cosine of the angle between the facing and the way from one point to the other: 1
// straight ahead, 0 to the side, -1 directly behind. The points must be given in that order, as
// swapping them flips the sign.
CKepFloat ScenSide::ComputeFacingFactor(CKepFloat facing, const KSPoint<int32_t>& from,
                                        const KSPoint<int32_t>& to) {
    const KSSize<int32_t> way = to - from;
    const int32_t length = way.GetLength();
    if (length == 0)
        return CKepFloat();
    const KSPolarCoord<int32_t> unit(facing, 1000);
    // The products are formed in 64 bits because a thousandfold coordinate difference can exceed
    // 32 bits. With a facing vector of (1000, 0) and a way of (300, 400), the dot product is
    // 300000, divided by the length 500 it is 600, and the result is 0.6.
    const int64_t dot = int64_t{unit.GetDX()} * way.GetCX() + int64_t{unit.GetDY()} * way.GetCY();
    return CKepFloat(static_cast<int32_t>(dot / length)) / CKepFloat(1000);
}

// Adds up weighted terms whose raw weights, 614, 1229, 819, 512, 410 and 512, come to 4096
// together. Changing one weight shifts its balance against all the others. The candidate's
// distances, facing factor, point and blocked value must be filled in beforehand; the score is
// both stored in it and returned.
CKepFloat ScenSide::ScorePositionCandidate(PositionCandidate& candidate) {
    const CKepFloat startWeight = CKepFloat::FromRaw(614);
    CKepFloat score = startWeight;
    // Only a place well behind the facing and within 10000 of the start loses part of the start
    // weight, in proportion to its distance: at 2500 it keeps a quarter. All others keep the full
    // 614.
    if (candidate.facingFactor <= CKepFloat::FromRaw(-1351) && candidate.startDistance < kCandidateSearch)
        score = startWeight * CKepFloat(candidate.startDistance) / CKepFloat(kCandidateSearch);
    score += CKepFloat::FromRaw(1229) * FacingShare(candidate.facingFactor);
    score += ByEnemyDistance(CKepFloat::FromRaw(819), candidate.enemyDistance);
    score += ByEnemyDistance(CKepFloat::FromRaw(512), candidate.enemyCellDistance);
    score += CKepFloat::FromRaw(410) * (CKepFloat(1) - AverageTerrainFactor(candidate.point));
    if (candidate.blocked != 0)
        score += CKepFloat::FromRaw(512);
    candidate.score = score;
    return score;
}

// Appends to the candidates without clearing them first, so a caller that wants a fresh list must
// empty it. Each accepted cell costs a pass over the known enemies and usually a scan of the
// surrounding grid, so the work grows quickly with maxDist.
void ScenSide::CollectPositionCandidates(const ScenRealForce& force, const KSPoint<int32_t>& start,
                                         const KSPoint<int32_t>& reference, int32_t minDist, int32_t maxDist,
                                         CKepFloat facing, std::vector<PositionCandidate>& candidates) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    const MapMovementTable* movement =
        scenario ? scenario->GetMovementTable(force.GetEstabForceType()) : nullptr;
    if (!map || !movement)
        return;
    const int32_t reach = maxDist / kControlCell;
    const ControlGridLoc centre(reference);
    KSRouteOutput way;
    for (int32_t y = std::max(centre.GetY() - reach, 0);
         y < std::min(centre.GetY() + reach, m_controlGridHeight); ++y)
        for (int32_t x = std::max(centre.GetX() - reach, 0);
             x < std::min(centre.GetX() + reach, m_controlGridWidth); ++x) {
            const int32_t state = m_controlGrid[static_cast<size_t>(y * m_controlGridWidth + x)];
            if (state == static_cast<int32_t>(ControlCellState::EnemySeenNow))
                continue;
            KSPoint<int32_t> point = ControlCellCentre(x, y);
            // The centre of a cell at the map's edge can lie outside the map. It is pulled in
            // before the distance checks, so all later measurements use the final point.
            map->ClampPoint(point);
            if (IsNearer(point, reference, minDist) || !IsNearer(point, reference, maxDist))
                continue;
            PositionCandidate candidate;
            candidate.point = point;
            candidate.startDistance = (point - start).GetLength();
            candidate.referenceDistance = (point - reference).GetLength();
            candidate.enemyDistance = GetNearestKnownEnemyDistance(point, kCandidateSearch);
            // A cell where the enemy was seen before is itself an enemy cell, so its distance is 0
            // and no search is needed.
            candidate.enemyCellDistance = state == static_cast<int32_t>(ControlCellState::EnemySeenBefore)
                                              ? 0
                                              : GetNearestEnemyCellDistance(point, kCandidateSearch);
            candidate.facingFactor = ComputeFacingFactor(facing, reference, point);
            // When the place is the start itself there is no path to test, and blocked keeps its
            // initial value.
            if (start != point) {
                ScenRoute::BuildStraightPath(&force, way, start, point, nullptr);
                candidate.blocked = way.IsBlockedBefore(point, *movement) ? 1 : 0;
            }
            // Scoring has to follow the measurements and precede push_back, which stores a copy of
            // the candidate as it is at that moment.
            ScorePositionCandidate(candidate);
            candidates.push_back(candidate);
        }
}
