#include "mapview/GameAnimObjectBuilder.h"

#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "scenario/core/ScenSide.h"

namespace {
constexpr int kGameTaskLayer = 128;
constexpr int kEnemyRecordLayer = -128;
constexpr int kLocalForceLayer = 0;
constexpr int kOtherForceLayer = -255;
} // namespace

GameAnimGameTaskHandler* GameAnimObjectBuilder::Build() {
    auto* taskHandler = new GameAnimGameTaskHandler;
    GameAnimManager::AddObject(taskHandler, kGameTaskLayer);
    if (m_localSide != nullptr) {
        AddForceHandlers(*m_localSide, 0, kLocalForceLayer);
        if (ScenSide* enemy = m_localSide->GetEnemySide()) {
            AddForceHandlers(*enemy, 2, kOtherForceLayer);
        }
    }
    return taskHandler;
}

void GameAnimObjectBuilder::AddForceHandlers(ScenSide& side, int sideNumber, int realForceLayer) {
    auto* realForces = new GameAnimRealForceHandler(side, sideNumber);
    GameAnimManager::AddObject(realForces, realForceLayer);
    side.SetForceAnimHandler(realForces);
    auto* enemyRecords = new GameAnimEnemyForceHandler(side, sideNumber);
    GameAnimManager::AddObject(enemyRecords, kEnemyRecordLayer);
    side.SetEnemyAnimHandler(enemyRecords);
}
