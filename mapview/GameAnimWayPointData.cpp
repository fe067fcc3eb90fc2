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
    if (path.empty() || path.back() != point)
        return {};
    return {path.begin(), path.end()};
}

void GameAnimWayPointData::FillFromGameTask(const GameTask& task, int32_t pointIndex) {
    const int32_t count = task.GetWayPointCount();
    if (pointIndex == count - 1)
        icon = task.GetType();
    else if (pointIndex == count - 2 && IsAttackOrProbe(task.GetType()))
        icon = kFormUpIcon;
    else
        icon = kOnTheWayIcon;
    if (PlacePoint(pointIndex, task.GetWayPoint(pointIndex), task.GetWayPoint(pointIndex - 1)))
        FillFirstLegOfGameTask(task);
}

bool GameAnimWayPointData::PlacePoint(int32_t pointIndex, const KSPoint<int32_t>& point,
                                      const KSPoint<int32_t>& previous) {
    index = pointIndex;
    position = point;
    segments.clear();
    if (pointIndex == 0)
        return true;
    if (!Task().IsRouteCovered())
        AddLeg(previous, position);
    return false;
}

bool GameAnimWayPointData::AddPredecessorLegs() {
    GameAnimTask& owner = Task();
    owner.SetRouteCovered(false);
    for (const GameAnimTask::Ptr& predecessor : owner.GetPredecessors())
        AddLeg(predecessor->GetLastPoint(), position);
    return !owner.GetPredecessors().empty();
}

bool GameAnimWayPointData::TakePlannedRoute(const ScenRealForce* force, const KSPoint<int32_t>& end) {
    std::vector<KSPoint<int32_t>> route = PlannedRouteEndingAt(force, end);
    if (route.empty())
        return false;
    segments.push_back(std::move(route));
    Task().SetRouteCovered(true);
    return true;
}

void GameAnimWayPointData::FillFirstLegOfGameTask(const GameTask& task) {
    const ScenRealForce* force = task.GetForce();
    if (AddPredecessorLegs() || force == nullptr || TakePlannedRoute(force, task.GetLocation()))
        return;
    AddLeg(force->GetLocation(), position);
}

void GameAnimWayPointData::FillFromScenTask(const ScenTask& task, int32_t pointIndex, bool drawRoute,
                                            ScenRealForce* from) {
    icon = pointIndex < task.GetPointCount() - 1 ? kOnTheWayIcon : task.GetTaskType();
    if (PlacePoint(pointIndex, task.GetPoint(pointIndex), task.GetPoint(pointIndex - 1)))
        FillFirstLegOfScenTask(task, drawRoute, from);
}

void GameAnimWayPointData::FillFirstLegOfScenTask(const ScenTask& task, bool drawRoute, ScenRealForce* from) {
    if (AddPredecessorLegs())
        return;
    const ScenRealForce* leader =
        task.GetForceGroup() != nullptr ? task.GetForceGroup()->GetSubject() : nullptr;
    if (drawRoute && from == nullptr && TakePlannedRoute(leader, task.GetLocation()))
        return;
    const ScenRealForce* start = from != nullptr ? from : leader;
    if (start != nullptr)
        AddLeg(start->GetLocation(), position);
}

void GameAnimWayPointData::MoveTo(const KSPoint<int32_t>& point) {
    position = point;
    if (!segments.empty() && segments.front().size() == 2)
        segments.front().back() = point;
    const auto& wayPoints = Task().GetWayPoints();
    const size_t next = static_cast<size_t>(index) + 1;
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
