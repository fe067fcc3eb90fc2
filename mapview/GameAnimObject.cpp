#include "mapview/GameAnimObject.h"

#include "mapview/GameAnimManager.h"

void GameAnimObject::Accept(GameAnimObjectVisitor& visitor, bool) {
    visitor.Visit(*this);
}

bool GameAnimObject::HasHadItsChance() const {
    if (m_manager == nullptr)
        return true;
    const uint64_t steppedAt = m_manager->GetStepMilliseconds();
    return m_manager->GetDrawingCount() != m_addedAtDrawing ||
           (steppedAt > m_addedAtMilliseconds &&
            steppedAt - m_addedAtMilliseconds >= GameAnimManager::kLongestUnseenWait);
}
