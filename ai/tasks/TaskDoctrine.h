#pragma once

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

    // Whether the task's force has reached what the task is about.
    virtual bool IsObjectiveReached(const ScenTask& task) const;
    // What the force does when its task event comes due: it makes the task's next event.
    virtual void PerformAction(ScenTask& task) const;

    // Queues the task's next event, a defence of its ground one minute from now.
    static void ScheduleDefendEvent(ScenTask& task);
};
