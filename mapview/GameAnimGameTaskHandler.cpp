#include "mapview/GameAnimGameTaskHandler.h"

#include "game/GameTask.h"
#include "mapview/GameAnimTask.h"

#include <algorithm>

GameAnimGameTaskHandler::GameAnimGameTaskHandler() = default;

GameAnimGameTaskHandler::~GameAnimGameTaskHandler() {
    for (const auto& drawing : m_gameTasks) {
        drawing->GetGameTask()->SetAnimation(nullptr);
    }
}

void GameAnimGameTaskHandler::OnTaskAdded(GameTask* task) {
    if (task->GetAnimation() == nullptr) {
        m_gameTasks.push_back(std::make_unique<GameAnimTask>(*this, *task));
        task->SetAnimation(m_gameTasks.back().get());
    }
    UpdateTasks();
}

void GameAnimGameTaskHandler::OnTaskChanged(GameTask*) {
    UpdateTasks();
}

void GameAnimGameTaskHandler::OnTaskRemoved(GameTask* task) {
    std::erase_if(m_gameTasks, [task](const auto& drawing) { return drawing->GetGameTask() == task; });
    UpdateTasks();
}

void GameAnimGameTaskHandler::UpdateTasks() {
    for (const auto& drawing : m_gameTasks) {
        drawing->RefreshFromTask();
    }
}
