#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Bombard: the force's guns fire on the task's location until the task ends.
class TaskBombard : public TaskDoctrineInstance<TaskBombard> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
