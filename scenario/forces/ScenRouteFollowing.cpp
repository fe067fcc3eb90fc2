#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

// How a force follows its route one game minute at a time: how far it gets, and how a unit in a
// formation keeps pace with its leader and its own units.

namespace {
// Engaged forces move no faster than this, at move rate Max and at any other.
constexpr CKepFloat kEngagedMaxSpeed = CKepFloat(6);
constexpr CKepFloat kEngagedSpeed = CKepFloat(4);
constexpr CKepFloat kRetreatFactor = CKepFloat::FromRaw(5734);         // 1.4
constexpr CKepFloat kRoutFactor = CKepFloat::FromRaw(7373);            // 1.8
constexpr CKepFloat kUnengagedFatigueFloor = CKepFloat::FromRaw(3072); // 0.75
constexpr CKepFloat kCongestionFloor = CKepFloat::FromRaw(1638);       // 0.4
constexpr int32_t kCongestionAllowance = 400;
constexpr CKepFloat kEnemyPresenceFactor = CKepFloat::FromRaw(3072); // 0.75
// A follower may go this much faster than its superformation to close up.
constexpr CKepFloat kCatchUpFactor = CKepFloat::FromRaw(5325);    // 1.3
constexpr CKepFloat kExhaustedFatigue = CKepFloat::FromRaw(3686); // 0.9
constexpr CKepFloat kDepthShare = CKepFloat::FromRaw(819);        // 0.2
// The factor column of the terrain and weather for forces on foot and for motorised ones.
constexpr int32_t kFootColumn = kMovementFoot;
constexpr int32_t kMotorisedColumn = kMovementWheeled;

bool IsMotorisedClass(int32_t movementClass) {
    return movementClass == kMovementHalfTracked || movementClass == kMovementTracked ||
           movementClass == kMovementWheeled;
}

// The leading sub-groups of an assault, which it waits for.
bool IsSpearhead(int32_t roleKind) {
    return roleKind == kRoleAdvanceGuard || roleKind == kRoleCentreGuard;
}

// The guards of the front and flanks, which keep a gap to the leader.
bool IsForwardGuard(int32_t roleKind) {
    return roleKind == kRoleAdvanceGuard || roleKind == kRoleMainGuard || roleKind == kRoleLeftGuard ||
           roleKind == kRoleCentreGuard || roleKind == kRoleRightGuard;
}

ScenTask* LeaderTaskOf(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    return plan ? plan->GetBossTask() : nullptr;
}

// The share of its speed the ground leaves a force: a road column takes the movement grid's
// value, any other formation the terrain of its cell.
CKepFloat GetGroundFactor(const ScenRealForce& force, int32_t column) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CKepFloat(1);
    const KSPoint<int32_t> location = force.GetLocation();
    const CKepFloat roadColumn = scenario->GetMovementFactorAt(column, location);
    if (force.GetFormation() == kFormationRoadColumn)
        return roadColumn;
    const int32_t cell = terrain->GetCellSize();
    const CKepFloat factor =
        terrain->GetCellMovementFactor(column, location.GetX() / cell, location.GetY() / cell, false);
    return factor == CKepFloat() ? roadColumn : factor;
}

// Crowding slows a force where more than its own men and vehicles stand in its cell; an enemy in
// the cell slows it too.
CKepFloat GetCrowdingFactor(const ScenRealForce& force) {
    const ScenSide* side = force.GetSide();
    if (!side)
        return CKepFloat(1);
    const GridLoc cell(force.GetLocation());
    CKepFloat factor(1);
    const int32_t others = side->GetPlannerIntel().GetLayer4At(cell) - force.GetCount();
    if (others > kCongestionAllowance)
        factor = FixedInterpolate(FixedRatio(kCongestionAllowance, others), kCongestionFloor, CKepFloat(1));
    const ScenSide* enemy = side->GetEnemySide();
    if (enemy && enemy->GetPlannerIntel().GetLayer4At(cell) != 0)
        factor *= kEnemyPresenceFactor;
    return factor;
}
} // namespace

// The sub-units a formation waits for, and how far they let it go.
struct ScenRoute::FormationPace {
    int32_t limit = kNoStepLimit;
    int32_t gap = 0;
    int32_t depthSteps = 0;
    bool assault = false;
};

CKepFloat ScenRoute::GetEstabSpeed(int32_t moveRate) const {
    const ScenRealForce* force = GetForce();
    return GetEstabSpeed(force ? force->GetEstabForce() : nullptr, moveRate);
}

CKepFloat ScenRoute::GetEstabSpeed(const EstabForce* estab, int32_t moveRate) {
    return estab ? estab->GetFigures().speeds[moveRate == kMoveRateMax ? 0 : 1] : CKepFloat();
}

bool ScenRoute::NextMove(int32_t& code, CKepPtr<ScenCrossingPoint>& crossing) {
    code = kStepReady;
    crossing = nullptr;
    const ScenRealForce* force = GetForce();
    if (!force) {
        code = kStepNone;
        return false;
    }
    if (IsFleeing(force->GetRoutStatus())) {
        const KSPoint<int32_t> fallback = force->GetFallbackPoint();
        if (force->GetLocation() == fallback)
            return true;
        if (!HasPath() || !(m_path.GetWayPoints().back() == fallback))
            PlanRetreat();
        code = HasPath() ? Advance(kNoStepLimit) : kStepNone;
    } else {
        code = StepTowardsTask(*force);
    }
    return code == kStepReady;
}

int32_t ScenRoute::StepTowardsTask(const ScenRealForce& force) {
    if (force.GetLocation() == m_owner->GetLocation() || !HasPath())
        return kStepNone;
    int32_t code = MovesInFormation() ? AdvanceInFormation() : Advance(kNoStepLimit);
    if (code == kStepReady && OutrunsItsUnits(force, m_nextLocation)) {
        m_nextIndex = m_currentIndex;
        m_nextLocation = force.GetLocation();
        code = kStepNone;
    }
    m_owner->Changed();
    return code;
}

// A headquarters does not lead the march of the forces it commands out of its reach: it waits
// rather than take a step that leaves it beyond its echelon's distance of every one of them, nearer
// its task's end than each and farther from the nearest than before. Behind them, or beside them,
// it goes on. Its own assault and a withdrawal go where the task sends them, and so does its way to
// its attack's fire base, placed and timed for the attack wherever its forces march: held back from
// it, a headquarters waited for forces fighting elsewhere for a day and more.
bool ScenRoute::OutrunsItsUnits(const ScenRealForce& force, const KSPoint<int32_t>& next) const {
    const int32_t type = m_owner->GetTaskType();
    const int32_t step = m_owner->GetPlanTaskType();
    if (type == kTaskAssault || type == kTaskWithdraw || step == PlanAttack::kFireBaseTask ||
        step == PlanAttack::kMoveToFireBaseTask || !IsInGoodOrder(force.GetRoutStatus()))
        return false;
    const KSPoint<int32_t> end = m_owner->GetLocation();
    const int64_t reach = GetEchelonDistance(force, nullptr);
    const int64_t leftToGo = SquaredDistanceBetween(next, end);
    std::optional<int64_t> nearestNow;
    std::optional<int64_t> nearestNext;
    for (const CKepIDPtr<ScenRealForce>& entry : force.GetSubUnits()) {
        const ScenRealForce* unit = entry.Get();
        if (!unit || !force.Commands(*unit))
            continue;
        const int64_t fromNext = SquaredDistanceBetween(unit->GetLocation(), next);
        if (fromNext <= reach * reach || SquaredDistanceBetween(unit->GetLocation(), end) <= leftToGo)
            return false;
        const int64_t fromHere = SquaredDistanceBetween(unit->GetLocation(), force.GetLocation());
        nearestNow = std::min(nearestNow.value_or(fromHere), fromHere);
        nearestNext = std::min(nearestNext.value_or(fromNext), fromNext);
    }
    return nearestNext && *nearestNext > *nearestNow;
}

KSPoint<int32_t> ScenRoute::GetNextLocation() {
    const ScenRealForce* force = GetForce();
    if (!force)
        return kNullLocation;
    const bool arrived =
        force->GetLocation() == m_owner->GetLocation() && IsInGoodOrder(force->GetRoutStatus());
    if (arrived || !HasPath())
        return force->GetLocation();
    return StepTowardsTask(*force) == kStepReady ? m_nextLocation : force->GetLocation();
}

// A force without movement grid (in the air or at sea) does not move along the ground's routes.
int32_t ScenRoute::Advance(int32_t limit) {
    const ScenRealForce* force = GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    const MapMovementTable* grid =
        force && scenario ? scenario->GetMovementTable(force->GetEstabForceType()) : nullptr;
    if (!grid || !HasPath())
        return kStepNone;
    const CKepFloat speed = GetStepSpeed(*force);
    const int32_t metres = std::min(MetresPerMinute(speed), limit);
    if (metres == 0 && force->GetFatigue() > kExhaustedFatigue) {
        m_nextIndex = m_currentIndex;
        m_nextLocation = force->GetLocation();
        m_nextHeading = force->GetFacing();
        m_nextSpeed = CKepFloat();
        return kStepExhausted;
    }
    WalkPath(*force, *grid, speed, std::max(metres, 1));
    MovePointToPassableCell(force->GetEstabForceType(), m_nextLocation);
    return kStepReady;
}

// The template's speed, held down while engaged and driven up by flight, then slowed by ground,
// weariness, weather, disorder, crowding and the enemy, and held to the formation's pace.
CKepFloat ScenRoute::GetStepSpeed(const ScenRealForce& force) const {
    const EstabForce* estab = force.GetEstabForce();
    const int32_t routStatus = force.GetRoutStatus();
    const int32_t moveRate = IsFleeing(routStatus) ? kMoveRateMax : m_owner->GetMoveRate();
    int32_t column = IsMotorisedClass(force.GetEstabForceType()) ? kMotorisedColumn : kFootColumn;
    CKepFloat speed = std::min(GetEstabSpeed(moveRate), estab ? estab->GetMoveRate(moveRate) : CKepFloat());
    const bool unengaged = force.IsUnengaged();
    if (!unengaged) {
        speed = std::min(speed, moveRate == kMoveRateMax ? kEngagedMaxSpeed : kEngagedSpeed);
        column = kFootColumn;
    }
    if (routStatus == kRoutRetreating)
        speed *= kRetreatFactor;
    else if (routStatus == kRoutRouting)
        speed *= kRoutFactor;
    const CKepFloat ground = GetGroundFactor(force, column);
    const CKepFloat freshness = FixedInterpolate(
        force.GetFatigue(), unengaged ? kUnengagedFatigueFloor : kFixedHalf, CKepFloat(1), 1);
    const ScenWeatherRegion* region = force.GetWeatherRegion();
    const CKepFloat weather = region ? region->GetMovementFactorAt(column) : CKepFloat(1);
    const CKepFloat order = IsInGoodOrder(routStatus)
                                ? FixedInterpolate(force.ReadCohesion(), kFixedHalf, CKepFloat(1))
                                : CKepFloat(1);
    CKepFloat velocity = speed * (ground * freshness * weather * order);
    velocity *= GetCrowdingFactor(force);
    if (MovesInFormation()) {
        if (const ScenForceFormation* formation = m_owner->GetFormation())
            velocity = std::min(velocity, formation->GetSpeed(moveRate));
        const ScenFormationSubGroup* role = m_owner->GetRoleInSuperFormation();
        if (const ScenForceFormation* superformation = role ? role->GetFormation() : nullptr)
            velocity = std::min(velocity, kCatchUpFactor * superformation->GetSpeed(moveRate));
    }
    return velocity;
}

// Walks the metres along the path from the force's location. A step that would end between two
// points on ground the force cannot enter ends on the next point, and passing the last but one
// point ends the step there. The walk never reads past the path's end: a force standing on the
// last point stays on it.
void ScenRoute::WalkPath(const ScenRealForce& force, const MapMovementTable& grid, CKepFloat speed,
                         int32_t metres) {
    const CKepVector<KSPoint<int32_t>>& points = m_path.GetWayPoints();
    const int32_t count = m_path.GetPointCount();
    KSPoint<int32_t> position = force.GetLocation();
    m_nextIndex = m_currentIndex;
    m_nextSpeed = speed;
    for (int32_t left = metres;;) {
        if (m_nextIndex >= count) {
            m_nextLocation = points.back();
            m_nextHeading = GetHeadingAt(count - 1);
            return;
        }
        const KSPoint<int32_t>& target = points[static_cast<size_t>(m_nextIndex)];
        if (target == position) {
            ++m_nextIndex;
            continue;
        }
        const int32_t length = (target - position).GetLength();
        m_nextHeading = GetHeadingAt(m_nextIndex);
        if (left < length) {
            m_nextLocation = KSPoint<int32_t>(
                position.GetX() +
                    static_cast<int32_t>(int64_t{target.GetX() - position.GetX()} * left / length),
                position.GetY() +
                    static_cast<int32_t>(int64_t{target.GetY() - position.GetY()} * left / length));
            if (grid.GetAtPoint(m_nextLocation.GetX(), m_nextLocation.GetY()) != 0)
                return;
        }
        ++m_nextIndex;
        if (left <= length || m_nextIndex >= count - 1) {
            m_nextLocation = target;
            return;
        }
        position = target;
        left -= length;
    }
}

int32_t ScenRoute::AdvanceInFormation() {
    const ScenRealForce* force = GetForce();
    if (!force)
        return kStepNone;
    FormationPace pace;
    pace.depthSteps = GetFormationDepthSteps();
    pace.assault = m_owner->GetTaskType() == kTaskAssault;
    if (const std::optional<int32_t> code = KeepPaceWithLeader(*force, pace))
        return *code;
    if (const std::optional<int32_t> code = WaitForSubUnits(*force, pace))
        return *code;
    return pace.limit == 0 ? kStepNone : Advance(pace.limit);
}

// A unit that keeps pace with its leader goes no further ahead of the leader's progress than its
// gap allows; a withdrawal releases all but the rear guard.
std::optional<int32_t> ScenRoute::KeepPaceWithLeader(const ScenRealForce& force, FormationPace& pace) {
    const ScenFormationSubGroup* role = m_owner->GetRoleInSuperFormation();
    if (!role || m_leaderIndices.empty())
        return std::nullopt;
    const ScenTask* leader = GetLeaderTask();
    const ScenRealForce* leaderForce = leader ? leader->GetSubjectForce() : nullptr;
    if (!leader || (leaderForce && !IsInGoodOrder(leaderForce->GetRoutStatus())))
        return kStepNone;
    const int32_t roleKind = role->GetRole();
    if (!pace.assault && roleKind != kRoleRearGuard && force.IsUnderTaskType(kTaskWithdraw, nullptr))
        return Advance(kNoStepLimit);
    if (!pace.assault && IsForwardGuard(roleKind))
        pace.gap = std::max(1, StepsIn(pace.depthSteps));
    const int32_t own = LeaderIndexAt(m_currentIndex);
    const int32_t leaderProgress = leader->GetRoute().m_currentIndex;
    if (own > leaderProgress + pace.gap)
        return kStepNone;
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t cell = terrain ? terrain->GetCellSize() : 0;
    pace.limit = cell * 11 / 8 * (leaderProgress + pace.gap - own + 1);
    return std::nullopt;
}

// A formation's leader waits until at least one of its sub-units that should move with it is
// ready, and goes no further than the slowest ready one lets it.
std::optional<int32_t> ScenRoute::WaitForSubUnits(const ScenRealForce& force, FormationPace& pace) {
    const ScenForceFormation* formation = m_owner->GetFormation();
    if (!formation)
        return std::nullopt;
    if (!pace.assault && force.IsUnderTaskType(kTaskWithdraw, nullptr))
        return Advance(pace.limit);
    int32_t counted = 0;
    int32_t ready = 0;
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* subGroup = entry.Get();
        if (!subGroup || subGroup->GetRole() == kRoleRearGuard || subGroup->GetRole() >= kRoleInSituGuard)
            continue;
        ++counted;
        switch (CheckSubUnit(*subGroup, pace)) {
        case SubUnitState::kHold:
            return kStepNone;
        case SubUnitState::kReady:
            ++ready;
            break;
        case SubUnitState::kSkipped:
            break;
        }
    }
    if (counted > 0 && ready == 0)
        return kStepNone;
    return std::nullopt;
}

// An assault only waits for its spearhead; any other move waits for every sub-unit.
ScenRoute::SubUnitState ScenRoute::Lagging(const FormationPace& pace, int32_t roleKind) {
    return !pace.assault || IsSpearhead(roleKind) ? SubUnitState::kHold : SubUnitState::kSkipped;
}

ScenRoute::SubUnitState ScenRoute::CheckSubUnit(const ScenFormationSubGroup& subGroup,
                                                FormationPace& pace) const {
    const int32_t roleKind = subGroup.GetRole();
    const ScenRealForce* unit = subGroup.GetSubject();
    const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    if (!task || LeaderTaskOf(*task) != m_owner)
        return Lagging(pace, roleKind);
    const int32_t step = GetStepLength();
    if (task->GetRoleInSuperFormation() == &subGroup) {
        const int32_t routStatus = unit->GetRoutStatus();
        if (routStatus == kRoutHalted && pace.assault && IsSpearhead(roleKind))
            return SubUnitState::kHold;
        if (!IsInGoodOrder(routStatus))
            return Lagging(pace, roleKind);
        if (unit->GetLocation() == task->GetLocation())
            return SubUnitState::kReady;
        const ScenRoute& route = task->GetRoute();
        if (route.m_leaderIndices.empty() || route.LeaderIndexAt(route.m_currentIndex) < m_currentIndex)
            return Lagging(pace, roleKind);
        pace.limit =
            std::min(pace.limit, step * (route.LeaderIndexAt(route.m_currentIndex) - m_currentIndex + 1));
        return SubUnitState::kReady;
    }
    if (pace.assault)
        return Lagging(pace, roleKind);
    // A unit of the formation attacking on its own keeps to the point of the leader's path that it
    // was given.
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || (mission->GetTaskType() != kTaskAttack && mission->GetTaskType() != kTaskProbe) ||
        mission->GetRoute().m_leaderIndex < 0)
        return SubUnitState::kHold;
    if (pace.gap == 0)
        pace.gap = std::max(0, StepsIn(pace.depthSteps));
    const int32_t kept = mission->GetRoute().m_leaderIndex + pace.gap;
    if (m_currentIndex > kept)
        return SubUnitState::kHold;
    pace.limit = std::min(pace.limit, step * (kept - m_currentIndex + 1));
    return SubUnitState::kReady;
}

int32_t ScenRoute::LeaderIndexAt(int32_t index) const {
    const int32_t last = static_cast<int32_t>(m_leaderIndices.size()) - 1;
    return m_leaderIndices[static_cast<size_t>(std::clamp(index, 0, last))];
}

int32_t ScenRoute::GetFormationDepthSteps() const {
    const ScenMissionPlan* plan = m_owner->GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return 0;
    const ForceGroupValues* values = objective->GetForceGroupValues(false);
    const ScenRealForce* force = objective->GetSubjectForce();
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, objective->GetFormationType(), values ? values->unitCount : 0,
                          force ? force->GetLocation() : kNullLocation, true);
    return ToInt(CKepFloat(depth) * kDepthShare);
}

int32_t ScenRoute::CommitStep() {
    ConsumePassedTaskPoints();
    if (HasPath()) {
        m_currentIndex = m_nextIndex;
        const ScenRealForce* force = GetForce();
        if (force && force->GetLocation() == m_path.GetWayPoints().back() && !MovesInFormation())
            Reset();
    }
    m_owner->Changed();
    return m_owner->GetChangeCounter();
}

// The task's first point, once the step has passed it, is behind the force: it goes from the task,
// and from the plan's objective and boss tasks that share it while they keep enough points. The
// task always keeps its location.
void ScenRoute::ConsumePassedTaskPoints() {
    const int32_t end = std::min(m_nextIndex, m_path.GetPointCount());
    const ScenMissionPlan* plan = m_owner->GetMissionPlan();
    for (int32_t index = m_currentIndex; index < end && m_owner->GetPointCount() > 1; ++index) {
        const KSPoint<int32_t> first = m_owner->GetFirstWayPoint();
        if (!(m_path.GetWayPoints()[static_cast<size_t>(index)] == first))
            continue;
        if (plan) {
            RemoveSharedFirstPoint(plan->GetObjectiveTask(), first);
            RemoveSharedFirstPoint(plan->GetBossTask(), first);
        }
        m_owner->RemovePointAt(0);
    }
}

// Attack and probe tasks keep their last two points, other tasks their last one.
void ScenRoute::RemoveSharedFirstPoint(ScenTask* task, const KSPoint<int32_t>& first) const {
    if (!task || task == m_owner || !(task->GetFirstWayPoint() == first))
        return;
    const int32_t type = task->GetTaskType();
    const int32_t kept = type == kTaskProbe || type == kTaskAttack ? 2 : 1;
    if (task->GetPointCount() > kept)
        task->RemovePointAt(0);
}
