#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"

#include <cstdint>
#include <optional>
#include <vector>

class MapRegionLayer;
class MapTerrainTable;

// One terrain cell decoded into the layers whose attributes the rules read. The layers belong to
// the map's tree.
struct MapTerrainCellRecord {
    int32_t altitude = 0;
    // The first present of the water, urban, dike, fort and ground features.
    MapRegionLayer* featureLayer = nullptr;
    MapRegionLayer* vegetationLayer = nullptr;
    // The first present of the roads, crossings and rail.
    MapRegionLayer* roadLayer = nullptr;
};

// What the terrain table derives from its codes for fast queries: every cell decoded, and the
// altitude and sight-loss means of every coarse-grid cell. Made at once and then only read, so
// any thread may query it.
class MapTerrainCaches {
public:
    explicit MapTerrainCaches(const MapTerrainTable& table);

    // A record without layers for an index off the grid.
    const MapTerrainCellRecord& GetCellRecord(int32_t cellIndex) const;
    // Nothing for a coarse-grid cell these caches do not hold: off the grid, or from a coarse-grid
    // size other than the one they were made with.
    std::optional<int32_t> FindGridAltitude(const GridLoc& cell) const;
    std::optional<CKepFloat> FindGridSightLoss(const GridLoc& cell) const;
    // Whether every layer a cell names takes away, for every sight class, no less than nothing
    // and no more than the most sight a line can lose at a step without its arithmetic wrapping.
    // Read from the layers as they stand now.
    bool HasOrdinarySightLosses() const;

private:
    int32_t GetGridIndex(const GridLoc& cell) const;

    std::vector<MapTerrainCellRecord> m_records;
    // Each layer the records name, once.
    std::vector<const MapRegionLayer*> m_layers;
    int32_t m_gridCellSize;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    // Whole metres up to 2047: a byte would lose every altitude from 255 m up.
    std::vector<uint16_t> m_gridAltitudes;
    std::vector<CKepFloat> m_gridSightLosses;
};
