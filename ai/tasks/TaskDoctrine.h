#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"

#include <cstdint>

class ScenReassessTaskEvent;
class ScenRealForce;
class ScenTask;

// The rules by which a force carries out its own task minute by minute, one stateless object per
// kind of task.
class TaskDoctrine {
public:
    TaskDoctrine() = default;
    virtual ~TaskDoctrine() = default;
    TaskDoctrine(const TaskDoctrine&) = delete;
    TaskDoctrine& operator=(const TaskDoctrine&) = delete;

    // The doctrine that carries out the task.
    static const TaskDoctrine& ForTask(const ScenTask& task);
    // The doctrine of a task type.
    static const TaskDoctrine& ForTaskType(int32_t taskType);
    // Has the one doctrine carry out every task in place of the task types' own, as tests that play
    // a battle under doctrines of their own do; null gives the task types theirs back.
    static void UseForEveryTask(const TaskDoctrine* doctrine);

    // The radius shown around an objective of the task.
    virtual int32_t GetSecondaryValue(const ScenTask& task) const;
    // Whether the task's objective is held now.
    virtual bool IsObjectiveHeld(const ScenTask& task) const;
    // Until the doctrines judge the situation at an objective, the one doctrine gives this answer
    // for every objective: not held unless a test sets it.
    static void SetStandInObjectiveHeld(bool held);

    // Whether the task's force has reached what the task is about.
    virtual bool IsObjectiveReached(const ScenTask& task) const;
    // What the force does when its task event comes due: it makes the task's next event.
    virtual void PerformAction(ScenTask& task) const;
    // The force's look at its started task: what it does next and when it looks again.
    virtual void ReassessTask(ScenReassessTaskEvent& event) const;

    // Queues the task's next event, a defence of its ground one minute from now.
    static void ScheduleDefendEvent(ScenTask& task);
    // Queues the rally of the task's force after the recovery time.
    static void ScheduleRoutRecoveryEvent(ScenTask& task, KSDuration recovery);
    // A force rallying early on its route falls back a little along it and defends there, unless it
    // has come further than the highest route index; answers the ReassessVerdict.
    static int32_t FallBackAlongRoute(ScenTask& task, int32_t highestRouteIndex);
    // Until the withdrawal doctrines exist, the fall-back gives this verdict: carry on unless a
    // test sets another.
    static void SetStandInFallBackVerdict(int32_t verdict);
    // Has the force's superior look at its task sooner, by the factor. A stand-in until the
    // movement and task-event operations exist: the superior keeps its time; answers 0.
    static int32_t HastenSuperiorReassessmentStandIn(ScenRealForce* force, CKepFloat factor);
};

// How long a force waits before it looks at its task again, by the kind of reassessment.
KSDuration ComputeReassessDelay(const ScenRealForce& force, int32_t mode);
