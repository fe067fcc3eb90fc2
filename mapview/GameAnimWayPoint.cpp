/*
 * Ties one way point to its task and draws its route and marker through the refresh context. Each
 * constructor takes the task's drawing values first and then fills the data from its source.
 * Drawing depends on the task being editable and on the selection, both asked anew at each call.
 */
#include "mapview/GameAnimWayPoint.h"

#include "mapview/GameAnimRefreshContext.h"
#include "mapview/GameAnimTask.h"

namespace {
// The marker's icon is drawn from its top-left corner.
constexpr int kMarkerOffsetX = -7;
constexpr int kMarkerOffsetY = -8;
} // namespace

GameAnimWayPoint::GameAnimWayPoint(GameAnimTask* task, ScenTask* source, int32_t index, bool drawRoute,
                                   ScenRealForce* from)
    : m_task(task), m_data(this) {
    TakeTaskDrawingValues();
    // Filling reaches the task through this way point, so m_task must already be set.
    m_data.FillFromScenTask(*source, index, drawRoute, from);
}

GameAnimWayPoint::GameAnimWayPoint(GameAnimTask* task, GameTask* source, int32_t index)
    : m_task(task), m_data(this) {
    TakeTaskDrawingValues();
    m_data.FillFromGameTask(*source, index);
}

void GameAnimWayPoint::TakeTaskDrawingValues() {
    m_data.displayKind = m_task->GetDisplayKind();
    // The address of the task's pointer is kept, so the task may fill or empty its record later.
    m_data.objective = &m_task->GetData().objective;
}

int32_t GameAnimWayPoint::GetDisplayKind() const {
    return m_task->GetDisplayKind();
}

void GameAnimWayPoint::DrawRoute(GameAnimRefreshContext& context) {
    if (!m_task->CanEdit() || IsSelected() || m_data.segments.empty() || m_data.segments.front().size() < 2)
        return;
    for (const auto& segment : m_data.segments) {
        // A task of the plan kind matches neither branch, so its routes are not drawn.
        if (GetDisplayKind() == GameAnimTask::kGameTaskKind)
            context.DrawRouteWhite(segment);
        else if (GetDisplayKind() == GameAnimTask::kForceTaskKind)
            context.DrawRouteGrey(segment);
    }
}

void GameAnimWayPoint::DrawMarker(GameAnimRefreshContext& context) {
    if (!m_task->CanEdit())
        return;
    GameAnimSetDrawOffset offset(context, kMarkerOffsetX, kMarkerOffsetY);
    if (IsSelected())
        context.DrawSelectedWayPoint(m_data);
    else
        context.DrawWayPoint(m_data);
}
