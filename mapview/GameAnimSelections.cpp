/*
 * Draws the selection from the current state of ToolSelections at each Refresh and keeps no list
 * of its own. Refresh collects the icons once, then goes from bottom to top: objectives, units,
 * the units' tasks, and last the selected way points. The view's options and the active tool
 * decide which of these run. During a drag, scoped draw offsets move what is drawn; the
 * notification at its end resets the unit icons.
 */
#include "mapview/GameAnimSelections.h"

#include "foundation/KSMapViewOptions.h"
#include "game/ScenarioDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimRefreshContext.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/forces/ScenForceStatus.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int32_t kOwnForceKind = 4;
constexpr int32_t kWayPointKind = 7;
constexpr int32_t kObjectiveMarkerKind = 11;
// The selected way-point icon is drawn from its top-left corner.
constexpr int kWayPointMarkerX = -7;
constexpr int kWayPointMarkerY = -8;
constexpr int kWideLine = 3;
constexpr int kNarrowLine = 1;
constexpr int kThreatOutline = 5;
// A chain of sub-units is never longer than the command tree is deep, many times over.
constexpr int kSubordinateWalkLimit = 1000;

bool SelectionsInGame() {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document != nullptr && document->IsGame();
}

bool IsIconOnMap(const GameAnimForce* icon) {
    return icon != nullptr && icon->GetData().mapStatus == kMapStatusOnMap;
}

// The drag offset in pixels while selected units are dragged; none otherwise.
std::optional<GameAnimSetDrawOffset> SelectionDragOffset(GameAnimRefreshContext& context) {
    const ToolSelections& selections = ToolSelections::Instance();
    // The caller has to keep the returned value in a variable: the offset ends with it, and a
    // discarded one would shift nothing.
    if (!selections.IsDraggingForces())
        return std::nullopt;
    const int shift = context.GetOptions()->GetZoomShift();
    const KSSize<int32_t>& drag = selections.GetDragOffset();
    // Each step of the zoom shift halves the drag, so 40 at shift 2 moves the drawing by 10
    // pixels. The offset is made in place because it cannot be copied.
    return std::make_optional<GameAnimSetDrawOffset>(context, drag.GetCX() >> shift, drag.GetCY() >> shift);
}

} // namespace

const GameAnimSelections::LineColours GameAnimSelections::kSubordinateLine{KSColor(32, 96, 32),
                                                                           KSColor(64, 192, 64)};
const GameAnimSelections::LineColours GameAnimSelections::kSuperiorLine{KSColor(32, 32, 128),
                                                                        KSColor(64, 64, 255)};
const GameAnimSelections::LineColours GameAnimSelections::kAttachedLine{KSColor(86, 86, 112),
                                                                        KSColor(112, 112, 148)};

GameAnimSelections::GameAnimSelections() {
    ToolSelections::Instance().Attach(this);
}

KSColor GameAnimSelections::ThreatColour(CKepFloat intensity) {
    // Clamped first, so that 1.7 gives the same full red as 1.0 and a negative value gives black.
    const double weight = std::clamp(intensity.ToDouble(), 0.0, 1.0);
    return KSColor(KSColor(0, 0, 0), KSColor(255, 0, 0), weight);
}

std::vector<GameAnimForce*> GameAnimSelections::SelectedIcons() {
    std::vector<GameAnimForce*> icons;
    for (const ToolSelectedHandle& entry : ToolSelections::Instance().GetForces()) {
        const auto* selected = dynamic_cast<const ToolSelectedForce*>(entry.Get());
        GameAnimForce* icon = selected != nullptr ? selected->GetForce() : nullptr;
        // A selected entry can still name an icon that is already marked dead; it is left out here
        // for drawing and resetting alike.
        if (icon == nullptr || icon->IsDead())
            continue;
        const int32_t status = icon->GetData().mapStatus;
        if (status == kMapStatusOnMap || status == kMapStatusReinforcement)
            icons.push_back(icon);
    }
    return icons;
}

void GameAnimSelections::Refresh(GameAnimRefreshContext& context) {
    const KSMapViewOptions* options = context.GetOptions();
    if (options == nullptr)
        return;
    // With the line-of-sight tool active, neither tasks nor way points are drawn; objectives and
    // units still follow their options.
    const bool lineOfSight = ToolState::GetActiveToolId() == kToolUnitToUnitLOS;
    if (options->ShowsObjectives())
        DrawObjectives(context);
    const std::vector<GameAnimForce*> icons = SelectedIcons();
    if (options->ShowsUnits())
        DrawUnits(context, icons);
    if (options->ShowsTasks() && !lineOfSight) {
        // Two passes, so that no icon's task items cover another icon's game tasks.
        for (GameAnimForce* icon : icons)
            icon->DrawTaskItems(context);
        for (GameAnimForce* icon : icons)
            icon->DrawGameTasks(context);
    }
    const ToolSelections& selections = ToolSelections::Instance();
    // Selected objective markers tie the way points to the objectives option; without them the
    // tasks option counts. With a marker selected, objectives hidden and tasks shown, no way point
    // is drawn here.
    const bool objectiveMarkers = selections.HasSelection(kObjectiveMarkerKind);
    if (!lineOfSight &&
        ((options->ShowsObjectives() && objectiveMarkers) ||
         (options->ShowsTasks() && selections.HasSelection(kWayPointKind) && !objectiveMarkers)))
        DrawSelectedWayPoints(context);
}

void GameAnimSelections::DrawObjectives(GameAnimRefreshContext& context) {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GameAnimGameTaskHandler* tasks = document != nullptr ? document->GetGameTaskHandler() : nullptr;
    if (tasks == nullptr)
        return;
    // Refresh leaves a task's selected way points out; DrawSelectedWayPoints draws those later, on
    // top.
    for (const GameAnimTask::Ptr& task : tasks->GetPlanTasks()) {
        if (task.Get() != nullptr && !task->IsDead())
            task->Refresh(context);
    }
}

void GameAnimSelections::DrawSelectedWayPoints(GameAnimRefreshContext& context) {
    // Everything goes down in layers across all way points: routes, area circles, icons, drag
    // markers. One loop for each layer keeps a later way point's route from covering an earlier
    // one's icon.
    std::vector<GameAnimWayPoint*> wayPoints;
    for (const ToolSelectedHandle& entry : ToolSelections::Instance().GetWayPoints()) {
        const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(entry.Get());
        if (selected != nullptr && selected->GetWayPoint() != nullptr)
            wayPoints.push_back(selected->GetWayPoint());
    }
    // A way point past the first highlights the route that leads to it; the first, or one without
    // a route, its task's route to the first point.
    std::vector<GameAnimTask*> wholeTasks;
    // With points 0 and 2 of one task selected, point 2 lights up its own segments and point 0
    // puts the task on the list. The search keeps a task from being listed twice.
    for (GameAnimWayPoint* wayPoint : wayPoints) {
        const GameAnimWayPointData& data = wayPoint->GetData();
        if (data.index > 0 && !data.segments.empty()) {
            HighlightSegments(context, data);
        } else if (std::find(wholeTasks.begin(), wholeTasks.end(), wayPoint->GetAnimTask()) ==
                   wholeTasks.end()) {
            wholeTasks.push_back(wayPoint->GetAnimTask());
        }
    }
    for (GameAnimTask* task : wholeTasks) {
        if (!task->GetWayPoints().empty() && task->GetWayPoints().front().Get() != nullptr)
            HighlightSegments(context, task->GetWayPoints().front()->GetData());
    }
    for (GameAnimWayPoint* wayPoint : wayPoints)
        context.DrawWayPointArea(wayPoint->GetData());
    // This offset lasts to the end of the method, so the drag offset below adds to it: a drag of
    // 10 pixels puts the marker at -7 + 10 = 3.
    GameAnimSetDrawOffset markerOffset(context, kWayPointMarkerX, kWayPointMarkerY);
    for (GameAnimWayPoint* wayPoint : wayPoints)
        context.DrawSelectedWayPoint(wayPoint->GetData());
    const ToolSelections& selections = ToolSelections::Instance();
    if (!selections.IsDraggingWayPoints())
        return;
    const int shift = context.GetOptions()->GetZoomShift();
    GameAnimSetDrawOffset dragOffset(context, selections.GetDragOffset().GetCX() >> shift,
                                     selections.GetDragOffset().GetCY() >> shift);
    for (GameAnimWayPoint* wayPoint : wayPoints)
        context.DrawWayPointMarker(wayPoint->GetData());
}

void GameAnimSelections::HighlightSegments(GameAnimRefreshContext& context,
                                           const GameAnimWayPointData& wayPoint) {
    const int32_t kind = wayPoint.GetDisplayKind();
    for (const std::vector<KSPoint<int32_t>>& segment : wayPoint.segments) {
        if (segment.size() < 2)
            continue;
        // Other display kinds have no highlight and draw nothing.
        if (kind == GameAnimTask::kGameTaskKind)
            context.DrawRouteYellow(segment);
        else if (kind == GameAnimTask::kForceTaskKind)
            context.DrawRouteOchre(segment);
    }
}

void GameAnimSelections::DrawUnits(GameAnimRefreshContext& context,
                                   const std::vector<GameAnimForce*>& icons) {
    const KSMapViewOptions& options = *context.GetOptions();
    const int32_t tool = ToolState::GetActiveToolId();
    // Held to the end of the method, so the lines and the other units drawn with the selected one
    // move with the drag too.
    const std::optional<GameAnimSetDrawOffset> drag = SelectionDragOffset(context);
    // The single-unit views need exactly one icon; with two selected, or outside a game, the plain
    // symbols below are drawn. The line-of-sight tool wins over the lines of command, and both
    // views draw the footprint whatever the footprint flag says.
    if (SelectionsInGame() && (options.ShowsLinesOfCommand() || tool == kToolUnitToUnitLOS) &&
        icons.size() == 1 && ToolSelections::Instance().HasSelection(kOwnForceKind)) {
        if (tool == kToolUnitToUnitLOS)
            DrawThreats(context, *icons.front());
        else
            DrawLinesOfCommand(context, *icons.front());
        return;
    }
    for (GameAnimForce* icon : icons)
        icon->DrawSymbol(context);
    if (options.GetFootprintFlag()) {
        for (GameAnimForce* icon : icons)
            icon->DrawFootprint(context);
    }
}

void GameAnimSelections::DrawThreats(GameAnimRefreshContext& context, GameAnimForce& icon) {
    icon.DrawSymbol(context);
    icon.DrawFootprint(context);
    for (const auto& [enemy, intensity] : icon.GetData().threats) {
        if (!IsIconOnMap(enemy))
            continue;
        // The black line of width 5 must go first: the coloured one of width 3 then leaves a black
        // edge of 1 on either side.
        context.DrawLine(enemy->GetDrawPosition(), icon.GetDrawPosition(), KSColor(0, 0, 0), kThreatOutline);
        context.DrawLine(enemy->GetDrawPosition(), icon.GetDrawPosition(), ThreatColour(intensity),
                         kWideLine);
    }
}

void GameAnimSelections::DrawLinesOfCommand(GameAnimRefreshContext& context, GameAnimForce& icon) {
    const GameAnimForceData& data = icon.GetData();
    // Follows the next links from the first subordinate. The step limit ends the walk even if the
    // links run in a circle.
    const auto forEachSubordinate = [&data](auto action) {
        int steps = 0;
        for (GameAnimForce* sub = data.firstSubordinate; sub != nullptr && steps < kSubordinateWalkLimit;
             sub = sub->GetData().next, ++steps)
            action(*sub);
    };
    forEachSubordinate([&context](GameAnimForce& sub) {
        if (IsIconOnMap(&sub))
            sub.DrawSymbol(context);
    });
    // Comes after the subordinates' symbols and before the selected unit's, so the lines lie over
    // the former and under the latter.
    forEachSubordinate([&](GameAnimForce& sub) { DrawCommandLine(context, sub, icon, kSubordinateLine); });
    // The superior wins over the unit this one is attached to, and the line colours below follow
    // the same choice.
    GameAnimForce* above = data.superior != nullptr ? data.superior : data.attachedTo;
    if (above != nullptr)
        above->DrawSymbol(context);
    icon.DrawSymbol(context);
    icon.DrawFootprint(context);
    if (above != nullptr)
        DrawCommandLine(context, *above, icon, data.superior != nullptr ? kSuperiorLine : kAttachedLine);
}

void GameAnimSelections::DrawCommandLine(GameAnimRefreshContext& context, const GameAnimForce& from,
                                         const GameAnimForce& to, const LineColours& colours) {
    context.DrawLine(from.GetDrawPosition(), to.GetDrawPosition(), colours.wide, kWideLine);
    context.DrawLine(from.GetDrawPosition(), to.GetDrawPosition(), colours.narrow, kNarrowLine);
}

void GameAnimSelections::ReceiveNotification(int32_t code, void*) {
    // The drag must still count as running when the code arrives; were it cleared before, the
    // icons would not be reset.
    if (code != ToolSelections::kDragFinished || !ToolSelections::Instance().IsDraggingForces())
        return;
    for (GameAnimForce* icon : SelectedIcons())
        icon->Reset();
}
