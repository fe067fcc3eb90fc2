#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;
class ScenTask;

// The event of a force's action this minute under its current task: a move, fire, defence or
// bombardment, followed by the plan scheduler's pass for the task, whose doctrine makes the next
// one. So each force acts once a minute, at its own phase of the minute.
class ScenTaskEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenTaskEvent)

public:
    static constexpr int32_t kClassID = 139;
    // Just above -1.0: an event not yet attached runs before every other of its minute.
    static constexpr CKepFloat kUnattachedPhase = CKepFloat::FromRaw(-4095);

    // The due time, the task and the phase.
    void Serialize(CKepArchive& archive) override;
    // The shared pass: the force's bookkeeping, the kind's own action, then the scheduler's pass.
    void Execute() final;
    // The phase within the minute.
    CKepFloat GetOrderKey() const override { return m_phase; }
    // The fatigue rate of the activity: positive tires, negative rests.
    virtual CKepFloat GetExertion() const = 0;

    // Makes the event the task's current one, due next minute at its force's phase.
    void AttachToForce(ScenTask& task);
    // Null when unset or not loadable.
    ScenTask* GetTask() const;
    // The force that acts: the subject force of the task's group; null without one.
    ScenRealForce* GetForce() const;
    ScenRealForce* GetActingForce() const override { return GetForce(); }

protected:
    ScenTaskEvent() = default;

    // The kind's own action this minute.
    virtual void Perform() = 0;
    // The task's rate of fire as a factor of effort: Slow 0.75, Normal 1.0, Rapid 2.0, else 0.
    CKepFloat GetRateOfFireFactor() const;

private:
    static void CheckCasualtyThreshold(const ScenTask& task);
    // How the force's last task-event time follows this event.
    void StampTaskEventTime(ScenRealForce& force) const;

    CKepIDPtr<ScenTask> m_task;
    CKepFloat m_phase = kUnattachedPhase;
};
