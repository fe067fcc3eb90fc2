#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// A force turning to face a new direction.
class ScenChangeFacingEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenChangeFacingEvent)

public:
    static constexpr int32_t kClassID = 141;

    ScenChangeFacingEvent() = default;

    int32_t GetEventType() const override { return kTypeChangeFacing; }
    // The turn comes with the facing rules.
    void Execute() override {}
};
