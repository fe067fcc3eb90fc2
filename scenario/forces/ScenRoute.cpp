/*
 * Holds the path a task's force walks, its progress along it and the pending step, and answers
 * what still lies ahead. A path enters through SetPath, which first empties the route and, through
 * the formation's sub-groups, the routes of the units keeping station on it. The queries share
 * m_path and m_currentIndex and turn distances into point counts by the mean grid step. Loading
 * reads into a separate route and mends its indices before the owner's route takes it over. A ring
 * search over the movement grid finds ground a unit can enter.
 */
#include "scenario/forces/ScenRoute.h"

#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepArchive.h"
#include "persistence/KepTrace.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <optional>

namespace {
// A damaged file can make the formations' followers a cycle: the reset stops this deep.
constexpr int32_t kFollowerDepthLimit = 100;
constexpr int32_t kRefreshAfterMinutes = 5;

struct GridCell {
    int32_t x;
    int32_t y;
};

// Searches the ring of cells at distance r around (cx, cy) in the game's order: the top row, the
// right column, the bottom row, the left column. The first two scans start at 1 and the columns
// one row above the ring, as the game has always searched.
class RingSearch {
public:
    RingSearch(const MapMovementTable& grid, int32_t cx, int32_t cy)
        : m_grid(grid), m_cx(cx), m_cy(cy), m_width(static_cast<int32_t>(grid.GetColumns())),
          m_height(static_cast<int32_t>(grid.GetRows())) {}

    // The first passable cell of the ring; none when it has none or lies wholly off the grid.
    std::optional<GridCell> Search(int32_t r, bool& offGrid) const {
        const int32_t left = m_cx - r;
        const int32_t right = m_cx + r;
        const int32_t top = m_cy - r;
        const int32_t bottom = m_cy + r;
        // True only once all four sides are past the edges, when no larger ring can hold a cell
        // either. On a 10 by 10 grid around (3, 4), r = 6 still has its right side on column 9; r
        // = 7 spans -4 to 10 and -3 to 11 and ends the caller's search.
        offGrid = top < 0 && right > m_width - 1 && bottom > m_height - 1 && left < 0;
        std::optional<GridCell> found;
        // Column 0 is left out here, but the left column's scan picks it up: around (2, 5) with r
        // = 2 this row covers x 1 to 4 at y = 3, and the left column covers y 2 to 6 at x = 0.
        if (top >= 0)
            found = ScanRow(top, std::max(left, 1), std::min(right, m_width - 1));
        // Starting at top - 1 takes in a cell of the next ring, which can therefore win over cells
        // of this ring that are scanned after it.
        if (!found && right <= m_width - 1)
            found = ScanColumn(right, std::max(top - 1, 1), std::min(bottom, m_height - 1));
        if (!found && bottom <= m_height - 1)
            found = ScanRow(bottom, std::max(left, 0), std::min(right - 1, m_width - 1));
        if (!found && left >= 0)
            found = ScanColumn(left, std::max(top - 1, 0), std::min(bottom - 1, m_height - 1));
        return found;
    }

private:
    std::optional<GridCell> ScanRow(int32_t y, int32_t fromX, int32_t toX) const {
        for (int32_t x = fromX; x <= toX; ++x)
            if (m_grid.Get(x, y) != 0)
                return GridCell{x, y};
        return std::nullopt;
    }

    std::optional<GridCell> ScanColumn(int32_t x, int32_t fromY, int32_t toY) const {
        for (int32_t y = fromY; y <= toY; ++y)
            if (m_grid.Get(x, y) != 0)
                return GridCell{x, y};
        return std::nullopt;
    }

    const MapMovementTable& m_grid;
    int32_t m_cx;
    int32_t m_cy;
    int32_t m_width;
    int32_t m_height;
};
} // namespace

ScenRoute& ScenRoute::operator=(const ScenRoute& other) {
    m_path = other.m_path;
    m_leaderIndices = other.m_leaderIndices;
    m_leaderIndex = other.m_leaderIndex;
    m_currentIndex = other.m_currentIndex;
    m_nextIndex = other.m_nextIndex;
    m_nextLocation = other.m_nextLocation;
    m_nextHeading = other.m_nextHeading;
    m_nextSpeed = other.m_nextSpeed;
    return *this;
}

// A load reads into a route of its own and takes it over only when it is whole, so that a record
// that runs out of data leaves no half-read route behind.
void ScenRoute::Serialize(CKepArchive& archive) {
    if (archive.IsStoring()) {
        SerializeFields(archive);
        return;
    }
    ScenRoute loaded(*m_owner);
    loaded.SerializeFields(archive);
    loaded.RepairProgress();
    *this = loaded;
}

// The order of the calls is the layout of the record, for storing and loading alike, so moving a
// field makes stored routes unreadable. The time of the path is not stored; a route that loads
// keeps the time it had.
void ScenRoute::SerializeFields(CKepArchive& archive) {
    archive.SerializeStorable(m_path);
    archive.SerializeStorable(m_leaderIndices);
    archive.SerializeLong(m_leaderIndex);
    archive.SerializeLong(m_currentIndex);
    archive.SerializeLong(m_nextIndex);
    archive.SerializeStorable(m_nextLocation);
    m_nextHeading.Serialize(archive);
    m_nextSpeed.Serialize(archive);
}

// The progress must lie on the path and the leader indices go with its points; a record that
// breaks this is mended rather than trusted.
void ScenRoute::RepairProgress() {
    const int32_t count = m_path.GetPointCount();
    // An index equal to the count is allowed and leaves nothing ahead. The current index is
    // clamped first because it is the lower bound of the next one: with 10 points, progress 12-7
    // becomes 10-10.
    const int32_t current = std::clamp(m_currentIndex, 0, count);
    const int32_t next = std::clamp(m_nextIndex, current, count);
    const bool leadersFit = m_leaderIndices.empty() || static_cast<int32_t>(m_leaderIndices.size()) == count;
    if (current == m_currentIndex && next == m_nextIndex && leadersFit)
        return;
    KepTrace("Route of task %d repaired: progress %d-%d on %d points, %zu leader indices\n",
             m_owner->GetObjectID(), m_currentIndex, m_nextIndex, count, m_leaderIndices.size());
    m_currentIndex = current;
    m_nextIndex = next;
    // With the counts apart, no index can be matched to its point, so the whole list goes.
    if (!leadersFit)
        m_leaderIndices.clear();
}

int32_t ScenRoute::GetCellSize() {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    return terrain ? terrain->GetCellSize() : 0;
}

int32_t ScenRoute::GetStepLength() {
    const int32_t cell = GetCellSize();
    // The mean of a straight step and a diagonal one, in whole metres: for cells of 100 m, 100 *
    // 11 / 8 = 137 and (100 + 137) / 2 = 118.
    return (cell + cell * 11 / 8) / 2;
}

KSDateTime ScenRoute::Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

int32_t ScenRoute::MetresPerMinute(CKepFloat speed) {
    return ToInt(speed * CKepFloat(1000) / CKepFloat(60));
}

// A force keeps its place in a formation on the move only while moving, assaulting, crossing a
// river under fire or withdrawing.
bool ScenRoute::IsFormationMoveType(int32_t taskType) {
    return taskType == kTaskMove || taskType == kTaskAssault || taskType == kTaskCrossRiverAssault ||
           taskType == kTaskWithdraw;
}

// The guard keeps a scenario without terrain from dividing by zero. Parts of a step are dropped:
// 500 m at 118 m a step are 4 steps.
int32_t ScenRoute::StepsIn(int32_t metres) {
    const int32_t step = GetStepLength();
    return step > 0 ? metres / step : 0;
}

ScenRealForce* ScenRoute::GetForce() const {
    return m_owner->GetSubjectForce();
}

ForceGroupValues* ScenRoute::GetValues() const {
    return m_owner->GetForceGroupValues(false);
}

ScenTask* ScenRoute::GetLeaderTask() const {
    const ScenMissionPlan* plan = m_owner->GetMissionPlan();
    return plan ? plan->GetBossTask() : nullptr;
}

bool ScenRoute::MovesInFormation() const {
    const ScenRealForce* force = GetForce();
    return force && IsFormationMoveType(m_owner->GetTaskType()) && IsInGoodOrder(force->GetRoutStatus()) &&
           (m_owner->GetFormation() || m_owner->GetRoleInSuperFormation() ||
            m_owner->FollowsSuperFormation());
}

void ScenRoute::ClearProgress() {
    m_path.Clear();
    m_leaderIndices.clear();
    m_leaderIndex = kNoLeaderIndex;
    m_currentIndex = m_nextIndex = 0;
    m_nextLocation = kNullLocation;
    m_nextHeading = m_nextSpeed = CKepFloat();
}

void ScenRoute::Reset() {
    ResetAtDepth(0);
}

// At the depth limit the route itself is still emptied; only its followers are left alone.
void ScenRoute::ResetAtDepth(int32_t depth) {
    ClearProgress();
    ResetFollowers(depth);
}

// The units of a moving formation that keep station on its sub-groups lose their paths with the
// leader's, unless they are fleeing.
void ScenRoute::ResetFollowers(int32_t depth) {
    const ScenForceFormation* formation = m_owner->GetFormation();
    const ScenRealForce* force = GetForce();
    if (!formation || !force || !IsFormationMoveType(m_owner->GetTaskType()) ||
        !IsInGoodOrder(force->GetRoutStatus()) || depth >= kFollowerDepthLimit)
        return;
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* subGroup = entry.Get();
        const ScenRealForce* member = subGroup ? subGroup->GetSubject() : nullptr;
        ScenTask* task = member ? member->GetCurrentTask() : nullptr;
        // Only a task that holds this very sub-group as its place loses its path; a member whose
        // current task has another role keeps its own.
        if (task && task->GetRoleInSuperFormation() == subGroup && IsInGoodOrder(member->GetRoutStatus()))
            task->GetRoute().ResetAtDepth(depth + 1);
    }
}

// The argument must not be this route's own path, such as GetPath returns, because Reset empties
// that before the copy is made. Reset also drops the leader indices, so a follower adds its own
// after this call.
void ScenRoute::SetPath(const KSRouteOutput& path) {
    Reset();
    m_path = path;
    m_computedTime = Now();
    m_owner->Changed();
}

const KSRouteOutput& ScenRoute::GetPath(bool noRefresh) {
    if (HasPath() && !noRefresh && Now() - m_computedTime > KSDuration(kRefreshAfterMinutes)) {
        Evaluate(m_path);
        m_computedTime = Now();
    }
    return m_path;
}

void ScenRoute::CopyPath(KSRouteOutput& out, bool noRefresh) {
    out = GetPath(noRefresh);
}

// The statistics under the enemy as the side now sees it; the points stay.
void ScenRoute::Evaluate(KSRouteOutput& path) const {
    const ScenRealForce* force = GetForce();
    if (!force)
        return;
    // Reads the first and the last point, so callers pass a path that is not empty.
    const CKepVector<KSPoint<int32_t>>& points = path.GetWayPoints();
    KSRouteInput request;
    PrepareRouteSearch(request, *force, points.front(), points.back(), GetValues(), CKepFloat(1),
                       CKepFloat(1), 0, 0, nullptr);
    path.Evaluate(request);
}

void ScenRoute::GetPathBeyond(KSRouteOutput& out, int32_t metres) {
    const int32_t count = m_path.GetPointCount();
    if (count == 0)
        return;
    // Held to the last point so that the section has at least one: with 20 points, progress 4 and
    // 4 steps it copies 8 to 19; with progress 17 it copies only 19, which is then cleared as too
    // short.
    const int32_t first = std::min(m_currentIndex + StepsIn(metres), count - 1);
    m_path.CopySection(out, first, count - 1);
    if (out.GetPointCount() >= 2)
        Evaluate(out);
    else
        out.Clear();
}

void ScenRoute::GetRemainingPoints(CKepVector<KSPoint<int32_t>>& out) const {
    out.clear();
    const ScenRealForce* force = GetForce();
    const int32_t remaining = std::max(0, m_path.GetPointCount() - m_currentIndex);
    if (remaining <= 1 || !force)
        return;
    const CKepVector<KSPoint<int32_t>>& points = m_path.GetWayPoints();
    out.push_back(force->GetLocation());
    out.insert(out.end(), points.begin() + m_currentIndex, points.end());
}

bool ScenRoute::HasPointsBeyond(int32_t metres) const {
    const int32_t count = m_path.GetPointCount();
    if (count == 0)
        return false;
    // Starts from the same index as GetPathBeyond, so true means that at least two points remain
    // for it to return.
    return count - std::min(m_currentIndex + StepsIn(metres), count - 1) > 1;
}

// Counts the other path's points after its first that lie on this path's next points.
bool ScenRoute::DivergesFrom(const KSRouteOutput& other, int32_t metres, CKepFloat threshold) const {
    const int32_t otherCount = other.GetPointCount();
    const int32_t ownAhead = m_path.GetPointCount() - m_currentIndex;
    if (otherCount == 0)
        return false;
    if (!HasPath())
        return true;
    const int32_t steps = StepsIn(metres);
    if (steps == 0)
        return false;
    // The shortest of the three limits the comparison: 4 steps, 10 points in the other path and 8
    // own points ahead compare 4. If 3 of them are shared, 1 - 3/4 = 0.25 is missing, which
    // diverges at a threshold of 0.25 but not at 0.3.
    const int32_t compared = std::min({steps, otherCount - 1, ownAhead});
    const auto ownBegin = m_path.GetWayPoints().begin() + m_currentIndex;
    const auto ownEnd = ownBegin + std::max(0, std::min(ownAhead, compared));
    const auto& otherPoints = other.GetWayPoints();
    // A point counts wherever it lies among the compared own points, so one reached a little
    // earlier or later is still shared.
    const int32_t shared = static_cast<int32_t>(std::count_if(
        otherPoints.begin() + 1, otherPoints.begin() + 1 + std::max(0, compared),
        [&](const KSPoint<int32_t>& point) { return std::find(ownBegin, ownEnd, point) != ownEnd; }));
    return CKepFloat(1) - FixedRatio(shared, compared) >= threshold;
}

KSDuration ScenRoute::GetTravelTime(CKepFloat speed) const {
    const int32_t perMinute = MetresPerMinute(speed);
    if (perMinute < 1)
        return KSDuration(0);
    return KSDuration(m_path.GetStatistic(KSRouteOutput::kDangerTime) / perMinute);
}

KSDuration ScenRoute::GetDurationTo(int32_t index) const {
    if (!HasPath())
        return KSDuration(0);
    const CKepFloat speed = GetEstabSpeed(m_owner->GetMoveRate());
    // The way between is the difference of the two measurements. An index behind the progress
    // makes it negative, which becomes 0.
    const int32_t minutes = m_path.MeasureTo(speed, index, false).GetMinutes() -
                            m_path.MeasureTo(speed, m_currentIndex, false).GetMinutes();
    return KSDuration(std::max(0, minutes));
}

int32_t ScenRoute::GetRemainingLength() const {
    // An estimate from the number of points, not a measured length: 16 points left at 118 m make
    // 1888 m.
    return (m_path.GetPointCount() - m_currentIndex) * GetStepLength();
}

CKepFloat ScenRoute::GetHeadingAt(int32_t index) const {
    const int32_t end = std::max(index, 1);
    if (index < 0 || end >= m_path.GetPointCount())
        return CKepFloat();
    const CKepVector<KSPoint<int32_t>>& points = m_path.GetWayPoints();
    return points[static_cast<size_t>(end - 1)].BearingTo(points[static_cast<size_t>(end)]);
}

void ScenRoute::MovePointToPassableCell(int32_t movementClass, KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // Clamped before the cell is worked out, so that the ring search starts from a cell on the
    // grid.
    if (const Map* map = scenario->GetMap())
        map->ClampPoint(point);
    const MapMovementTable* grid = scenario->GetMovementTable(movementClass);
    const int32_t cell = grid ? grid->GetCellSize() : 0;
    if (cell <= 0)
        return;
    const int32_t cx = point.GetX() / cell;
    const int32_t cy = point.GetY() / cell;
    // A point on passable ground keeps its exact place instead of moving to the cell's centre.
    if (grid->Get(cx, cy) != 0)
        return;
    const RingSearch rings(*grid, cx, cy);
    // Needs no upper bound: the rings grow until one holds a passable cell or lies outside the
    // grid on all four sides.
    for (int32_t r = 1;; ++r) {
        bool offGrid = false;
        if (const std::optional<GridCell> found = rings.Search(r, offGrid)) {
            // The centre of the cell: cell (7, 3) of 100 m becomes (750, 350).
            point.Assign(found->x * cell + cell / 2, found->y * cell + cell / 2);
            return;
        }
        if (offGrid)
            return;
    }
}
