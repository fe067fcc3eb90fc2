#pragma once

#include <cstdint>
#include <vector>

class ScenRealForce;
class ScenTask;

// The player's orders as the game documents keep them, seen from the scenario. The game documents
// sit above the scenario, so a sent game plan reaches the player plan through this view: its game
// tasks in order, and the ids of every game task the player still has.

// One game task: the order the player edits on the map.
class ScenGameTaskView {
public:
    // Links the game task to the scenario task that carries it out.
    virtual int32_t GetTaskId() const = 0;
    // The force the task is for; null when its group has none.
    virtual ScenRealForce* GetForce() const = 0;
    // The task type, 0-26.
    virtual int32_t GetType() const = 0;
    // Whether the player changed the task since it was last sent.
    virtual bool IsModified() const = 0;
    // Copies the task's group, points, timing and order settings into the scenario task.
    virtual void CopyToTask(ScenTask& task) const = 0;

protected:
    ~ScenGameTaskView() = default;
};

// A game plan as a send-orders action carries it: the tasks that changed, and the ids of all.
class ScenGamePlanView {
public:
    virtual int32_t GetGameTaskCount() const = 0;
    // Index 0 to count - 1, in plan order.
    virtual const ScenGameTaskView& GetGameTask(int32_t index) const = 0;
    // The ids of every game task the player still has, in plan order.
    virtual std::vector<int32_t> GetTaskIds() const = 0;

protected:
    ~ScenGamePlanView() = default;
};
