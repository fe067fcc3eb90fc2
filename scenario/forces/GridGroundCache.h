#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/TerrainGridStamp.h"

#include <cstdint>
#include <vector>

class MapTerrainTable;

// What the fire-reach stamps read of the ground under each coarse-grid cell, taken once from the
// scenario's terrain table: the mean height, the sight lost crossing the cell and how open the cell
// lies. Made again whenever it is asked about another table or another grid; the terrain table's
// own per-cell means are kept the same way.
class GridGroundCache {
public:
    struct Ground {
        int32_t height = 0;
        // The sight lost crossing the cell, already scaled by the cell size (20.12).
        CKepFloat attenuation;
        // The cell's terrain factor for a deployed force in no formation.
        CKepFloat openness;
    };

    // The ground of a cell of the table's coarse grid; null off it.
    const Ground* Find(const MapTerrainTable& table, const GridLoc& cell);
    void Clear();

private:
    void Build(const MapTerrainTable& table);

    TerrainGridStamp m_stamp;
    std::vector<Ground> m_cells;
};
