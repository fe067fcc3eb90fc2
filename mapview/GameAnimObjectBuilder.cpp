/*
 * Adds the scene's objects to the animation manager and hands the force handlers on to their
 * sides, from which the eliminated-units handler then gets the local pair. Without a local side
 * the scene is only the task handler and the selections.
 */
#include "mapview/GameAnimObjectBuilder.h"

#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimSelections.h"
#include "mapview/Win32GameAnimCrossingPoints.h"
#include "scenario/core/ScenSide.h"

GameAnimGameTaskHandler* GameAnimObjectBuilder::Build() {
    if (m_localSide != nullptr && m_localSide->GetDatabase() != nullptr) {
        GameAnimManager::AddObject(Win32GameAnimCrossingPoints::Create(*m_localSide->GetDatabase()),
                                   kCrossingPointLayer);
    }
    auto* taskHandler = new GameAnimGameTaskHandler;
    GameAnimManager::AddObject(taskHandler, kGameTaskLayer);
    GameAnimManager::AddObject(new GameAnimSelections, kSelectionLayer);
    if (m_localSide != nullptr) {
        AddForceHandlers(*m_localSide, 0, kLocalForceLayer);
        if (ScenSide* enemy = m_localSide->GetEnemySide())
            AddForceHandlers(*enemy, 2, kOtherForceLayer);
        // The local side's AddForceHandlers has to come first, because it sets both handlers read
        // here.
        GameAnimManager::AddObject(new GameAnimEliminatedUnitsHandler(m_localSide->GetForceAnimHandler(),
                                                                      m_localSide->GetEnemyAnimHandler()),
                                   kEliminatedUnitsLayer);
    }
    return taskHandler;
}

void GameAnimObjectBuilder::AddForceHandlers(ScenSide& side, int sideNumber, int realForceLayer) {
    auto* realForces = new GameAnimRealForceHandler(side, sideNumber);
    GameAnimManager::AddObject(realForces, realForceLayer);
    side.SetForceAnimHandler(realForces);
    // Build waits until the manager has taken the handler and the side knows it, so that both
    // links are already in place.
    realForces->Build();
    auto* enemyRecords = new GameAnimEnemyForceHandler(side, sideNumber);
    GameAnimManager::AddObject(enemyRecords, kEnemyRecordLayer);
    side.SetEnemyAnimHandler(enemyRecords);
    enemyRecords->Build();
}
