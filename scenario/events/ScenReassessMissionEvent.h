#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenMissionPlan;
class ScenRealForce;

// The plan scheduler's reminder to look at a mission again once the force that failed it may have
// recovered: it keeps the morale and the force ratio of the moment it was put aside, so that the
// scheduler can tell whether things got better. While pending it stands in the force's list of
// pending events.
class ScenReassessMissionEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReassessMissionEvent)

public:
    static constexpr int32_t kClassID = 143;
    // A morale failure: the reason the scheduler puts a mission aside for.
    static constexpr int32_t kReasonMoraleFailure = 11;

    ScenReassessMissionEvent() = default;

    // The event part, the force, the plan, the morale, the force ratio and the reason.
    void Serialize(CKepArchive& archive) override;
    // Leaves the force's pending events first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeReassessMission; }
    // The force's scheduler weighs the event; without a force nothing happens.
    void Execute() override;
    // Queues a copy of this event for the same force and plan at the time; this event stays.
    void ScheduleNext(const KSDateTime& time) const;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_force.Get(); }
    // Moves the event to the force's pending events, out of those of the force it had.
    void SetForce(ScenRealForce* force);
    // The plan to look at again; null when unset or not loadable.
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);
    CKepFloat GetMorale() const { return m_morale; }
    void SetMorale(CKepFloat morale);
    CKepFloat GetForceRatio() const { return m_forceRatio; }
    void SetForceRatio(CKepFloat ratio);
    // Only the low 8 bits are stored.
    int32_t GetReason() const { return m_reason; }
    void SetReason(int32_t reason);

private:
    PendingEventForce m_force;
    CKepIDPtr<ScenMissionPlan> m_missionPlan;
    CKepFloat m_morale;
    CKepFloat m_forceRatio;
    int32_t m_reason = kReasonMoraleFailure;
};
