#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;
class ScenTask;

// The event of a force's action this minute under its current task: a move, fire, defence or
// bombardment, followed by the plan scheduler's pass for the task. Each force acts at its own
// phase of the minute.
class ScenTaskEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenTaskEvent)

public:
    static constexpr int32_t kClassID = 139;
    // Just above -1.0: an event not yet attached runs before every other of its minute.
    static constexpr CKepFloat kUnattachedPhase = CKepFloat::FromRaw(-4095);

    // The due time, the task and the phase.
    void Serialize(CKepArchive& archive) override;
    // The kind's own action, for a task with a force.
    void Execute() final;
    // The phase within the minute.
    CKepFloat GetOrderKey() const override { return m_phase; }

    // Makes the event the task's current one, due next minute at its force's phase.
    void AttachToForce(ScenTask& task);
    // Null when unset or not loadable.
    ScenTask* GetTask() const;
    // The force that acts: the subject force of the task's group; null without one.
    ScenRealForce* GetForce() const;

protected:
    ScenTaskEvent() = default;

    // The kind's own action this minute.
    virtual void Perform() = 0;

private:
    CKepIDPtr<ScenTask> m_task;
    CKepFloat m_phase = kUnattachedPhase;
};
