// The side's task lists, its command force and the proximity queries with which the planners keep
// tasks and routes from crowding or crossing each other.

#include "scenario/core/ScenSide.h"

#include "data/route/KSRouteOutput.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

namespace {
// About half the diagonal of a cell: 0.71 in 20.12.
constexpr int32_t kHalfDiagonal = 2908;

// An enemy counts as seen when a good sighting is at most this old.
const KSDuration kRecentSighting(10);
// One half in 20.12 (2048 / 4096). The test is strict, so a quality of exactly one half is not
// enough.
constexpr CKepFloat kSeenQuality = CKepFloat::FromRaw(2048);

// The radius a task covers around its location for the route tests.
int32_t GetTaskReach(const ScenTask& task) {
    // The mean of half the frontage and half the depth: a frontage of 400 and a depth of 200 give
    // 600 / 4 = 150.
    return (task.GetStoredFrontage() + task.GetStoredDepth()) / 4;
}
} // namespace

// The notice is a local, so a listener may use its address only until Notify returns.
void ScenSide::NotifyTaskChange(int32_t code, ScenTask* task) {
    TaskNotice notice(this, task);
    Notify(code, &notice);
}

void ScenSide::AddToTaskList(TaskList& list, ScenTask* task) {
    list.emplace_back(task);
    Changed();
}

// The side is marked as changed even if the task was not in the list.
void ScenSide::RemoveFromTaskList(TaskList& list, const ScenTask* task) {
    EraseFirstReference(list, task);
    Changed();
}

// The list changes before the notice goes out, so a listener that reads the tasks finds the new
// one. A task added twice stands in the list twice.
void ScenSide::AddTask(ScenTask* task) {
    AddToTaskList(m_tasks, task);
    NotifyTaskChange(kTaskAdded, task);
}

void ScenSide::RemoveTask(ScenTask* task) {
    RemoveFromTaskList(m_tasks, task);
    NotifyTaskChange(kTaskRemoved, task);
}

// The attack, marked and delay lists send no notice, unlike the main task list; their changes only
// mark the side as changed.
void ScenSide::AddAttackTask(ScenTask* task) {
    AddToTaskList(m_attackTasks, task);
}

void ScenSide::RemoveAttackTask(const ScenTask* task) {
    RemoveFromTaskList(m_attackTasks, task);
}

void ScenSide::AddMarkedTask(ScenTask* task) {
    AddToTaskList(m_markedTasks, task);
}

void ScenSide::RemoveMarkedTask(const ScenTask* task) {
    RemoveFromTaskList(m_markedTasks, task);
}

void ScenSide::AddDelayTask(ScenTask* task) {
    AddToTaskList(m_delayTasks, task);
}

void ScenSide::RemoveDelayTask(const ScenTask* task) {
    RemoveFromTaskList(m_delayTasks, task);
}

// Returns null without a database. The new task is not put in a list here; the caller does that
// with AddTask once it is filled in. Without a scenario its change time is a default KSDateTime.
ScenTask* ScenSide::CreateTask(int32_t taskType) {
    CKepDatabase* database = GetDatabase();
    if (!database)
        return nullptr;
    ScenTask* task = ScenTask::CreateWithOwnGroup(*database);
    task->SetTaskType(taskType);
    task->SetTaskClass(ScenTask::kClassObjective);
    task->SetChangeState(ScenTask::kChangeOrder);
    const ScenScenario* scenario = ScenScenario::Get();
    task->SetChangeTime(scenario ? scenario->GetCurrentTime() : KSDateTime());
    return task;
}

// The command force is the group of whichever task stands first in m_tasks, so the order of that
// list matters: removing the front task changes the strength and the personnel count taken from
// here. Null if the list is empty or its first reference no longer resolves.
ScenForceGroup* ScenSide::GetFirstCommandForce() const {
    const ScenTask* first = m_tasks.empty() ? nullptr : m_tasks.front().Get();
    return first ? first->GetForceGroup() : nullptr;
}

ScenRealForce* ScenSide::GetTopForceOfFirstCommand() const {
    const ScenForceGroup* group = GetFirstCommandForce();
    return group ? group->GetSubject() : nullptr;
}

// If several tasks share the id, the one added first is returned.
ScenTask* ScenSide::FindTaskByGameTaskId(int32_t gameTaskId) const {
    for (const CKepIDPtr<ScenTask>& entry : m_tasks)
        if (ScenTask* task = entry.Get(); task && task->GetGameTaskId() == gameTaskId)
            return task;
    return nullptr;
}

int32_t ScenSide::CountOpenTasks() const {
    return static_cast<int32_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const CKepIDPtr<ScenTask>& entry) {
            const ScenTask* task = entry.Get();
            return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
        }));
}

// Forces that are routing or recovering from a rout do not count, nor do those off the map.
bool ScenSide::HasForceNear(const KSPoint<int32_t>& point, int32_t distance) const {
    return std::any_of(m_forces.begin(), m_forces.end(), [&](const CKepIDPtr<ScenRealForce>& entry) {
        const ScenRealForce* force = entry.Get();
        if (!force || !force->IsOnMap())
            return false;
        const int32_t rout = force->GetRoutStatus();
        return rout != kRoutRouting && rout != kRoutRoutRecovery &&
               IsNearer(force->GetLocation(), point, distance);
    });
}

// Asks the enemy side about its real forces, not this side's intelligence, so a force that has not
// been sighted counts as well. False without an enemy side.
bool ScenSide::HasEnemyForceNear(const KSPoint<int32_t>& point, int32_t distance) const {
    const ScenSide* enemy = GetEnemySide();
    return enemy && enemy->HasForceNear(point, distance);
}

// The real force only has to exist and be on the map; the distance is measured to the location in
// the record, which is where this side believes the enemy to be. Returns null if no record passes
// the tests.
ScenIntelEnemyForce* ScenSide::FindNearestSeenEnemy(const KSPoint<int32_t>& point, int32_t distance) const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return nullptr;
    // At 12:00 the limit is 11:50, and a sighting at exactly 11:50 still counts.
    const KSDateTime seenSince = scenario->GetCurrentTime() - kRecentSighting;
    ScenIntelEnemyForce* nearest = nullptr;
    int32_t nearestDistance = distance;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies) {
        ScenIntelEnemyForce* record = entry.Get();
        const ScenRealForce* force = record ? record->GetRealForce() : nullptr;
        if (!force || !force->IsOnMap() || record->PeekAgeState() != IntelAgeState::Fresh ||
            !(record->GetQuality() > kSeenQuality) || record->GetLastSeenTime() < seenSince)
            continue;
        // The search radius shrinks with each hit: with a distance of 1000, a record at 800 is
        // taken, after which only a nearer one, say at 600, can replace it.
        if (IsNearer(record->GetLocation(), point, nearestDistance)) {
            nearest = record;
            nearestDistance = (record->GetLocation() - point).GetLength();
        }
    }
    return nearest;
}

// The caller's list is emptied first, so earlier contents are lost. Unlike HasForceNear, this
// includes routing forces.
bool ScenSide::FindForcesNearPoint(std::vector<CKepPtr<ScenRealForce>>& forces, const KSPoint<int32_t>& point,
                                   int32_t distance) const {
    forces.clear();
    for (const CKepIDPtr<ScenRealForce>& entry : m_forces)
        if (ScenRealForce* force = entry.Get();
            force && force->IsOnMap() && IsNearer(force->GetLocation(), point, distance))
            forces.emplace_back(force);
    return !forces.empty();
}

// The distance is counted from the task's flank rather than its centre: for a distance of 200 and
// a frontage of 600 the limit is 200 + 300 = 500.
bool ScenSide::HasAttackTaskNear(const KSPoint<int32_t>& point, int32_t distance) const {
    return std::any_of(m_attackTasks.begin(), m_attackTasks.end(), [&](const CKepIDPtr<ScenTask>& entry) {
        const ScenTask* task = entry.Get();
        return task && IsNearer(task->GetLocation(), point, distance + task->GetStoredFrontage() / 2);
    });
}

bool ScenSide::IsCellNearAttackTask(const KSPoint<int32_t>& point, const std::vector<GridLoc>* cells) const {
    std::vector<GridLoc> neighbours;
    GetNeighbourCells(GridLoc(point), neighbours);
    // Half the diagonal makes a circle around the cell's centre that reaches its corners: a cell
    // of 100 gives about 71.
    const int32_t reach = ToInt(CKepFloat(GetGridCellSize()) * CKepFloat::FromRaw(kHalfDiagonal));
    return std::any_of(neighbours.begin(), neighbours.end(), [&](const GridLoc& cell) {
        // With a list of cells, a neighbour for which the planner's grid finds a match in that
        // list is passed over; a null list excludes none.
        return HasAttackTaskNear(cell.GetCentre(), reach) &&
               (!cells || !m_plannerIntel->AnyPointInGrid(cell, *cells));
    });
}

// Collects tasks lying in a ring around p, but not those close to q. With a frontage of 400, an
// inner distance of 300 and an outer one of 1000, the limits around p are 500 and 1200, and q must
// not be nearer than 500. Circles are appended without clearing the list, and a task in both lists
// is added twice. A null q yields nothing.
void ScenSide::FindMarkedTaskNear(const KSPoint<int32_t>& p, int32_t innerDistance, int32_t outerDistance,
                                  std::vector<KSRouteCircle>& circles, const KSPoint<int32_t>& q) const {
    if (q == kNullLocation)
        return;
    for (const TaskList* list : {&m_markedTasks, &m_attackTasks})
        for (const CKepIDPtr<ScenTask>& entry : *list) {
            const ScenTask* task = entry.Get();
            if (!task)
                continue;
            const KSPoint<int32_t> location = task->GetLocation();
            const int32_t halfFrontage = task->GetFrontage() / 2;
            if (IsNearer(location, p, halfFrontage + outerDistance) &&
                !IsNearer(location, p, halfFrontage + innerDistance) &&
                !IsNearer(location, q, halfFrontage + innerDistance))
                circles.push_back({location, halfFrontage});
        }
}

bool ScenSide::IsRouteNearOtherTask(const ScenRealForce* force, const KSRouteOutput& route,
                                    int32_t extraRadius, const KSPoint<int32_t>& p,
                                    int32_t minimumDistance) const {
    for (const TaskList* list : {&m_markedTasks, &m_attackTasks})
        for (const CKepIDPtr<ScenTask>& entry : *list) {
            const ScenTask* task = entry.Get();
            const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
            // A task whose group contains the force is its own and must not block its route.
            if (!task || (group && group->Contains(force)))
                continue;
            const KSPoint<int32_t> location = task->GetLocation();
            // Tasks at p or close to it are exempt, as a route touching p could not avoid them.
            // The test for equality exempts a task exactly at p whatever the minimum distance; a
            // null p turns the exemption off.
            const bool awayFromP =
                p == kNullLocation || (location != p && !IsNearer(location, p, minimumDistance));
            if (awayFromP && route.PassesNear(location, GetTaskReach(*task) + extraRadius))
                return true;
        }
    return false;
}

// Delay tasks are judged by their destination, not their present location. One near the route's
// last way point is exempt, since the route is meant to end there: with a minimum distance of 500
// and a reach of 150, that holds within 650.
bool ScenSide::IsRouteNearDelayTask(const KSRouteOutput& route, int32_t extraRadius,
                                    int32_t minimumDistance) const {
    const auto& points = route.GetWayPoints();
    const KSPoint<int32_t> end = points.empty() ? kNullLocation : points.back();
    return std::any_of(m_delayTasks.begin(), m_delayTasks.end(), [&](const CKepIDPtr<ScenTask>& entry) {
        const ScenTask* task = entry.Get();
        if (!task)
            return false;
        const KSPoint<int32_t> destination = task->GetDestination();
        const int32_t reach = GetTaskReach(*task);
        return !IsNearer(destination, end, minimumDistance + reach) &&
               route.PassesNear(destination, extraRadius + reach);
    });
}
