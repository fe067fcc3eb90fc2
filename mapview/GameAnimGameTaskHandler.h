#pragma once

#include "foundation/KSDateTime.h"
#include "mapview/GameAnimObject.h"
#include "mapview/GameAnimTask.h"

#include <vector>

class GameAnimForce;
class GameTask;

// Holds the player's orders on the map (one animated task per game task) and the objective tasks
// of his plan, and keeps them in step with the game plan and, each minute, with the plan.
class GameAnimGameTaskHandler : public GameAnimObject {
public:
    // In a game, builds the plan tasks and brings the game tasks up to date.
    GameAnimGameTaskHandler();
    ~GameAnimGameTaskHandler() override;

    // A task without a drawing gets one; then every drawing is brought up to date.
    void OnTaskAdded(GameTask* task);
    void OnTaskChanged(GameTask* task);
    // Only compares the pointer: the task may be going away.
    void OnTaskRemoved(GameTask* task);
    // Refreshes every game task's drawing, orders them by start time, latest first (so that the
    // earliest is drawn on top and met first by a hit test), and rebuilds their way points, under the
    // game's step lock. Callers outside the plan's notifications (a data window after a save) use it
    // to refresh the map.
    void UpdateTasks();
    // The objective tasks follow the local player's plan.
    void BuildPlanTasks();
    // Draws the orders of one force that are still to run (not a Hold).
    void DrawTasksForForce(GameAnimForce* force, GameAnimRefreshContext& context);

    const std::vector<GameAnimTask::Ptr>& GetGameTasks() const { return m_gameTasks; }
    const std::vector<GameAnimTask::Ptr>& GetPlanTasks() const { return m_planTasks; }

    // The tasks are drawn by the selection overlay.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    // In a game: the plan tasks again, then the game tasks.
    void MinuteDone() override;
    // The manager has asked the visitor; it sees the tasks that are not dead, game tasks first, and
    // the dead ones met are let go.
    void Accept(GameAnimObjectVisitor& visitor, bool reverse) override;

    // Start time, latest first; one start time by task id, lower first, then by the scenario task's
    // id, so that the order never depends on addresses.
    static void SortByStartTime(std::vector<GameAnimTask::Ptr>& tasks);

private:
    void Rebuild();
    // UpdateTasks without the lock: the minute's pass holds the manager's lock, which is never taken
    // before the step lock.
    void RefreshGameTasks();

    std::vector<GameAnimTask::Ptr> m_gameTasks;
    std::vector<GameAnimTask::Ptr> m_planTasks;
};
