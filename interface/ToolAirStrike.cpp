#include "interface/ToolAirStrike.h"

#include "interface/ToolModelLock.h"
#include "interface/ToolView.h"

void ToolAirStrike::OnLeftClick(const ToolMouseEvent& event) {
    GameDocument* game = ToolModelLock::GetGame();
    if (game == nullptr) {
        return;
    }
    const int32_t shift = event.view != nullptr ? event.view->GetZoomShift() : 0;
    game->RequestStrike({event.x << shift, event.y << shift});
    // The switch retires this tool; it is deleted only once the click's dispatch is over.
    if (!event.shift) {
        ToolState::SetTool(kToolArrow);
    }
}
