#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Fire: the force fires on a target until the task ends.
class TaskFire : public TaskDoctrineInstance<TaskFire> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
