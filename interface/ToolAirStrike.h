#pragma once

#include "interface/ToolState.h"

#include <string>

// Requests an air strike at the clicked point. Without Shift one request is all: the arrow tool
// comes back; with Shift the player goes on naming targets. A request is said on the map: taken,
// with the minutes until the strike, or refused when no flight is at hand.
class ToolAirStrike : public ToolState {
public:
    int32_t GetToolId() const override { return kToolAirStrike; }
    void OnLeftClick(const ToolMouseEvent& event) override;
    int32_t GetCursor() const override { return CursorUnlessDragging(5); }

    // Whether the local side has a flight at hand for the player.
    static bool HasAirSupportToCall();
    static const std::string kNoFlightText;

private:
    // The minutes from a request to its strike, for the local side.
    static int32_t StrikeDelayMinutes();
};
