#pragma once

#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;

// A force taking up a new formation; unless it is reorganising, it loses some cohesion doing it.
// While pending it stands in the force's list of pending events.
class ScenChangeFormationEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenChangeFormationEvent)

public:
    static constexpr int32_t kClassID = 173;

    ScenChangeFormationEvent() = default;

    // The event part, then the force and the formation.
    void Serialize(CKepArchive& archive) override;
    // Leaves the force's pending events first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeChangeFormation; }
    // A force without a current task is not reorganising.
    void Execute() override;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_force.Get(); }
    // Moves the event to the force's pending events, out of those of the force it had.
    void SetForce(ScenRealForce* force);
    // The formation the force takes; only its low 8 bits are stored.
    int32_t GetFormation() const { return m_formation; }
    void SetFormation(int32_t value);

private:
    PendingEventForce m_force;
    int32_t m_formation = 0;
};
