#pragma once

#include "foundation/KSGeometry.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"

class GameAnimTask;
class GameDocument;

// The default map tool: selects forces and way points by clicking or with a rubber band, steps
// through objects lying on one another by clicking again, drags selected way points to change the
// player's orders, and deletes way points or whole orders with Delete and Backspace. A double click
// opens the data window of what it selected.
class ToolArrow : public ToolState {
public:
    // Half the side of the square searched for way points, in view pixels.
    static constexpr int32_t kWayPointReach = 8;

    int32_t GetToolId() const override { return kToolArrow; }
    void OnLeftDragBegin(const ToolMouseEvent& event) override;
    void OnLeftDrag(const ToolMouseEvent& event) override;
    void OnLeftDragEnd(const ToolMouseEvent& event) override;
    void OnLeftClick(const ToolMouseEvent& event) override;
    void OnLeftDoubleClick(const ToolMouseEvent& event) override;
    bool OnKeyDown(const ToolKeyEvent& event) override;

    // All -1 while no band is drawn.
    const KSRect<int32_t>& GetRubberBand() const { return m_rubberBand; }
    bool HasRubberBand() const {
        return m_rubberBand.GetTopLeft() != KSPoint<int32_t>(-1, -1) ||
               m_rubberBand.GetBottomRight() != KSPoint<int32_t>(-1, -1);
    }

    // The way points near the map point that the view shows and the player may pick: the objective
    // tasks, the selected own forces' tasks, then the player's orders, each as the kind its task's
    // display kind gives.
    static ToolSelections::List FindWayPointsAt(ToolView* view, const KSPoint<int32_t>& point);
    // The selection kind of a way point of a task of the display kind.
    static int32_t WayPointKindOf(int32_t displayKind);

private:
    static KSPoint<int32_t> MapPointOf(const ToolMouseEvent& event);
    // Hides the popup; whether it lay under the pointer.
    static bool HidePopupUnder(const ToolMouseEvent& event);
    void SelectUnderPointer(const ToolMouseEvent& event);
    // Opens the data window of the one force or way point selected; nothing for none or several.
    static void ShowDataOfSoleSelection(const ToolMouseEvent& event);
    static bool SelectWayPointUnder(const ToolMouseEvent& event, const KSPoint<int32_t>& point);
    static void SelectForceUnder(const ToolMouseEvent& event, const KSPoint<int32_t>& point);
    static void MoveDraggedWayPoints();
    // A copy of the list: applying a point to its task may change the selection.
    static void MoveWayPointsBy(ToolSelections::List wayPoints, const KSSize<int32_t>& offset);
    void EndRubberBand(const ToolMouseEvent& event);
    static void DeleteTasksOfSelectedForces(GameDocument& game, bool withSubUnits);
    static void DeleteSelectedWayPoints(GameDocument& game);

    KSPoint<int32_t> m_pressPoint;
    KSRect<int32_t> m_rubberBand{-1, -1, -1, -1};
};
