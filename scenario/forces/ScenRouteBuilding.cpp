/*
 * Turns a task's points into a path. SearchLeg asks the terrain search for the way between two
 * points, BuildLegs strings such legs together, and the Build functions choose the kind of search
 * and its weights. PlanFor decides what the route follows: the way to the fallback point, the
 * task's own points or the path of the formation's leader. For the last, FollowSuperior appends a
 * join leg, a stretch of the leader's path and a tail to m_path, with an entry in m_leaderIndices
 * for each point. A leader has to be planned before its followers, because they read its finished
 * path.
 */
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <cstdlib>

// How a route is planned: leg by leg through the task's points, to a fleeing force's fallback
// point, or along the path of the formation's leader.

namespace {
// A follower's join leg ends where it comes this close to a later point of the leader's path.
constexpr int32_t kJoinReach = 140;
// A follower this many steps or fewer from its leader's path joins it at the nearest point.
constexpr int32_t kNearJoinSteps = 10;

// A point searches start from or lead to, kept on the map.
KSPoint<int32_t> OnMap(KSPoint<int32_t> point) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (const Map* map = scenario ? scenario->GetMap() : nullptr)
        map->ClampPoint(point);
    return point;
}

// The index of the point nearest the target; of equal distances the first wins, or scanning from
// the end the last.
int32_t FindNearest(std::span<const KSPoint<int32_t>> points, const KSPoint<int32_t>& target, bool fromEnd) {
    // The span must hold at least one point, since the first distance is read from it. With
    // distances 50, 20, 20 and 70 the result is 1 from the front and 2 from the end, because only
    // a strictly smaller distance replaces the best.
    const int32_t count = static_cast<int32_t>(points.size());
    int32_t nearest = fromEnd ? count - 1 : 0;
    int32_t best = DistanceBetween(points[static_cast<size_t>(nearest)], target);
    for (int32_t step = 1; step < count; ++step) {
        const int32_t index = fromEnd ? count - 1 - step : step;
        const int32_t distance = DistanceBetween(points[static_cast<size_t>(index)], target);
        if (distance < best) {
            best = distance;
            nearest = index;
        }
    }
    return nearest;
}

// A guard of the formation's front or flanks keeps its distance from the leader; the rear guard
// and the units that stay in place do not follow.
bool FollowsOnItsOwnLine(int32_t roleKind) {
    // True makes ChooseJoinIndex take the nearest point at whatever distance. The second test
    // rests on the numeric order of the roles: every value above the right guard counts.
    return roleKind == kRoleRearGuard || roleKind > kRoleRightGuard;
}
} // namespace

bool ScenRoute::SearchLeg(SearchKind kind, const ScenRealForce& force, const KSPoint<int32_t>& from,
                          const KSPoint<int32_t>& to, const LegOptions& options, KSRouteOutput& out) {
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // The output is emptied so that points of an earlier search are not taken for the result.
    if (!terrain) {
        out.Clear();
        return false;
    }
    KSRouteInput request;
    PrepareRouteSearch(request, force, from, to, options.values, CKepFloat(1), options.avoidance,
                       options.cover, options.option, nullptr);
    switch (kind) {
    case SearchKind::kDirectThenGrid:
        return AStarSearch<MapDirectPathSearchParams>::FindRoute(*terrain, request, out);
    case SearchKind::kGrid:
        return AStarSearch<MapAStarSearchParams>::FindRoute(*terrain, request, out);
    case SearchKind::kStraight:
        break;
    }
    return AStarSearch<MapDirectPathSearchParams>::FindDirectRoute(*terrain, request, out);
}

// Each leg adds its points but its last, which is the next leg's first; the last way point ends
// the path, which is then measured as a whole.
bool ScenRoute::BuildLegs(SearchKind kind, const ScenRealForce& force, KSRouteOutput& out,
                          const LegOptions& options, const KSPoint<int32_t>& start, WayPoints wayPoints) {
    if (wayPoints.empty())
        return false;
    KSPoint<int32_t> legStart = OnMap(start);
    if (wayPoints.size() == 1)
        return SearchLeg(kind, force, legStart, OnMap(wayPoints.front()), options, out);
    // The legs are added to what the output already holds. BuildDirectPath clears it first;
    // BuildPath does not, so its callers have to hand in an empty output.
    CKepVector<KSPoint<int32_t>>& points = out.GetWayPoints();
    KSRouteOutput leg;
    for (const KSPoint<int32_t>& wayPoint : wayPoints) {
        const KSPoint<int32_t> legEnd = OnMap(wayPoint);
        // A way point where the path already stands adds nothing; if all of them are like that,
        // the path is the start point alone.
        if (legEnd == legStart)
            continue;
        if (!SearchLeg(kind, force, legStart, legEnd, options, leg))
            return false;
        const CKepVector<KSPoint<int32_t>>& legPoints = leg.GetWayPoints();
        // The last point is dropped because the next leg begins with it: legs of 5 and 4 points
        // give 4 + 3, and the closing push_back makes 8.
        points.insert(points.end(), legPoints.begin(), legPoints.end() - 1);
        legStart = legEnd;
    }
    points.push_back(legStart);
    KSRouteInput request;
    // Null locations take the place of start and end, as this request only carries the settings
    // the finished points are measured by.
    PrepareRouteSearch(request, force, kNullLocation, kNullLocation, options.values, CKepFloat(1),
                       options.avoidance, options.cover, options.option, nullptr);
    out.Evaluate(request);
    return true;
}

bool ScenRoute::BuildDirectPath(const ScenRealForce* force, KSRouteOutput& out, int32_t option,
                                const KSPoint<int32_t>& start, WayPoints wayPoints,
                                const ForceGroupValues* values) {
    out.Clear();
    return force && BuildLegs(SearchKind::kDirectThenGrid, *force, out, {CKepFloat(), 0, option, values},
                              start, wayPoints);
}

bool ScenRoute::BuildPath(const ScenRealForce* force, KSRouteOutput& out, CKepFloat avoidance, int32_t cover,
                          int32_t option, const KSPoint<int32_t>& start, WayPoints wayPoints,
                          const ForceGroupValues* values) {
    return force &&
           BuildLegs(SearchKind::kGrid, *force, out, {avoidance, cover, option, values}, start, wayPoints);
}

bool ScenRoute::BuildStraightPath(const ScenRealForce* force, KSRouteOutput& out,
                                  const KSPoint<int32_t>& start, const KSPoint<int32_t>& end,
                                  const ForceGroupValues* values) {
    out.Clear();
    return force && SearchLeg(SearchKind::kStraight, *force, OnMap(start), OnMap(end),
                              {CKepFloat(), 0, 0, values}, out);
}

bool ScenRoute::BuildFromForce(KSRouteOutput& out, CKepFloat avoidance, int32_t cover, int32_t option) {
    const ScenRealForce* force = GetForce();
    if (!force)
        return false;
    // A task that starts within the next minute plans from where the force stands; only a later
    // one uses the start point.
    const bool startsLater = m_owner->GetStartTime() > Now() + KSDuration(1);
    const KSPoint<int32_t> start = startsLater ? m_owner->GetStartPoint() : force->GetLocation();
    return BuildPath(force, out, avoidance, cover, option, start, m_owner->GetPoints(), GetValues());
}

bool ScenRoute::BuildDirectFromApproach(KSRouteOutput& out, int32_t option) {
    return BuildDirectPath(GetForce(), out, option, m_owner->GetStartPoint(), m_owner->GetPoints(),
                           GetValues());
}

bool ScenRoute::BuildFromPoint(KSRouteOutput& out, CKepFloat avoidance, int32_t cover, int32_t option,
                               const KSPoint<int32_t>& start, WayPoints wayPoints) {
    return BuildPath(GetForce(), out, avoidance, cover, option, start, wayPoints, GetValues());
}

void ScenRoute::Plan(CKepFloat avoidance, int32_t cover) {
    PlanFor(avoidance, cover, false);
}

void ScenRoute::PlanShortest() {
    PlanFor(CKepFloat(), 0, true);
}

// A unit keeping station in its superior's formation follows the leader's path; when the leader
// has already arrived, or for any other unit, the route leads from the force through the points.
void ScenRoute::PlanFor(CKepFloat avoidance, int32_t cover, bool shortest) {
    const ScenRealForce* force = GetForce();
    if (force && IsFleeing(force->GetRoutStatus())) {
        PlanRetreat();
        return;
    }
    // Emptied before the decisions below, so each early return leaves no path, neither here nor
    // with the units keeping station on this route. A force already at its task's location needs
    // none.
    Reset();
    if (!force || force->GetLocation() == m_owner->GetLocation())
        return;
    if (!m_owner->FollowsSuperFormation()) {
        PlanOwnPath(avoidance, cover, shortest, false);
        return;
    }
    const ScenTask* leader = GetLeaderTask();
    if (!m_owner->GetRoleInSuperFormation() || !leader)
        return;
    const ScenRealForce* leaderForce = leader->GetSubjectForce();
    if (!leaderForce)
        return;
    // A leader at its goal has no way left to follow. One still on its way but not in good order,
    // or without a path, leaves the follower without a path too, so the follower has to be planned
    // again once the leader has one.
    if (leaderForce->GetLocation() == leader->GetLocation())
        PlanOwnPath(avoidance, cover, shortest, true);
    else if (IsInGoodOrder(leaderForce->GetRoutStatus()) && leader->GetRoute().HasPath())
        FollowSuperior(avoidance, cover);
}

void ScenRoute::PlanOwnPath(CKepFloat avoidance, int32_t cover, bool shortest, bool keepsStation) {
    const ScenRealForce* force = GetForce();
    KSRouteOutput path;
    bool found = false;
    if (shortest) {
        const KSPoint<int32_t> start =
            m_owner->IsPlanWorkingCopy() ? m_owner->GetStartPoint() : force->GetLocation();
        found = BuildDirectPath(force, path, 0, start, m_owner->GetPoints(), GetValues());
    } else if (keepsStation) {
        // Unlike BuildFromForce, this starts where the force stands even when the task begins
        // later.
        found = BuildPath(force, path, avoidance, cover, 0, force->GetLocation(), m_owner->GetPoints(),
                          GetValues());
    } else {
        found = BuildFromForce(path, avoidance, cover, 0);
    }
    // When no path is found the route stays empty, as PlanFor has reset it.
    if (found)
        SetPath(path);
}

void ScenRoute::PlanRetreat() {
    Reset();
    const ScenRealForce* force = GetForce();
    if (!force)
        return;
    // The task's own points are left aside, and the search below gets no force group values.
    const KSPoint<int32_t> fallback = force->GetFallbackPoint();
    if (force->GetLocation() == fallback)
        return;
    KSRouteOutput path;
    if (BuildDirectPath(force, path, 0, force->GetLocation(), {&fallback, 1}, nullptr))
        SetPath(path);
}

// The follower joins the leader's path where it costs least, walks it shifted by its own place in
// the formation up to the point nearest its own task location, and goes on from there.
void ScenRoute::FollowSuperior(CKepFloat avoidance, int32_t cover) {
    // AppendPoint adds to the end of the path, so the route has to be empty on entry; PlanFor
    // resets it before the call.
    const ScenRealForce* force = GetForce();
    const ScenTask* leader = GetLeaderTask();
    const ScenFormationSubGroup* role = m_owner->GetRoleInSuperFormation();
    if (!force || !leader || !role || !leader->GetRoute().HasPath())
        return;
    const std::vector<KSPoint<int32_t>> leaderPoints = CollectLeaderPoints(*leader, *role);
    const int32_t lastLeaderIndex = static_cast<int32_t>(leaderPoints.size()) - 1;
    const int32_t join = ChooseJoinIndex(leaderPoints, role->GetRole());
    const int32_t end = FindNearest(leaderPoints, m_owner->GetLocation(), true);
    // No stretch of the leader's path lies between joining and leaving it, so the unit takes its
    // own way through its task's points.
    if (join >= end) {
        KSRouteOutput path;
        if (!BuildPath(force, path, avoidance, cover, 0, force->GetLocation(), m_owner->GetPoints(),
                       GetValues()))
            return;
        SetPath(path);
        const int32_t count = m_path.GetPointCount();
        // SetPath cleared the indices, so they are filled only now. They count back from the
        // leader's last point so that both paths end together: with 30 leader points and 12 of its
        // own, the unit gets 18 to 29.
        for (int32_t index = 0; index < count; ++index)
            m_leaderIndices.push_back(static_cast<int16_t>(lastLeaderIndex + 1 - count + index));
        return;
    }
    // A road column is one file: a unit keeps its distance along the leader's path, ahead of it
    // when its offset points straight ahead.
    int32_t shift = 0;
    if (leader->GetFormationType() == kFormationRoadColumn) {
        const KSPolarCoord<int32_t>& offset = role->GetOffset();
        // An offset of 500 m at 118 m a step is 4 steps. Straight ahead gives -4: at path point 20
        // the unit matches the leader at 16 and so runs ahead of it. Another angle gives 4: at
        // point 20 it matches 24 and trails.
        shift = StepsIn(offset.GetRadius()) * (offset.GetAngle() == CKepFloat() ? -1 : 1);
    }
    const LegOptions options{avoidance, cover, 0, GetValues()};
    const int32_t joined = BuildJoinLeg(leaderPoints, join, shift, options);
    // The point at end is left to the tail leg, which begins with it. A positive shift could point
    // past the leader's path, hence the limit to its last index.
    for (int32_t index = joined + 1; index < end; ++index)
        AppendPoint(leaderPoints[static_cast<size_t>(index)], std::min(index + shift, lastLeaderIndex));
    BuildTailLeg(leaderPoints[static_cast<size_t>(end)], lastLeaderIndex, options);
}

// The leader's points moved by the follower's offset, turned with the leader's direction of march
// and held back from impassable ground; a road column follows the leader's own points.
std::vector<KSPoint<int32_t>> ScenRoute::CollectLeaderPoints(const ScenTask& leader,
                                                             const ScenFormationSubGroup& role) const {
    std::vector<KSPoint<int32_t>> points(leader.GetRoute().GetPoints().begin(),
                                         leader.GetRoute().GetPoints().end());
    if (leader.GetFormationType() == kFormationRoadColumn)
        return points;
    const CKepFloat offsetAngle = role.GetOffset().GetAngle();
    const int32_t distance = role.GetOffset().GetRadius();
    const int32_t movementClass = GetForce()->GetEstabForceType();
    const bool shortest = m_owner->GetRouteType() == kRouteShortest;
    const int32_t lookAhead = StepsIn(distance);
    const int32_t count = static_cast<int32_t>(points.size());
    CKepFloat angle = offsetAngle + points.front().BearingTo(points.back());
    std::vector<KSPoint<int32_t>> moved;
    moved.reserve(points.size());
    for (int32_t index = 0; index < count; ++index) {
        const KSPoint<int32_t>& point = points[static_cast<size_t>(index)];
        // Looks as far ahead as the offset is long, plus one: 300 m at 118 m a step aims at the
        // point 3 further on. Near the end, or where the two points coincide and give no
        // direction, the last angle holds; the shortest route keeps the first angle throughout.
        const int32_t ahead = index + lookAhead + 1;
        if (!shortest && index + lookAhead < count - 1 && !(point == points[static_cast<size_t>(ahead)]))
            angle = offsetAngle + point.BearingTo(points[static_cast<size_t>(ahead)]);
        const KSPolarCoord<int32_t> offset(angle, distance);
        KSPoint<int32_t> target(point.GetX() + offset.GetDX(), point.GetY() + offset.GetDY());
        // Drawn out from the leader's point, so an offset into impassable ground is held back on
        // the leader's side. One point is kept for each of the leader's, because the leader
        // indices rely on equal positions in both lists.
        CutBackToPassable(movementClass, point, target, false);
        moved.push_back(target);
    }
    return moved;
}

// Near the leader's path, or for a unit that does not move with the front, the nearest point;
// farther off, a point that weighs the way there against the leader's path still to go.
int32_t ScenRoute::ChooseJoinIndex(std::span<const KSPoint<int32_t>> leaderPoints, int32_t roleKind) const {
    const KSPoint<int32_t> location = GetForce()->GetLocation();
    const int32_t nearest = FindNearest(leaderPoints, location, false);
    const int64_t gap = DistanceBetween(leaderPoints[static_cast<size_t>(nearest)], location);
    const int64_t step = GetStepLength();
    // Past this test the gap is above zero, which the division by 2 * gap below needs.
    if (FollowsOnItsOwnLine(roleKind) || gap <= kNearJoinSteps * step)
        return nearest;
    const int64_t count = static_cast<int64_t>(leaderPoints.size());
    const int64_t length = DistanceBetween(leaderPoints.front(), leaderPoints.back());
    // The bend of the leader's path in tenths, plus one: 50 points at 118 m over 4000 m from end
    // to end give 59000 / 4000 + 1 = 15. A path that ends where it starts gets 1 instead of a
    // division by zero.
    const int64_t spread = length == 0 ? 1 : count * step * 10 / length + 1;
    // The cost to beat is the bare gap plus the leader's whole path, with no charge for detours;
    // if no point costs less, the nearest stays.
    int64_t best = gap + (count - 1) * step;
    int32_t join = nearest;
    for (int32_t index = 1; index < count; ++index) {
        const int64_t way = DistanceBetween(leaderPoints[static_cast<size_t>(index)], location);
        // The way is charged by the mean of two factors in tenths: its length against twice the
        // gap, at least 10, and the spread. With gap 2000, way 3000 and spread 15 that is 3000 *
        // 12 / 10 = 3600; from index 20 of 50, another 30 * 118 = 3540 makes 7140, below the
        // starting 2000 + 49 * 118 = 7782.
        const int64_t cost =
            way * ((std::max<int64_t>(10, way * 10 / (2 * gap)) + spread) / 2) / 10 + (count - index) * step;
        if (cost < best) {
            best = cost;
            join = index;
        }
    }
    return join;
}

// The way to the leader's path, cut where it first comes near a later point of it; the join moves
// to that point. The leg's points then keep pace with the points of the leader's path behind the
// join.
int32_t ScenRoute::BuildJoinLeg(std::span<const KSPoint<int32_t>> leaderPoints, int32_t join, int32_t shift,
                                const LegOptions& options) {
    const KSPoint<int32_t> location = GetForce()->GetLocation();
    const KSPoint<int32_t>& target = leaderPoints[static_cast<size_t>(join)];
    const int32_t leaderCount = static_cast<int32_t>(leaderPoints.size());
    if (location == target) {
        AppendPoint(target, 0);
    } else if (KSRouteOutput leg; SearchFollowerLeg(location, target, options, leg)) {
        const CKepVector<KSPoint<int32_t>>& legPoints = leg.GetWayPoints();
        int32_t cut = leg.GetPointCount() - 1;
        // Runs from the leg's end towards its start, so the last hit is the cut nearest the start,
        // and each hit must lie beyond the join found before. With join 5, leg point 9 near leader
        // point 7 and then leg point 6 near 8 end with cut 6 and join 8; leg point 4 near leader
        // point 7 no longer counts.
        for (int32_t k = cut; k >= 1; --k)
            for (int32_t index = join + 1; index < leaderCount; ++index)
                if ((legPoints[static_cast<size_t>(k)] - leaderPoints[static_cast<size_t>(index)])
                        .IsShorterThan(kJoinReach)) {
                    cut = k;
                    join = index;
                }
        for (int32_t k = 0; k <= cut; ++k)
            AppendPoint(legPoints[static_cast<size_t>(k)], 0);
    }
    // Replaces the zeros appended above, counting back from the join: 7 points with join 8 and no
    // shift become 2 to 8. The whole list is rewritten, so the join leg must be the first thing
    // added to the route.
    const int32_t last = static_cast<int32_t>(m_leaderIndices.size()) - 1;
    for (int32_t index = last; index >= 0; --index)
        m_leaderIndices[static_cast<size_t>(index)] = static_cast<int16_t>(join + shift - (last - index));
    return join;
}

void ScenRoute::BuildTailLeg(const KSPoint<int32_t>& from, int32_t lastLeaderIndex,
                             const LegOptions& options) {
    const KSPoint<int32_t> location = m_owner->GetLocation();
    if (from == location) {
        AppendPoint(location, lastLeaderIndex);
        return;
    }
    KSRouteOutput leg;
    if (!SearchFollowerLeg(from, location, options, leg))
        return;
    // The whole tail keeps pace with the leader's last point, since the leader's path has none
    // beyond it to match.
    for (const KSPoint<int32_t>& point : leg.GetWayPoints())
        AppendPoint(point, lastLeaderIndex);
}

bool ScenRoute::SearchFollowerLeg(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                                  const LegOptions& options, KSRouteOutput& leg) const {
    // The task's route type, not the flag given to PlanFor, picks the search for a follower's
    // legs.
    if (m_owner->GetRouteType() == kRouteShortest)
        return BuildDirectPath(GetForce(), leg, 0, from, {&to, 1}, options.values);
    return BuildPath(GetForce(), leg, options.avoidance, options.cover, 0, from, {&to, 1}, options.values);
}

// Grows both lists together, which keeps the rule RepairProgress checks: one leader index for each
// point. The index is stored in 16 bits.
void ScenRoute::AppendPoint(const KSPoint<int32_t>& point, int32_t leaderIndex) {
    m_path.GetWayPoints().push_back(point);
    m_leaderIndices.push_back(static_cast<int16_t>(leaderIndex));
}

void ScenRoute::SetLeaderIndex(const ScenTask& other, const KSPoint<int32_t>& point) {
    const ScenFormationSubGroup* role = other.GetRoleInSuperFormation();
    // A task without a place in a formation is treated as an advance guard, so the test below does
    // not turn it away.
    const int32_t roleKind = role ? role->GetRole() : kRoleAdvanceGuard;
    if (roleKind == kRoleRearGuard || (roleKind >= kRoleInSituGuard && roleKind <= kRoleInSituFiller)) {
        m_leaderIndex = kNoLeaderIndex;
        return;
    }
    const ScenRoute& route = other.GetRoute();
    const CKepVector<int16_t>& indices = route.m_leaderIndices;
    if (indices.empty()) {
        m_leaderIndex = 0;
        return;
    }
    const int32_t count = static_cast<int32_t>(indices.size());
    // The progress may stand one past the last point, so the start is held to the last entry.
    const int32_t start = std::min(route.m_currentIndex, count - 1);
    const CKepVector<KSPoint<int32_t>>& points = route.GetPoints();
    m_leaderIndex = indices[static_cast<size_t>(start)];
    int32_t best = DistanceBetween(point, points[static_cast<size_t>(start)]);
    for (int32_t index = route.m_currentIndex + 1; index < count; ++index) {
        const int32_t distance = DistanceBetween(point, points[static_cast<size_t>(index)]);
        if (distance < best) {
            best = distance;
            m_leaderIndex = index;
        }
    }
}

void ScenRoute::CutBackToPassable(int32_t movementClass, const KSPoint<int32_t>& from, KSPoint<int32_t>& to,
                                  bool back) {
    to = OnMap(to);
    const ScenScenario* scenario = ScenScenario::Get();
    const MapMovementTable* grid = scenario ? scenario->GetMovementTable(movementClass) : nullptr;
    // Going back, a target on passable ground stays where it is, whatever lies between it and the
    // origin; going out, the line is tested in any case. Without a grid only the clamp applies.
    if (!grid || (back && grid->GetAtPoint(to.GetX(), to.GetY()) != 0))
        return;
    KSRouteInput request;
    request.SetMovementTable(grid);
    KSRouteOutput line;
    if (back) {
        // Called for the line of points it fills in; its answer is not used. The line is drawn
        // from the target, so its first passable point is the one nearest the target.
        MapDirectPathSearchParams::IsStraightLinePassable(request, to, from, line.GetWayPoints());
        to = line.GetWayPoints()[static_cast<size_t>(line.FirstPassableIndex(*grid))];
    } else {
        MapDirectPathSearchParams::IsStraightLinePassable(request, from, to, line.GetWayPoints());
        to = line.GetWayPoints()[static_cast<size_t>(line.LastPassableIndex(*grid))];
    }
}

void ScenRoute::CheckSegment(int32_t movementClass, const KSPoint<int32_t>& reference,
                             KSPoint<int32_t>& point, bool segment) {
    if (segment)
        CutBackToPassable(movementClass, reference, point, true);
    else
        point = OnMap(point);
}
