#pragma once

#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

// A force moving this minute along its task's route.
class ScenMoveEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenMoveEvent)

public:
    static constexpr int32_t kClassID = 130;

    ScenMoveEvent() = default;

    int32_t GetEventType() const override { return kTypeMove; }
    // The move rate's factor (Max 2.0, Normal 1.0) times the force's: marching tires men on foot,
    // horse or bicycle fully, and riders in vehicles half as much while out of the fight.
    CKepFloat GetExertion() const override;

protected:
    // The step along the route comes with the move event's rules.
    void Perform() override {}
};
