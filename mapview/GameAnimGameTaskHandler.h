#pragma once

#include "mapview/GameAnimObject.h"

#include <memory>
#include <vector>

class GameAnimTask;
class GameTask;

// Draws the orders of the player's game plan: one task drawing per game task, made when the plan
// shows the task and let go when the task is removed.
class GameAnimGameTaskHandler : public GameAnimObject {
public:
    GameAnimGameTaskHandler();
    ~GameAnimGameTaskHandler() override;

    // A task without a drawing gets one; then every drawing is brought up to date.
    void OnTaskAdded(GameTask* task);
    void OnTaskChanged(GameTask* task);
    // Only compares the pointer: the task may be going away.
    void OnTaskRemoved(GameTask* task);

    const std::vector<std::unique_ptr<GameAnimTask>>& GetGameTasks() const { return m_gameTasks; }

    // The drawings follow their tasks' notifications, not the clock; in a game the selection overlay
    // draws the selected forces' orders.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

private:
    void UpdateTasks();

    std::vector<std::unique_ptr<GameAnimTask>> m_gameTasks;
};
