// A side's offer to surrender, its acceptance by the enemy and the hour an offer stays open.

#include "scenario/core/ScenSide.h"

int32_t ScenSide::GetSurrenderState() const {
    return m_surrenderState == kSurrenderOffered || m_surrenderState == kSurrendered ? m_surrenderState
                                                                                     : kSurrenderNone;
}
