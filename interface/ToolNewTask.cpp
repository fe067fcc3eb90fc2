/*
 * Turns a click into an order. The task type, the clicked map point, the selected own forces and
 * the way point to follow go to the game plan, which answers with a task or null. On success the
 * selection moves to the task's new way point, so that a further Shift click carries on from
 * there. The plan is used under the step lock; the selection and the notification follow once it
 * is released.
 */
#include "interface/ToolNewTask.h"

#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"

namespace {
constexpr int32_t kNewTaskOwnForceKind = 4;
constexpr int32_t kNewTaskWayPointKind = 13;
// Every kind of way point.
constexpr int32_t kNewTaskAllWayPointKinds = 7;
constexpr int32_t kNewTaskNoWayPoint = -1;
} // namespace

void ToolNewTask::OnLeftClick(const ToolMouseEvent& event) {
    PlaceTask(event);
    // Without Shift the tool is put away even when the click gave no order.
    if (!event.shift)
        ToolState::SetTool(kToolArrow);
}

void ToolNewTask::PlaceTask(const ToolMouseEvent& event) const {
    ToolSelections& selections = ToolSelections::Instance();
    if (!selections.HasSelection(kNewTaskOwnForceKind))
        return;
    GameTask* task = nullptr;
    int32_t index = kAfterLastWayPoint;
    {
        // The plan reads the forces and the task handler rebuilds from the scenario: no step may run.
        ToolModelLock model;
        GameDocument* game = ToolModelLock::GetGame();
        // Tested under the lock, so that no step comes between the answer and the order.
        if (game == nullptr || !game->CanGiveOrders())
            return;
        const ToolSelections::List& wayPoints = selections.GetWayPoints();
        const bool wayPointsSelected = selections.HasSelection(kNewTaskWayPointKind);
        if (wayPointsSelected && wayPoints.size() == 1) {
            if (const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(wayPoints.front().Get()))
                index = selected->GetWayPoint()->GetData().index;
        }
        const int32_t shift = event.view != nullptr ? event.view->GetZoomShift() : 0;
        // With no way point selected the plan gets -1, with exactly one its index, and with
        // several kAfterLastWayPoint.
        task = game->GetGamePlan().NewTaskForForces(m_taskType, {event.x << shift, event.y << shift},
                                                    SelectedOwnForces(),
                                                    wayPointsSelected ? index : kNewTaskNoWayPoint);
    }
    if (task == nullptr)
        return;
    // Cleared only once a task exists, so a click that gives no order leaves the way points
    // selected.
    selections.Clear(kNewTaskAllWayPointKinds);
    // If no way point was selected, index still holds kAfterLastWayPoint here, not the -1 the plan
    // was given, and the task's last point is chosen.
    SelectWayPointAfter(*task, index);
    ToolModelLock::GetGame()->NotifyOrdersChanged();
}

std::vector<ScenRealForce*> ToolNewTask::SelectedOwnForces() {
    std::vector<ScenRealForce*> forces;
    for (const ToolSelectedHandle& held : ToolSelections::Instance().GetForces()) {
        const auto* selected = dynamic_cast<const ToolSelectedForce*>(held.Get());
        // The selection may also hold enemy records, which can't be given orders.
        if (selected == nullptr || selected->GetKind() != kNewTaskOwnForceKind)
            continue;
        if (auto* force = dynamic_cast<ScenRealForce*>(&selected->GetForce()->GetForce()))
            forces.push_back(force);
    }
    return forces;
}

void ToolNewTask::SelectWayPointAfter(const GameTask& task, int32_t index) {
    const GameAnimTask* drawing = task.GetAnimation();
    // The old way points are already deselected, so a task without drawn points leaves none
    // selected.
    if (drawing == nullptr || drawing->GetWayPoints().empty())
        return;
    const auto& wayPoints = drawing->GetWayPoints();
    const int32_t last = static_cast<int32_t>(wayPoints.size()) - 1;
    // With four points, last is 3: index 1 chooses 2, while 3 and kAfterLastWayPoint both choose
    // 3.
    const int32_t chosen = index < last ? index + 1 : last;
    ToolSelections::Instance().Select(
        ToolSelectedWayPoint(wayPoints[static_cast<size_t>(chosen)].Get(), kNewTaskWayPointKind));
}

int32_t ToolNewTask::TaskCursor(int32_t taskType) {
    switch (taskType) {
    case kTaskProbe:
        return 8;
    case kTaskAttack:
        return 9;
    case kTaskSecure:
        return 10;
    case kTaskSecureBridge:
        return 11;
    case kTaskDestroy:
        return 12;
    case kTaskAssault:
        return 13;
    case kTaskBombard:
        return 14;
    case kTaskOnCallSupport:
        return 15;
    case kTaskFire:
        return 16;
    case kTaskHold:
        return 17;
    case kTaskDefend:
        return 18;
    case kTaskDelay:
        return 19;
    case kTaskWithdraw:
        return 20;
    case kTaskRest:
        return 21;
    case kTaskReorg:
        return 22;
    case kTaskConstructBridge:
        return 24;
    case kTaskDenyBridge:
        return 27;
    default:
        // Types without a case of their own, kTaskMove among them, share this cursor.
        return 7;
    }
}
