/*
 * Each pointer move of a drag computes the line of sight afresh from the pressed point and hands
 * it to the view; the end of the drag clears it.
 */
#include "interface/ToolLOS.h"

#include "interface/ToolModelLock.h"
#include "interface/ToolSightQuery.h"
#include "interface/ToolView.h"

#include <vector>

void ToolLOS::OnLeftDragBegin(const ToolMouseEvent& event) {
    m_origin = ClampedMapPoint(event);
}

void ToolLOS::OnLeftDrag(const ToolMouseEvent& event) {
    const KSPoint<int32_t> target = ClampedMapPoint(event);
    std::vector<ToolView::SightRecord> records;
    {
        // The lock covers only the query; the view gets the records after it is released.
        ToolModelLock model;
        records = ToolSightQuery(m_origin).Line(target, kMostCells);
    }
    if (event.view)
        event.view->SetSightLines(records);
}

void ToolLOS::OnLeftDragEnd(const ToolMouseEvent& event) {
    if (event.view)
        event.view->ClearSightLines();
}

void ToolLOS::OnLeftDoubleClick(const ToolMouseEvent&) {
    ToolState::SetTool(kToolArrow);
}
