#include "interface/ToolAirStrike.h"

#include "interface/ToolModelLock.h"
#include "interface/ToolNotice.h"
#include "interface/ToolView.h"
#include "scenario/core/ScenSide.h"

#include <string>

const std::string ToolAirStrike::kNoFlightText =
    "No airstrike is at hand: each flight of the day waits 30 minutes for its target.";

bool ToolAirStrike::HasAirSupportToCall() {
    ToolModelLock model;
    GameDocument* game = ToolModelLock::GetGame();
    ScenSide* side = game ? game->GetLocalSide() : nullptr;
    return side != nullptr && !side->GetAvailableAirSupport().empty();
}

int32_t ToolAirStrike::StrikeDelayMinutes() {
    ToolModelLock model;
    GameDocument* game = ToolModelLock::GetGame();
    ScenSide* side = game ? game->GetLocalSide() : nullptr;
    return side ? side->GetStrikeDelay().GetMinutes() : 0;
}

// A flight may run out between the choice of the tool and the click: the request is then not sent,
// since the side would drop it without a word.
void ToolAirStrike::OnLeftClick(const ToolMouseEvent& event) {
    GameDocument* game = ToolModelLock::GetGame();
    if (game == nullptr) {
        return;
    }
    if (HasAirSupportToCall()) {
        const int32_t shift = event.view != nullptr ? event.view->GetZoomShift() : 0;
        game->RequestStrike({event.x << shift, event.y << shift});
        ToolNotice::Confirm("Airstrike requested: it strikes in " + std::to_string(StrikeDelayMinutes()) +
                                " minutes.",
                            ToolNotice::kStrikeType);
    } else {
        ToolNotice::Refuse(kNoFlightText);
    }
    // The switch retires this tool; it is deleted only once the click's dispatch is over.
    if (!event.shift) {
        ToolState::SetTool(kToolArrow);
    }
}
