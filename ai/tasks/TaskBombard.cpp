/*
 * Each action either schedules a bombardment without delay or, before scheduling a defence,
 * shortens the fire mission time by one; a time already at zero is left alone.
 */
#include "ai/tasks/TaskBombard.h"

#include "scenario/forces/ScenTask.h"

void TaskBombard::PerformAction(ScenTask& task) const {
    int32_t reason = 0;
    if (CanBombard(task, reason)) {
        ScheduleBombardEvent(task, KSDuration(0));
        return;
    }
    CountDownSupportCall(task);
    ScheduleDefendEvent(task);
}

bool TaskBombard::CountDownSupportCall(ScenTask& task) {
    const KSDuration left = task.GetFireMissionTime();
    if (left <= KSDuration(0))
        return false;
    task.SetFireMissionTime(left - KSDuration(1));
    return true;
}
