#pragma once

#include "foundation/KSDuration.h"
#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

class ScenRealForce;

// A force standing its ground this minute under its task: it improves its posture step by step
// towards dug-in positions, leaves lasting works in its map cell and recovers cohesion, resting
// while it defends.
class ScenDefendEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenDefendEvent)

public:
    static constexpr int32_t kClassID = 167;
    // -0.67: the force recovers from fatigue.
    static constexpr CKepFloat kExertion = CKepFloat::FromRaw(-2744);

    ScenDefendEvent() = default;

    int32_t GetEventType() const override { return kTypeDefend; }
    CKepFloat GetExertion() const override { return kExertion; }

    // The time the force needs to go from a posture of Taking Cover to Dug In one step up: the
    // step's base time by its training, its fatigue, the ground for guns, and a quarter of it
    // where the cell already holds works of that level.
    static KSDuration GetDigInTime(const ScenRealForce& force, int32_t posture);
    // The cohesion a minute of standing gives back, by task, weather, recent attack, commander,
    // effectiveness and training.
    void RecoverCohesion(ScenRealForce& force) const;
    // Cohesion comes back at half pace in clear daylight.
    static CKepFloat GetDaylightFactor(const ScenRealForce& force);

protected:
    void Perform() override;

private:
    static void ImprovePosture(ScenRealForce& force);
};
