#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Assault: the force closes with the enemy at the task's location.
class TaskAssault : public TaskDoctrineInstance<TaskAssault> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
