#pragma once

#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenRealForce;

// The moment a force looks again at its current task: before the task starts it only waits again,
// afterwards the task's doctrine decides what the force does next and when it looks again. While
// pending it stands in the force's list of pending events, where the force finds it.
class ScenReassessTaskEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReassessTaskEvent)

public:
    static constexpr int32_t kClassID = 140;

    ScenReassessTaskEvent() = default;

    // The event part, then the force.
    void Serialize(CKepArchive& archive) override;
    // Leaves the force's pending events first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeReassessTask; }
    // A force without a current task drops out of the reassessments.
    void Execute() override;
    // Queues the force's next reassessment at the time; this event stays as it is.
    void ScheduleNext(const KSDateTime& time) const;
    // Queues a force's first reassessment 15 minutes from now plus up to 45 scaled from 0.33 for
    // the best commander to 1.67 for the worst.
    static void ScheduleFirst(ScenRealForce& force);

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_force.Get(); }
    ScenRealForce* GetActingForce() const override { return GetForce(); }
    // Moves the event to the force's pending events, out of those of the force it had.
    void SetForce(ScenRealForce* force);

private:
    PendingEventForce m_force;
};
