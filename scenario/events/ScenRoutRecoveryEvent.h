#pragma once

#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;

// A force that routed or retreated rallying once its recovery time is over: it is back to normal,
// a defender driven off its ground makes its way back, and its next reassessment is brought to the
// moment it can act again. While pending it stands in the force's list of pending events.
class ScenRoutRecoveryEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenRoutRecoveryEvent)

public:
    static constexpr int32_t kClassID = 107;
    // How far along its route a rallied force may still fall back.
    static constexpr int32_t kFallBackRouteIndex = 20;

    ScenRoutRecoveryEvent() = default;

    // The event part, then the force.
    void Serialize(CKepArchive& archive) override;
    // Leaves the force's pending events first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeRoutRecovery; }
    void Execute() override;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_force.Get(); }
    ScenRealForce* GetActingForce() const override { return GetForce(); }
    // Moves the event to the force's pending events, out of those of the force it had.
    void SetForce(ScenRealForce* force);

private:
    PendingEventForce m_force;
};
