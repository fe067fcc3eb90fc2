/*
 * Shows an object to a visitor, and holds an effect at its middle until a drawing or the longest
 * wait releases it.
 */
#include "mapview/GameAnimObject.h"

#include "mapview/GameAnimManager.h"

void GameAnimObject::Accept(GameAnimObjectVisitor& visitor, bool) {
    visitor.Visit(*this);
}

void GameAnimObject::StopToBeSeen() {
    if (m_manager != nullptr)
        m_stop = Stop{m_manager->GetDrawingCount(), m_manager->GetStepMilliseconds()};
}

bool GameAnimObject::WaitsToBeSeen() {
    if (!m_stop)
        return false;
    const uint64_t steppedAt = m_manager->GetStepMilliseconds();
    // A step clock that reads earlier than the stop counts as no wait; the unsigned subtraction
    // would otherwise wrap round.
    if (m_manager->GetDrawingCount() != m_stop->drawing ||
        (steppedAt > m_stop->milliseconds &&
         steppedAt - m_stop->milliseconds >= GameAnimManager::kLongestUnseenWait))
        m_stop.reset();
    return m_stop.has_value();
}
