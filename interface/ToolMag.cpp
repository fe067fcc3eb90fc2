/*
 * Turns a click into one zoom step about the clicked map point.
 */
#include "interface/ToolMag.h"

#include "interface/ToolView.h"
#include "mapview/Win32MapView.h"

void ToolMag::ZoomBy(const ToolMouseEvent& event, int32_t step) {
    if (event.view == nullptr) {
        return;
    }
    const int32_t shift = event.view->GetZoomShift();
    const int32_t target = shift + step;
    if (target < Win32MapView::kNearestShift || target > Win32MapView::kWidestShift) {
        return;
    }
    // The event was made at the old zoom, so the old shift converts it: pixel 100 at shift 3 is
    // map coordinate 800.
    event.view->ZoomAt(target, {event.x << shift, event.y << shift});
}
