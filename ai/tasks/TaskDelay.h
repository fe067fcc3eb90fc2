#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Delay: the force gives ground slowly before the enemy.
class TaskDelay : public TaskDoctrineInstance<TaskDelay> {
public:
    // The objective counts as reached at once.
    bool IsObjectiveReached(const ScenTask&) const override { return true; }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
