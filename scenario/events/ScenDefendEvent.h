#pragma once

#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

// A force standing its ground this minute under its task: it rests while it defends.
class ScenDefendEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenDefendEvent)

public:
    static constexpr int32_t kClassID = 167;
    // -0.67: the force recovers from fatigue.
    static constexpr CKepFloat kExertion = CKepFloat::FromRaw(-2744);

    ScenDefendEvent() = default;

    int32_t GetEventType() const override { return kTypeDefend; }
    CKepFloat GetExertion() const override { return kExertion; }

protected:
    // Digging in and the defence's own work come with the defend event's rules.
    void Perform() override {}
};
