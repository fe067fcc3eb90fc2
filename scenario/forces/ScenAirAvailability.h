#pragma once

#include "persistence/CKepStorable.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CKepArchive;

// A side's air support on one day of the scenario: three entries of thirteen words each. The side
// keeps one record per day inside its own stored form; its daily air pass and its strike requests
// read the words they need and carry the others.
class ScenAirAvailability : public CKepStorable {
public:
    static constexpr int32_t kEntries = 3;
    static constexpr int32_t kWords = 13;
    using Entry = std::array<int32_t, kWords>;

    // The words the game reads, numbered from 0 within an entry.
    enum Word : int32_t {
        // Close-air-support arrivals of the day; the first entry's only.
        kCloseSupportArrivals = 3,
        // Sorties of the entry's kind for air strikes.
        kStrikeSorties = 4,
        // Sorties taken off the player's share and off the staff's share.
        kPlayerSortiesUsed = 11,
        kStaffSortiesUsed = 12,
    };

    // Every entry holds 1.0 in words 5 to 8 and 0 elsewhere.
    ScenAirAvailability();

    // The 39 words, entry by entry, each entry in word order.
    void Serialize(CKepArchive& archive) override;

    const Entry& GetEntry(int32_t entry) const { return m_entries[static_cast<size_t>(entry)]; }
    int32_t GetWord(int32_t entry, int32_t word) const { return GetEntry(entry)[static_cast<size_t>(word)]; }
    void SetWord(int32_t entry, int32_t word, int32_t value) {
        m_entries[static_cast<size_t>(entry)][static_cast<size_t>(word)] = value;
    }

private:
    std::array<Entry, kEntries> m_entries{};
};
