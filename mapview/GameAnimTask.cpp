#include "mapview/GameAnimTask.h"

#include "game/GameTask.h"
#include "mapview/GameAnimGameTaskHandler.h"

GameAnimTask::GameAnimTask(GameAnimGameTaskHandler& handler, GameTask& task)
    : m_handler(handler), m_task(&task) {
    static_cast<KSSubject&>(task).Attach(this);
}

GameAnimTask::~GameAnimTask() = default;

void GameAnimTask::RefreshFromTask() {
    Notify(kRefreshed, this);
}

void GameAnimTask::ReceiveNotification(int32_t code, void* data) {
    if (code == GameTask::kDestroyed && data == m_task) {
        m_handler.OnTaskRemoved(m_task);
    }
}
