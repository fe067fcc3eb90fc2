/*
 * Draws crossing icons on a map view's device context, turning the crossing's map position into
 * client pixels before handing it to the shared icon set.
 */
#include "mapview/Win32GameAnimCrossingPoints.h"

#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/Win32CrossingPointIcons.h"

Win32GameAnimCrossingPoints* Win32GameAnimCrossingPoints::Create(CKepDatabase& database) {
    return new Win32GameAnimCrossingPoints(database);
}

void Win32GameAnimCrossingPoints::DrawCrossingPoint(GameAnimRefreshContext& context,
                                                    const Crossing& crossing) {
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    // A refresh context of another kind offers no device context here, so nothing is drawn.
    if (win32 != nullptr) {
        Win32CrossingPointIcons::Instance().DrawIcon(win32->GetDC(), win32->MapToScreen(crossing.midPoint),
                                                     crossing.kind, crossing.prepared);
    }
}
