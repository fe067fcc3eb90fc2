#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// An air strike on a target point.
class ScenStrikeEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenStrikeEvent)

public:
    static constexpr int32_t kClassID = 158;

    ScenStrikeEvent() = default;

    int32_t GetEventType() const override { return kTypeStrike; }
    // The strike's passes come with air strikes.
    void Execute() override {}
};
