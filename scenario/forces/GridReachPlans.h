#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/TerrainGridStamp.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MapTerrainTable;

// What a fire-reach stamp adds where, worked out once for a record's place: which cells take the
// nearest band in full and which a farther band weakened by the ground, the heights and the sight
// between. All of that follows from where the record stands, how wide its footprint is and how far
// one sees, never from its fire, so a force stamping again from the same place reuses it. Plans of
// another terrain table or grid shape are dropped; the store is emptied when it outgrows its bound.
class GridReachPlans {
public:
    static constexpr int32_t kFullBand = -1;
    // One cell of a plan: its index in the grid's layers, and the range band it takes weakened by
    // the factor, or kFullBand for the nearest band in full.
    struct Step {
        uint32_t at = 0;
        int32_t band = kFullBand;
        CKepFloat factor;
    };
    using Plan = std::vector<Step>;
    // Everything a plan depends on besides the terrain table.
    struct Key {
        int32_t x = 0;
        int32_t y = 0;
        int32_t observerHeight = 0;
        int32_t footprintRadius = 0;
        int32_t fadeRaw = 0;
        int32_t gridWidth = 0;
        int32_t gridHeight = 0;

        bool operator==(const Key&) const = default;
    };
    static constexpr size_t kMostPlans = 2048;

    // The plan stored for the key over the table, or null.
    const Plan* Find(const MapTerrainTable& table, const Key& key);
    // A new, empty plan for the key over the table, to be filled at once.
    Plan& Add(const MapTerrainTable& table, const Key& key);
    void Clear();
    size_t GetSize() const { return m_plans.size(); }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // Drops every plan when the table or its grid is not the one they were made over.
    void Check(const MapTerrainTable& table);

    TerrainGridStamp m_stamp;
    std::unordered_map<Key, Plan, KeyHash> m_plans;
};
