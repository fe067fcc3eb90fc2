#include "scenario/core/ScenCommander.h"

KEP_IMPLEMENT_PERSISTENT(ScenCommander, ScenCommander::kClassID, kKepDirectPersistentParent)

void ScenCommander::SetRank(int32_t rank) {
    m_rank = rank;
    Changed();
}

void ScenCommander::SetRating(size_t index, CKepFloat rating) {
    m_ratings[index] = rating;
    Changed();
}
