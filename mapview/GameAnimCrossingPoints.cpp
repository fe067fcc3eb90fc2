/*
 * Keeps a private list of what the crossing icons show and paints from that list alone. Update
 * rebuilds it from the database, once in the constructor and again through Step, while Refresh
 * walks it and leaves each picture to the derived class.
 */
#include "mapview/GameAnimCrossingPoints.h"

#include "game/DatabaseObjects.h"
#include "mapview/GameAnimRefreshContext.h"
#include "scenario/core/ScenCrossingPoint.h"

namespace {
// The 16 × 16 icon is centred on its point.
constexpr int kCrossingIconOffset = -8;
} // namespace

GameAnimCrossingPoints::GameAnimCrossingPoints(CKepDatabase& database) : m_database(database) {
    Update();
}

void GameAnimCrossingPoints::Update() {
    m_crossings.clear();
    for (const ScenCrossingPoint* crossing : ObjectsOf<ScenCrossingPoint>(m_database)) {
        m_crossings.push_back({crossing->GetKind(),
                               IsPrepared(crossing->GetPreparation(), crossing->GetDemolitionWork()),
                               crossing->GetMidPoint()});
    }
}

void GameAnimCrossingPoints::Refresh(GameAnimRefreshContext& context) {
    GameAnimSetDrawOffset offset(context, kCrossingIconOffset, kCrossingIconOffset);
    for (const Crossing& crossing : m_crossings)
        DrawCrossingPoint(context, crossing);
}

bool GameAnimCrossingPoints::IsPrepared(int32_t preparation, int32_t demolitionWork) {
    // Doubled in 64 bits, so the half stays exact: of a work of 5, a preparation of 2 fails and 3
    // passes.
    return demolitionWork > 0 && int64_t{preparation} * 2 > demolitionWork;
}
