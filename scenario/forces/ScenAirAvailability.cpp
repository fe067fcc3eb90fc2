/*
 * Sets up a day's air record and streams its words in a fixed order, which is the stored layout.
 */
#include "scenario/forces/ScenAirAvailability.h"

#include "foundation/CKepFloat.h"
#include "persistence/CKepArchive.h"

namespace {
// Words 5 to 8 are 20.12 values, 1.0 in a new record.
constexpr int32_t kFirstScaleWord = 5;
constexpr int32_t kLastScaleWord = 8;
} // namespace

// The member's own initialiser has already zeroed the other words, so only the scale words are set
// here.
ScenAirAvailability::ScenAirAvailability() {
    for (Entry& entry : m_entries)
        for (int32_t word = kFirstScaleWord; word <= kLastScaleWord; ++word)
            entry[static_cast<size_t>(word)] = CKepFloat::kOne;
}

void ScenAirAvailability::Serialize(CKepArchive& archive) {
    for (Entry& entry : m_entries)
        for (int32_t& word : entry)
            archive.SerializeLong(word);
}
