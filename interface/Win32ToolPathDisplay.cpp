/*
 * Draws the route first and the visited cells over it, so red wins where the two meet.
 */
#include "interface/Win32ToolPathDisplay.h"

#include "mapview/Win32GameAnimRefreshContext.h"
#include "platform/framework/CDC.h"

void Win32ToolPathDisplay::Draw(Win32GameAnimRefreshContext& context) const {
    context.DrawPathGreen(GetPoints());
    CDC* dc = context.GetDC();
    for (const KSPoint<int32_t>& cell : GetVisitedCells())
        dc->SetPixel(context.MapToScreen(cell), RGB(255, 0, 0));
}
