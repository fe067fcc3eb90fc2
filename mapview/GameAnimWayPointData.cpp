/*
 * Works out a way point's icon, position and the route into it, and carries a dragged position
 * back to the game task. Later points get a straight leg from the point before them. The first
 * point chooses its start: the predecessors' ends, then the force's planned route, then the
 * force's location. It also sets the task's covered flag, which later points read, so point 0 has
 * to be filled before the others.
 */
#include "mapview/GameAnimWayPointData.h"

#include "game/GameDocument.h"
#include "game/GameTask.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

void GameAnimWayPointData::AddLeg(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to) {
    segments.push_back({from, to});
}

std::vector<KSPoint<int32_t>> GameAnimWayPointData::PlannedRouteEndingAt(const ScenRealForce* force,
                                                                         const KSPoint<int32_t>& point) {
    const ScenTask* current = force != nullptr ? force->GetCurrentTask() : nullptr;
    if (current == nullptr || !current->HasRoute())
        return {};
    const auto& path = current->GetRoutePath();
    // The empty test comes first because back() needs an element. A route that ends elsewhere
    // belongs to another destination and is not used.
    if (path.empty() || path.back() != point)
        return {};
    return {path.begin(), path.end()};
}

void GameAnimWayPointData::FillFromGameTask(const GameTask& task, int32_t pointIndex) {
    const int32_t count = task.GetWayPointCount();
    // For an attack with four points, index 3 gets the task type's icon, index 2 the form-up icon,
    // and 0 and 1 the on-the-way icon. A single point counts as the last.
    if (pointIndex == count - 1)
        icon = task.GetType();
    else if (pointIndex == count - 2 && IsAttackOrProbe(task.GetType()))
        icon = kFormUpIcon;
    else
        icon = kOnTheWayIcon;
    index = pointIndex;
    position = task.GetWayPoint(pointIndex);
    segments.clear();
    if (pointIndex > 0) {
        // When the planned route already runs to the task's end, a leg here would draw the same
        // stretch twice, so the segments stay empty.
        if (!Task().IsRouteCovered())
            AddLeg(task.GetWayPoint(pointIndex - 1), position);
        return;
    }
    FillFirstLegOfGameTask(task);
}

void GameAnimWayPointData::FillFirstLegOfGameTask(const GameTask& task) {
    GameAnimTask& owner = Task();
    // Cleared first, so that a flag from an earlier fill does not suppress the later legs.
    owner.SetRouteCovered(false);
    if (!owner.GetPredecessors().empty()) {
        // Each predecessor with a game task adds its own leg, so several can meet at this point.
        // The force's location is not tried afterwards, even if no leg was added.
        for (const GameAnimTask::Ptr& predecessor : owner.GetPredecessors()) {
            if (const GameTask* previous = predecessor->GetGameTask())
                AddLeg(previous->GetLocation(), position);
        }
        return;
    }
    const ScenRealForce* force = task.GetForce();
    if (force == nullptr)
        return;
    // The route is matched against the task's end and not this first point, since it has to stand
    // for all the legs.
    std::vector<KSPoint<int32_t>> route = PlannedRouteEndingAt(force, task.GetLocation());
    if (!route.empty()) {
        segments.push_back(std::move(route));
        owner.SetRouteCovered(true);
    } else {
        AddLeg(force->GetLocation(), position);
    }
}

void GameAnimWayPointData::FillFromScenTask(const ScenTask& task, int32_t pointIndex, bool drawRoute,
                                            ScenRealForce* from) {
    // Scenario tasks have no form-up icon: every point before the last is one on the way.
    icon = pointIndex < task.GetPointCount() - 1 ? kOnTheWayIcon : task.GetTaskType();
    index = pointIndex;
    position = task.GetPoint(pointIndex);
    segments.clear();
    if (pointIndex > 0) {
        if (!Task().IsRouteCovered())
            AddLeg(task.GetPoint(pointIndex - 1), position);
        return;
    }
    FillFirstLegOfScenTask(task, drawRoute, from);
}

void GameAnimWayPointData::FillFirstLegOfScenTask(const ScenTask& task, bool drawRoute, ScenRealForce* from) {
    GameAnimTask& owner = Task();
    owner.SetRouteCovered(false);
    if (!owner.GetPredecessors().empty()) {
        for (const GameAnimTask::Ptr& predecessor : owner.GetPredecessors()) {
            if (const ScenTask* previous = predecessor->GetScenTask())
                AddLeg(previous->GetLocation(), position);
        }
        return;
    }
    const ScenRealForce* leader =
        task.GetForceGroup() != nullptr ? task.GetForceGroup()->GetSubject() : nullptr;
    // A given start force rules out the leader's planned route, and the first leg is then a
    // straight line from that force.
    if (drawRoute && from == nullptr) {
        std::vector<KSPoint<int32_t>> route = PlannedRouteEndingAt(leader, task.GetLocation());
        if (!route.empty()) {
            segments.push_back(std::move(route));
            owner.SetRouteCovered(true);
            return;
        }
    }
    const ScenRealForce* start = from != nullptr ? from : leader;
    if (start != nullptr)
        AddLeg(start->GetLocation(), position);
}

void GameAnimWayPointData::MoveTo(const KSPoint<int32_t>& point) {
    position = point;
    // Only a two-point segment follows the drag; a longer planned path keeps its shape.
    if (!segments.empty() && segments.front().size() == 2)
        segments.front().back() = point;
    const auto& wayPoints = Task().GetWayPoints();
    const size_t next = static_cast<size_t>(index) + 1;
    // If point 1 moves to (12, 10), its own leg ends there and the leg stored with point 2 starts
    // there. The last point has no next leg to adjust.
    if (index >= 0 && next < wayPoints.size()) {
        auto& nextSegments = wayPoints[next]->GetData().segments;
        if (!nextSegments.empty() && !nextSegments.front().empty())
            nextSegments.front().front() = point;
    }
}

void GameAnimWayPointData::ApplyToTask() {
    GameTask* task = Task().GetGameTask();
    if (task == nullptr)
        return;
    task->SetWayPoint(index, position);
    task->NotifyChanged();
    if (auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()))
        game->NotifyOrdersChanged();
}
