#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// A force taking up a new formation.
class ScenChangeFormationEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenChangeFormationEvent)

public:
    static constexpr int32_t kClassID = 173;

    ScenChangeFormationEvent() = default;

    int32_t GetEventType() const override { return kTypeChangeFormation; }
    // The change comes with the formation rules.
    void Execute() override {}
};
