#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "persistence/CKepPtr.h"

class ScenRealForce;

// Fire: the force fires on the task's location until the task ends.
class TaskFire : public TaskDoctrineInstance<TaskFire> {
public:
    // In the minute the task ends, and only then.
    bool IsObjectiveReached(const ScenTask& task) const override { return IsEndMinute(task); }
    // Fires at a force hit near the location when the force can fire now; defends otherwise.
    void PerformAction(ScenTask& task) const override;

    // The force the fire at the task's location hits: one drawn among those close to it, an enemy,
    // or an own force the firing force cannot see and that stands clear of it; left empty when none
    // qualifies. One draw per force close to the location.
    static void ChooseTarget(const ScenTask& task, CKepPtr<ScenRealForce>& target);
};
