#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// A minute of work at a crossing point: preparing it for demolition, blowing it, securing it.
class ScenCrossingEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenCrossingEvent)

public:
    static constexpr int32_t kClassID = 160;

    ScenCrossingEvent() = default;

    int32_t GetEventType() const override { return kTypeCrossing; }
    // The work at the crossing comes with crossings.
    void Execute() override {}
};
