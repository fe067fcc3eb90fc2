#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Withdraw: the force goes back to the task's location and defends there.
class TaskWithdraw : public TaskDoctrineInstance<TaskWithdraw> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    void PerformAction(ScenTask& task) const override { DefendThereOrMoveOn(task); }
};
