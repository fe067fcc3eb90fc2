/*
 * Plans a task's route, follows it and tells whether the force can move this minute, handing the
 * path work to m_route. Shortest routes are built directly; the other types are searched with an
 * avoidance weight and a cover setting. PlanRoute and RouteQueryA take these from fixed weights,
 * while BuildRouteFromForce and BuildRouteFromPoint scale them by the task's aggression.
 * CheckExecutable asks the route for its next move first, then tests the force's nerve and fuel
 * against it. GetStartPoint looks back through the mission plan for where the force will come
 * from.
 */
#include "ai/planning/ForceRating.h"
#include "foundation/KSRandom.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"

// The task's route operations: planning by the route type, following the route minute by minute,
// where the task starts, and whether the task can go on this minute.

namespace {
constexpr CKepFloat kFullAvoidance = CKepFloat(1);
// How close a threat ahead must come to a retreating force, beyond both footprints, to test its
// nerve.
constexpr int32_t kNerveDistance = 150;

struct RouteOptions {
    CKepFloat avoidance;
    int32_t cover = 0;
};

// The search options of a route type, the enemy's reach weighed by the task's aggression.
RouteOptions OptionsFor(int32_t routeType, CKepFloat weight) {
    // With a weight of 2, Quickest gives 1.5, Covered 2 and Safest 3, the last two counting cover.
    // Avoidance and Unspecified take the default; the callers handle a shortest route before they
    // get here.
    switch (routeType) {
    case kRouteQuickest:
        return {weight * CKepFloat::FromRaw(3072), 0};
    case kRouteCovered:
        return {weight, 1};
    case kRouteSafest:
        return {weight * CKepFloat::FromRaw(6144), 1};
    default:
        return {weight, 0};
    }
}

// The weight of the enemy's reach and whether cover counts, by the route type alone.
RouteOptions GetRouteWeights(int32_t routeType) {
    // Quickest and Covered ignore the enemy's reach altogether here and differ only in cover,
    // whereas OptionsFor still weighs it for both.
    switch (routeType) {
    case kRouteQuickest:
        return {CKepFloat(), 0};
    case kRouteCovered:
        return {CKepFloat(), 1};
    case kRouteSafest:
        return {kFullAvoidance, 1};
    default:
        return {kFullAvoidance, 0};
    }
}
} // namespace

void ScenTask::PlanRoute() {
    if (m_routeType == kRouteShortest) {
        m_route->PlanShortest();
        return;
    }
    const RouteOptions weights = GetRouteWeights(m_routeType);
    m_route->Plan(weights.avoidance, weights.cover);
}

// An empty route counts as not found, so a true result guarantees at least one point. Clearing out
// first keeps points of an earlier query from being counted.
bool ScenTask::RouteQueryA(KSRouteOutput& out, int32_t routeType, int32_t variant) const {
    out.Clear();
    const RouteOptions weights = GetRouteWeights(routeType);
    const bool found = routeType == kRouteShortest
                           ? m_route->BuildDirectFromApproach(out, variant)
                           : m_route->BuildFromForce(out, weights.avoidance, weights.cover, variant);
    return found && out.GetPointCount() > 0;
}

void ScenTask::PlanRouteWith(CKepFloat avoidance, int32_t cover) {
    m_route->Plan(avoidance, cover);
}

bool ScenTask::BuildRouteFromForce(KSRouteOutput& out, int32_t routeType, int32_t option) {
    if (routeType == kRouteShortest)
        return m_route->BuildDirectFromApproach(out, option);
    const RouteOptions options = OptionsFor(routeType, GetAggressionRouteWeight());
    return m_route->BuildFromForce(out, options.avoidance, options.cover, option);
}

bool ScenTask::BuildRouteFromPoint(KSRouteOutput& out, int32_t routeType, int32_t option,
                                   const KSPoint<int32_t>& start, std::span<const KSPoint<int32_t>> points) {
    if (routeType == kRouteShortest)
        return m_route->BuildDirectFromApproach(out, option);
    const RouteOptions options = OptionsFor(routeType, GetAggressionRouteWeight());
    return m_route->BuildFromPoint(out, options.avoidance, options.cover, option, start, points);
}

bool ScenTask::HasRoute() const {
    return m_route->HasPath();
}

void ScenTask::ClearRoute() {
    if (m_route->HasPath())
        m_route->Reset();
}

const CKepVector<KSPoint<int32_t>>& ScenTask::GetRoutePath() const {
    return m_route->GetPoints();
}

void ScenTask::RouteFind(CKepVector<KSPoint<int32_t>>& points) const {
    points = m_route->GetPoints();
}

const KSRouteOutput& ScenTask::GetRouteOutput(bool noRefresh) {
    return m_route->GetPath(noRefresh);
}

void ScenTask::CopyRoutePath(KSRouteOutput& out, bool noRefresh) {
    m_route->CopyPath(out, noRefresh);
}

void ScenTask::GetRoutePathBeyond(KSRouteOutput& out, int32_t metres) {
    m_route->GetPathBeyond(out, metres);
}

void ScenTask::GetRemainingRoutePoints(CKepVector<KSPoint<int32_t>>& out) const {
    m_route->GetRemainingPoints(out);
}

int32_t ScenTask::GetRoutePathLength() const {
    // Each point counts as one step: 30 points with a step of 100 give 3000, and an empty path
    // gives 0.
    return static_cast<int32_t>(m_route->GetPoints().size()) * ScenRoute::GetStepLength();
}

int32_t ScenTask::GetRouteRemainingLength() const {
    return m_route->GetRemainingLength();
}

void ScenTask::SetRouteLeaderIndex(const ScenTask& other, const KSPoint<int32_t>& point) {
    m_route->SetLeaderIndex(other, point);
}

void ScenTask::SetRoutePath(const KSRouteOutput& path) {
    m_route->SetPath(path);
    Changed();
}

KSDuration ScenTask::GetRouteTravelTime(CKepFloat speed) const {
    return m_route->GetTravelTime(speed);
}

KSDuration ScenTask::GetRouteDurationTo(int32_t index) const {
    return m_route->GetDurationTo(index);
}

bool ScenTask::RouteDivergesFrom(const KSRouteOutput& other, int32_t metres, CKepFloat threshold) const {
    return m_route->DivergesFrom(other, metres, threshold);
}

bool ScenTask::IsForceAtLocation() const {
    const ScenRealForce* force = GetSubjectForce();
    return force && force->GetLocation() == GetLocation();
}

bool ScenTask::IsForceOnRouteStep() const {
    const ScenRealForce* force = GetSubjectForce();
    const CKepVector<KSPoint<int32_t>>& path = m_route->GetPoints();
    const int32_t index = m_route->GetCurrentIndex();
    if (!force || index < 0 || index >= static_cast<int32_t>(path.size()))
        return false;
    const int32_t cell = ScenRoute::GetCellSize();
    // The reach is 1.375 cells in integer arithmetic: a cell of 100 asks for less than 137. A
    // force one cell off along an axis passes; one cell off diagonally, at about 141, does not.
    return (force->GetLocation() - path[static_cast<size_t>(index)]).IsShorterThan(11 * cell / 8);
}

KSPoint<int32_t> ScenTask::GetRouteNextLocation() {
    return m_route->GetNextLocation();
}

KSPoint<int32_t> ScenTask::GetPendingStepEnd() const {
    return m_route->GetPendingStepEnd();
}

CKepFloat ScenTask::GetRouteNextHeading() const {
    return m_route->GetNextHeading();
}

CKepFloat ScenTask::GetRouteNextSpeed() const {
    return m_route->GetNextSpeed();
}

int32_t ScenTask::CommitRouteStep() {
    return m_route->CommitStep();
}

KSPoint<int32_t> ScenTask::GetStartPoint() const {
    const ScenRealForce* force = GetSubjectForce();
    const KSPoint<int32_t> location = force ? force->GetLocation() : kNullLocation;
    const ScenMissionPlan* plan = GetMissionPlan();
    // The plan's mission task, and a task without a plan, start where the force is now; any other
    // starts where the force's previous task in the plan leaves it.
    if (!plan || plan->GetMissionTask() == this)
        return location;
    const ScenTask* previous = FindPreviousPlanTask(force);
    if (!previous)
        return location;
    return previous->GetLocation();
}

// The plan's task of the force that ends last before this one starts; the plan's working copies
// have none.
ScenTask* ScenTask::FindPreviousPlanTask(const ScenRealForce* force) const {
    const ScenMissionPlan* plan = GetMissionPlan();
    if (IsPlanWorkingCopy() || !plan)
        return nullptr;
    ScenTask* previous = nullptr;
    KSDateTime latestEnd = KSDateTime::FromMinutes(0);
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
        // A task ending exactly when this one starts still qualifies, and of equal ends the first
        // listed wins. For a start at 10:00 and ends at 08:00, 09:30 and 10:30, the one ending at
        // 09:30 is taken.
        if (!group || task->GetEndTime() > m_startTime || task->GetEndTime() <= latestEnd ||
            !group->Contains(force))
            continue;
        previous = task;
        latestEnd = task->GetEndTime();
    }
    return previous;
}

bool ScenTask::IsForceNearLocation() const {
    const ScenRealForce* force = GetSubjectForce();
    return force && IsInGoodOrder(force->GetRoutStatus()) &&
           (force->GetLocation() - GetLocation()).IsShorterThan(force->GetDepth() / 2);
}

// A routing force flees where it can; a retreating one may lose its nerve before an enemy ahead;
// any force needs the fuel of the minute's move.
bool ScenTask::CheckExecutable(int32_t& reason, CKepPtr<ScenCrossingPoint>& crossing, CKepFloat& needed,
                               int32_t moveRate) {
    // The result is read from reason, which is never set to 0 here: a 0 must come from the caller
    // or from NextMove.
    ScenRealForce* force = GetSubjectForce();
    if (force && force->GetRoutStatus() == kRoutRouting) {
        if (!force->PrepareRoutMove()) {
            reason = kCannotGoOn;
            return false;
        }
        // A fleeing force no longer follows the task's route, so the route is dropped before the
        // next move is asked for.
        ClearRoute();
    }
    // Having no next move is not a failure by itself: with reason at 0 the task can go on, and
    // needed is left untouched.
    if (!m_route->NextMove(reason, crossing))
        return reason == 0;
    if (!force)
        return reason == 0;
    if (force->GetRoutStatus() == kRoutRetreating && LosesNerveBeforeThreats(*force))
        reason = kCannotGoOn;
    // The fuel test runs even after the nerve has failed, so a shortage replaces kCannotGoOn as
    // the reason. Fuel equal to the need is enough.
    needed = force->GetSupplyNeed(ScenEvent::kTypeMove, moveRate, m_route->GetNextSpeed());
    if (force->GetFuel() < needed)
        reason = kShortOfFuel;
    return reason == 0;
}

// Threats too far or behind the step draw nothing; each one near and ahead rates the force afresh
// (the rating draws) and then draws against it, until the nerve fails.
bool ScenTask::LosesNerveBeforeThreats(const ScenRealForce& force) const {
    std::vector<CKepPtr<ScenIntelEnemyForce>> seen;
    force.GetVisibleThreats().GetSeenThreats(seen);
    const KSPolarCoord<CKepFloat> heading(m_route->GetNextHeading(), CKepFloat(1000));
    for (const CKepPtr<ScenIntelEnemyForce>& threat : seen) {
        const KSSize<int32_t> apart = threat->GetLocation() - force.GetLocation();
        // Extents of 200 and 300 make the limit 650.
        if (!apart.IsShorterThan(force.GetFootprintExtent() + threat->GetFootprintExtent() + kNerveDistance))
            continue;
        // The dot product of heading and offset is positive ahead and zero or less abeam or
        // behind. A raw component can reach 1000 * 4096, which times 600 already passes a signed
        // 32-bit range, hence the 64-bit product.
        const int64_t ahead = int64_t{heading.ToPointX().GetRaw()} * apart.GetCX() +
                              int64_t{heading.ToPointY().GetRaw()} * apart.GetCY();
        if (ahead <= 0)
            continue;
        // Suppression scales the rating down: 0.8 at a suppression of 0.5 leaves 0.4, and a draw
        // above that breaks the nerve. Each further threat near and ahead brings another draw, so
        // facing several is riskier than facing one.
        const CKepFloat nerve = GetForceRating(this) * (CKepFloat(1) - force.GetSuppression());
        if (nerve < KSRandom::Next())
            return true;
    }
    return false;
}
