#pragma once

#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"

#include <cstdint>

class GameAnimGameTaskHandler;
class GameTask;

// The drawing of one order of the player's game plan. It follows its game task: when the task goes,
// the handler that made the drawing lets it go.
class GameAnimTask : public KSSubject, public KSObserver {
public:
    static constexpr int32_t kRefreshed = 161702;

    GameAnimTask(GameAnimGameTaskHandler& handler, GameTask& task);
    ~GameAnimTask() override;

    GameTask* GetGameTask() const { return m_task; }
    // Rebuilds the drawing from its game task and tells the drawing's observers.
    void RefreshFromTask();

    void ReceiveNotification(int32_t code, void* data) override;

private:
    GameAnimGameTaskHandler& m_handler;
    GameTask* m_task;
};
