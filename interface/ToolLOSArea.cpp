/*
 * Computes the cells seen from a single click and gives them to the clicked view.
 */
#include "interface/ToolLOSArea.h"

#include "interface/ToolModelLock.h"
#include "interface/ToolSightQuery.h"
#include "interface/ToolView.h"

#include <vector>

ToolLOSArea::~ToolLOSArea() {
    ToolView::ForEachClearSightArea();
}

void ToolLOSArea::OnLeftSingleClick(const ToolMouseEvent& event) {
    const KSPoint<int32_t> point = ClampedMapPoint(event);
    std::vector<ToolView::SightRecord> records;
    {
        // The block ends the lock before the view is touched, so game steps wait for the
        // computation alone.
        ToolModelLock model;
        records = ToolSightQuery(point).Area(kRadius);
    }
    if (event.view)
        event.view->SetSightArea(records);
}

void ToolLOSArea::OnLeftDoubleClick(const ToolMouseEvent&) {
    ToolState::RestorePaletteTool();
}
