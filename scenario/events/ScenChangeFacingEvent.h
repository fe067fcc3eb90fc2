#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;

// A force turning to face a new direction; a deployed force loses some cohesion doing it. While
// pending it stands in the force's list of pending events.
class ScenChangeFacingEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenChangeFacingEvent)

public:
    static constexpr int32_t kClassID = 141;

    ScenChangeFacingEvent() = default;

    // The event part, then the force and the facing.
    void Serialize(CKepArchive& archive) override;
    // Leaves the force's pending events first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeChangeFacing; }
    void Execute() override;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_force.Get(); }
    ScenRealForce* GetActingForce() const override { return GetForce(); }
    // Moves the event to the force's pending events, out of those of the force it had.
    void SetForce(ScenRealForce* force);
    // The facing the force takes.
    CKepFloat GetFacing() const { return m_facing; }
    void SetFacing(CKepFloat value);

    // What turning or re-forming costs a force: a tenth of its cohesion.
    static void ShakeCohesion(ScenRealForce& force);

private:
    PendingEventForce m_force;
    CKepFloat m_facing;
};
