#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// On Call Support: the force's guns stand ready to fire for the forces it supports.
class TaskOnCallSupport : public TaskDoctrineInstance<TaskOnCallSupport> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
