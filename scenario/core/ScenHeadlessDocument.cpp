/*
 * Holds the databases it was given and tallies events by kind; a kind outside 0 to kEventKinds - 1
 * is ignored when counted and reads as 0.
 */
#include "scenario/core/ScenHeadlessDocument.h"

#include <cstddef>

ScenHeadlessDocument::ScenHeadlessDocument(CKepDatabase* establishment, CKepDatabase* map)
    : m_establishment(establishment), m_map(map) {}

void ScenHeadlessDocument::CountEvent(int32_t kind) {
    if (kind >= 0 && kind < kEventKinds)
        ++m_eventCounts[static_cast<size_t>(kind)];
}

int32_t ScenHeadlessDocument::GetEventCount(int32_t kind) const {
    return kind >= 0 && kind < kEventKinds ? m_eventCounts[static_cast<size_t>(kind)] : 0;
}
