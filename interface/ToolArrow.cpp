/*
 * Turns mouse and key events on the map into selecting, dragging and deleting, with ToolSelections
 * holding the shared selection and drag state. OnLeftDragBegin records m_pressPoint and decides
 * what the drag is: moving way points when one lies under the pointer, otherwise a rubber band
 * over forces; OnLeftDrag and OnLeftDragEnd follow that choice. Clicks try way points first and
 * forces only when none is hit. Events carry view coordinates, which MapPointOf turns into map
 * coordinates. Tasks are searched, moved and deleted under ToolModelLock, and notice of the
 * outcome goes out after the lock's scope ends.
 */
#include "interface/ToolArrow.h"

#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Selection kinds as ToolSelections takes them. kArrowEverything and kArrowAllWayPoints name
// groups and are passed only to Clear; the other two are kinds of single entries, used to make,
// find or test them.
constexpr int32_t kArrowEverything = 1;
constexpr int32_t kArrowOwnForce = 4;
constexpr int32_t kArrowAllWayPoints = 7;
constexpr int32_t kArrowGameWayPoint = 13;
// Dragged way points are brought onto ground a unit on foot can enter.
constexpr int32_t kArrowMovementTable = 1;

GameAnimGameTaskHandler* ArrowTaskHandler() {
    GameDocument* game = ToolModelLock::GetGame();
    return game != nullptr ? game->GetGameTaskHandler() : nullptr;
}

// The way points of the task inside the area, edges included, appended in the task's order.
void ArrowCollectWayPoints(const GameAnimTask& task, const KSRect<int32_t>& area,
                           ToolSelections::List& found) {
    const int32_t kind = ToolArrow::WayPointKindOf(task.GetDisplayKind());
    for (const GameAnimTask::WayPointPtr& wayPoint : task.GetWayPoints()) {
        if (ToolSelections::Contains(area, wayPoint->GetPosition()))
            found.emplace_back(new ToolSelectedWayPoint(wayPoint.Get(), kind));
    }
}

// An entry whose map object is gone counts as not selected.
bool ArrowIsSelected(const ToolSelectedHandle& entry) {
    return entry->GetObject() != nullptr && entry->GetObject()->IsSelected();
}

// Of the objects found on one spot: the one before the first that is selected, so that clicking
// again steps backwards through them; the last when none is selected or the first is.
const ToolSelectedHandle& ArrowNextInCycle(const ToolSelections::List& found) {
    // The list must not be empty. With A, B and C on one spot, clicks choose C, then B, then A,
    // then C again.
    const auto selected = std::find_if(found.begin(), found.end(), ArrowIsSelected);
    if (selected == found.end() || selected == found.begin())
        return found.back();
    return *(selected - 1);
}

const ScenRealForce* ArrowRealForceOf(const ToolSelectedObject& entry) {
    const auto* selected = dynamic_cast<const ToolSelectedForce*>(&entry);
    // Null for way points, for forces of another kind and for an entry whose force is gone, so
    // callers can simply skip it.
    if (selected == nullptr || selected->GetKind() != kArrowOwnForce || selected->GetForce() == nullptr)
        return nullptr;
    return dynamic_cast<const ScenRealForce*>(&selected->GetForce()->GetForce());
}

bool ArrowIsOwnForce(const ToolSelectedHandle& entry) {
    return entry->GetKind() == kArrowOwnForce;
}

// After a removal the task's drawing has its way points afresh.
void ArrowSelectWayPointOfTask(const GameTask& task, int32_t index) {
    const GameAnimTask* drawing = task.GetAnimation();
    // Does nothing when the task has no drawing or the index lies past its last way point.
    if (drawing == nullptr || index >= static_cast<int32_t>(drawing->GetWayPoints().size()))
        return;
    ToolSelections::Instance().Select(
        ToolSelectedWayPoint(drawing->GetWayPoints()[static_cast<size_t>(index)].Get(), kArrowGameWayPoint));
}

// Compares addresses only and never looks into the task, so it may be asked about a task that has
// already been deleted.
bool ArrowPlanHolds(const GamePlan& plan, const GameTask* task) {
    const auto& tasks = plan.GetTasks();
    return std::any_of(tasks.begin(), tasks.end(), [task](const auto& held) { return held.get() == task; });
}

} // namespace

// The kind depends on what sort of task the way point is drawn for. Only points of game tasks get
// the kind that OnKeyDown looks for when it deletes way points.
int32_t ToolArrow::WayPointKindOf(int32_t displayKind) {
    switch (displayKind) {
    case GameAnimTask::kGameTaskKind:
        return kArrowGameWayPoint;
    case GameAnimTask::kForceTaskKind:
        return 10;
    case GameAnimTask::kPlanTaskKind:
        return 11;
    default:
        return 9;
    }
}

KSPoint<int32_t> ToolArrow::MapPointOf(const ToolMouseEvent& event) {
    // At zoom shift 3 the view point (10, 20) is the map point (80, 160). Without a view the
    // coordinates pass unchanged.
    const int32_t shift = event.view != nullptr ? event.view->GetZoomShift() : 0;
    return {event.x << shift, event.y << shift};
}

ToolSelections::List ToolArrow::FindWayPointsAt(ToolView* view, const KSPoint<int32_t>& point) {
    ToolSelections::List found;
    if (view == nullptr)
        return found;
    // The reach is given in view units and scaled up to map units, so the area around a way point
    // is equally large on the screen whatever the zoom.
    const int32_t reach = kWayPointReach << view->GetZoomShift();
    const KSRect<int32_t> area(point.GetX() - reach, point.GetY() - reach, point.GetX() + reach,
                               point.GetY() + reach);
    ToolModelLock model;
    GameAnimGameTaskHandler* handler = ArrowTaskHandler();
    if (handler != nullptr && view->ShowsObjectives()) {
        for (const GameAnimTask::Ptr& task : handler->GetPlanTasks()) {
            if (task->IsShown() && !task->GetWayPoints().empty())
                ArrowCollectWayPoints(*task, area, found);
        }
    }
    // Way points of a force's tasks can be hit only while that own force is selected and the view
    // shows both units and tasks. Clearing the forces on a way point click would put these points
    // out of reach of the next click.
    if (view->ShowsTasks() && view->ShowsUnits()) {
        for (const ToolSelectedHandle& entry : ToolSelections::Instance().GetForces()) {
            const auto* selected = dynamic_cast<const ToolSelectedForce*>(entry.Get());
            if (selected == nullptr || selected->GetKind() != kArrowOwnForce ||
                selected->GetForce() == nullptr)
                continue;
            for (const GameAnimTask::Ptr& task : selected->GetForce()->GetTaskAnimations())
                ArrowCollectWayPoints(*task, area, found);
        }
    }
    const GameDocument* game = ToolModelLock::GetGame();
    const ScenHumanPlayer* player = game != nullptr ? game->GetLocalPlayer() : nullptr;
    const bool staffCommands =
        player != nullptr && player->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement;
    // Game tasks come last, so their points end up at the back of the list, the end that callers
    // prefer. Under total staff management they are left out and cannot be picked here.
    if (handler != nullptr && !staffCommands) {
        for (const GameAnimTask::Ptr& task : handler->GetGameTasks()) {
            if (task->IsShown())
                ArrowCollectWayPoints(*task, area, found);
        }
    }
    return found;
}

bool ToolArrow::HidePopupUnder(const ToolMouseEvent& event) {
    ToolView& view = *event.view;
    // Tested before the popup is hidden, since the answer concerns the popup as the player saw it.
    // The click handlers use it to keep a click on the popup from also selecting what lies
    // beneath. The event must have a view.
    const bool under = view.HitTestPopup({event.x, event.y});
    view.HidePopup();
    return under;
}

void ToolArrow::OnLeftDragBegin(const ToolMouseEvent& event) {
    event.view->HidePopup();
    m_pressPoint = MapPointOf(event);
    ToolSelections& selections = ToolSelections::Instance();
    ToolSelections::List found;
    // A press on an already selected way point keeps the selection, so that the whole group is
    // dragged together.
    if (selections.HitTestSelected(kArrowGameWayPoint, m_pressPoint, event.view->GetZoomShift(), found)) {
        selections.SetDraggingWayPoints(true);
        return;
    }
    found = FindWayPointsAt(event.view, m_pressPoint);
    // With no way point here the dragging flag stays off, and OnLeftDrag stretches a rubber band
    // from m_pressPoint instead.
    if (found.empty())
        return;
    selections.Clear(kArrowAllWayPoints);
    selections.Select(*found.back());
    selections.SetDraggingWayPoints(true);
}

void ToolArrow::OnLeftDrag(const ToolMouseEvent& event) {
    ToolSelections& selections = ToolSelections::Instance();
    const KSPoint<int32_t> point = MapPointOf(event);
    if (selections.IsDraggingWayPoints()) {
        // Measured from the press and not from the last event: a press at (100, 80) with the
        // pointer now at (132, 72) gives (32, -8). The way points themselves stay put until the
        // drag ends.
        const KSSize<int32_t> offset(point.GetX() - m_pressPoint.GetX(), point.GetY() - m_pressPoint.GetY());
        if (offset != selections.GetDragOffset()) {
            selections.SetDragOffset(offset);
            selections.Notify(ToolSelections::kDragOffsetChanged);
        }
        return;
    }
    // The corners are put in order whichever way the player drags: from (100, 80) to (40, 120) the
    // band is (40, 80, 100, 120).
    const KSRect<int32_t> band(
        std::min(m_pressPoint.GetX(), point.GetX()), std::min(m_pressPoint.GetY(), point.GetY()),
        std::max(m_pressPoint.GetX(), point.GetX()), std::max(m_pressPoint.GetY(), point.GetY()));
    if (!HasRubberBand())
        event.view->DrawRubberBand(band);
    else
        event.view->MoveRubberBand(band, m_rubberBand);
    // Stored only after MoveRubberBand, which needs the old band as well as the new one.
    m_rubberBand = band;
}

void ToolArrow::OnLeftDragEnd(const ToolMouseEvent& event) {
    ToolSelections& selections = ToolSelections::Instance();
    if (selections.IsDraggingWayPoints()) {
        // The move reads the offset from the selections, so it has to come before the reset below.
        // A drag that ends where it began changes no task.
        if (selections.GetDragOffset() != KSSize<int32_t>(0, 0))
            MoveDraggedWayPoints();
        selections.SetDraggingWayPoints(false);
        selections.SetDragOffset(KSSize<int32_t>(0, 0));
        return;
    }
    EndRubberBand(event);
}

// Each selected way point goes by the drag's offset, onto passable ground inside the map, and its
// task takes the new point; the player's orders are then drawn afresh.
void ToolArrow::MoveDraggedWayPoints() {
    ToolSelections& selections = ToolSelections::Instance();
    const KSSize<int32_t> offset = selections.GetDragOffset();
    {
        ToolModelLock model;
        GameDocument* game = ToolModelLock::GetGame();
        // Permission is checked at the drop, so a drag can be shown even when orders may not be
        // given, but then moves nothing.
        if (game != nullptr && game->CanGiveOrders())
            MoveWayPointsBy(selections.GetWayPoints(), offset);
    }
    // Told even when nothing moved, so that the views stop showing the points displaced.
    selections.Notify(ToolSelections::kDragFinished);
}

void ToolArrow::MoveWayPointsBy(ToolSelections::List wayPoints, const KSSize<int32_t>& offset) {
    // The list is a copy of the selection's, so the loop does not depend on that one staying
    // unchanged.
    for (const ToolSelectedHandle& entry : wayPoints) {
        const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(entry.Get());
        if (selected == nullptr || selected->GetWayPoint() == nullptr)
            continue;
        GameAnimWayPointData& data = selected->GetWayPoint()->GetData();
        // The offset is added to each point's own position, so a group keeps its shape except
        // where a point is shifted to reach passable ground. A point at (500, 300) with offset
        // (-40, 16) aims at (460, 316).
        KSPoint<int32_t> moved(data.position.GetX() + offset.GetCX(), data.position.GetY() + offset.GetCY());
        ScenRoute::MovePointToPassableCell(kArrowMovementTable, moved);
        data.MoveTo(moved);
        data.ApplyToTask();
    }
    if (GameAnimGameTaskHandler* handler = ArrowTaskHandler())
        handler->UpdateTasks();
}

void ToolArrow::EndRubberBand(const ToolMouseEvent& event) {
    if (!HasRubberBand())
        return;
    event.view->EraseRubberBand();
    ToolSelections& selections = ToolSelections::Instance();
    // With Shift or Control the band adds to the earlier selection; otherwise it replaces it.
    if (!event.shift && !event.control)
        selections.Clear(kArrowEverything);
    ToolSelections::List found;
    ToolSelections::FindForcesInRect(event.view, m_rubberBand, event.view->GetZoomShift(), found);
    // Own forces take precedence: a band around two of them and one other force selects just the
    // two. Other forces are taken only when the band holds no own force.
    const bool ownFound = std::any_of(found.begin(), found.end(), ArrowIsOwnForce);
    for (const ToolSelectedHandle& entry : found) {
        if (ownFound && !ArrowIsOwnForce(entry))
            continue;
        // Control toggles each force in the band, while Shift adds and leaves selected ones
        // selected.
        if (event.control && ArrowIsSelected(entry))
            selections.Deselect(*entry);
        else
            selections.Select(*entry);
    }
    // Reset last, because the search above still needs the band.
    m_rubberBand = KSRect<int32_t>(-1, -1, -1, -1);
}

void ToolArrow::OnLeftClick(const ToolMouseEvent& event) {
    if (!HidePopupUnder(event))
        SelectUnderPointer(event);
}

void ToolArrow::OnLeftDoubleClick(const ToolMouseEvent& event) {
    if (HidePopupUnder(event))
        return;
    SelectUnderPointer(event);
    ShowDataOfSoleSelection(event);
}

// The double click is the player's one way to the force and task data windows from the map.
void ToolArrow::ShowDataOfSoleSelection(const ToolMouseEvent& event) {
    const ToolSelections& selections = ToolSelections::Instance();
    const ToolSelections::List& forces = selections.GetForces();
    const ToolSelections::List& wayPoints = selections.GetWayPoints();
    // Exactly one entry in total, so if the force list is empty the way point list has a front to
    // show.
    if (event.view == nullptr || forces.size() + wayPoints.size() != 1)
        return;
    event.view->ShowData(forces.empty() ? *wayPoints.front() : *forces.front());
}

void ToolArrow::SelectUnderPointer(const ToolMouseEvent& event) {
    const KSPoint<int32_t> point = MapPointOf(event);
    if (!SelectWayPointUnder(event, point))
        SelectForceUnder(event, point);
}

bool ToolArrow::SelectWayPointUnder(const ToolMouseEvent& event, const KSPoint<int32_t>& point) {
    const ToolSelections::List found = FindWayPointsAt(event.view, point);
    if (found.empty())
        return false;
    ToolSelections& selections = ToolSelections::Instance();
    // With a modifier there is no stepping through the pile: the last point found is used. Shift
    // on a selected point changes nothing, yet the click still counts as handled and does not fall
    // through to the forces.
    if (event.shift || event.control) {
        if (!ArrowIsSelected(found.back()))
            selections.Select(*found.back());
        else if (event.control)
            selections.Deselect(*found.back());
        return true;
    }
    // Chosen before the clearing, because the choice depends on which point is selected now.
    const ToolSelectedHandle chosen = ArrowNextInCycle(found);
    selections.Clear(kArrowAllWayPoints);
    selections.Select(*chosen);
    return true;
}

void ToolArrow::SelectForceUnder(const ToolMouseEvent& event, const KSPoint<int32_t>& point) {
    ToolSelections& selections = ToolSelections::Instance();
    ToolSelections::List found;
    // A click on empty ground drops the whole selection, way points included.
    if (!ToolSelections::FindForcesAt(event.view, point, event.view->GetZoomShift(), found)) {
        selections.Clear(kArrowEverything);
        return;
    }
    // Control toggles the last force found and leaves the rest of the selection alone.
    if (event.control) {
        if (ArrowIsSelected(found.back()))
            selections.Deselect(*found.back());
        else
            selections.Select(*found.back());
        return;
    }
    selections.Clear(kArrowAllWayPoints);
    // This too must precede the Clear of everything: with the selected marks gone, each click
    // would choose the last force again and the others beneath it could not be reached.
    const ToolSelectedHandle chosen = ArrowNextInCycle(found);
    selections.Clear(kArrowEverything);
    selections.Select(*chosen);
}

bool ToolArrow::OnKeyDown(const ToolKeyEvent& event) {
    if (event.key != ToolKey::kBackspace && event.key != ToolKey::kDelete)
        return ToolState::OnKeyDown(event);
    const ToolSelections& selections = ToolSelections::Instance();
    const bool ownForces = selections.HasSelection(kArrowOwnForce);
    const bool wayPoints = selections.HasSelection(kArrowGameWayPoint);
    // Backspace and Delete count as handled even when there is nothing to delete or orders may not
    // be given.
    if (!ownForces && !wayPoints)
        return true;
    {
        ToolModelLock model;
        GameDocument* game = ToolModelLock::GetGame();
        if (game == nullptr || !game->CanGiveOrders())
            return true;
        // Selected way points win over selected forces, so with both selected only the points are
        // deleted and the forces keep their tasks. Shift matters only for forces, where it extends
        // the deletion to the whole force tree.
        if (wayPoints)
            DeleteSelectedWayPoints(*game);
        else
            DeleteTasksOfSelectedForces(*game, event.shift);
    }
    ToolModelLock::GetGame()->NotifyOrdersChanged();
    return true;
}

void ToolArrow::DeleteTasksOfSelectedForces(GameDocument& game, bool withSubUnits) {
    GamePlan& plan = game.GetGamePlan();
    // A copy, so that the loop holds even if deleting a task changes the selection.
    const ToolSelections::List forces = ToolSelections::Instance().GetForces();
    for (const ToolSelectedHandle& entry : forces) {
        const ScenRealForce* force = ArrowRealForceOf(*entry);
        if (force == nullptr)
            continue;
        if (withSubUnits)
            plan.DeleteTasksOfForceTree(force);
        else
            plan.DeleteTaskOfForce(force);
    }
}

// The points are taken by task and removed from the highest index down, so that no removal moves a
// point still to be removed; a task that went with an earlier removal is skipped.
void ToolArrow::DeleteSelectedWayPoints(GameDocument& game) {
    ToolSelections& selections = ToolSelections::Instance();
    std::map<int32_t, std::pair<GameTask*, std::vector<int32_t>>> byTask;
    for (const ToolSelectedHandle& entry : selections.GetWayPoints()) {
        const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(entry.Get());
        GameAnimWayPoint* wayPoint = selected != nullptr ? selected->GetWayPoint() : nullptr;
        GameTask* task = wayPoint != nullptr ? wayPoint->GetAnimTask()->GetGameTask() : nullptr;
        if (task == nullptr)
            continue;
        auto& [owner, indices] = byTask[task->GetTaskId()];
        owner = task;
        indices.push_back(wayPoint->GetData().index);
    }
    // Counted before Clear empties the list. Only after deleting a lone point is a neighbour
    // selected, so that repeated presses of Delete can eat a route point by point.
    const bool single = selections.GetWayPoints().size() == 1;
    selections.Clear(kArrowAllWayPoints);
    GamePlan& plan = game.GetGamePlan();
    for (auto& [id, entry] : byTask) {
        auto& [task, indices] = entry;
        // Sorting through reverse iterators gives descending order, which also puts equal indices
        // side by side for unique: 1, 3, 3 becomes 3, 3, 1 and then 3, 1.
        std::sort(indices.rbegin(), indices.rend());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (const int32_t index : indices) {
            // The plan is asked first, since the task may be gone and its way point count must not
            // be read then.
            if (!ArrowPlanHolds(plan, task) || index >= task->GetWayPointCount())
                break;
            // Taken before the removal, because removing the only way point can take the task with
            // it, and the task is used again below.
            const bool hadMore = task->GetWayPointCount() > 1;
            plan.RemoveWayPointOrTask(task, index, true);
            // Selects the point before the removed one: after index 2 it is 1. After index 0 it is
            // 0 again, now the former second point.
            if (single && hadMore)
                ArrowSelectWayPointOfTask(*task, std::max(index - 1, 0));
        }
    }
}
