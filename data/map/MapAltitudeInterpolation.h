#pragma once

#include "data/map/MapTerrainCode.h"

#include <cstdint>
#include <limits>
#include <vector>

// Smooths the terrain grid's altitudes between contour levels. Rasterising leaves each cell at
// the level of the highest contour polygon covering it; this gives every cell between two
// boundaries of levels the altitude in proportion to its chamfer distances (10 per straight step,
// 14 per diagonal one) to the boundary of its own level and to the boundary of the next.
//
// The distances spread from anchor cells (on the map's edge, on water, or next to a lower cell)
// in passes that read one buffer and write the other, until a pass changes nothing.
class MapAltitudeInterpolation {
public:
    // The contour levels are the altitudes of the map's contour layers, in any order.
    MapAltitudeInterpolation(std::vector<MapTerrainCode>& codes, int32_t columns, int32_t rows,
                             std::vector<int32_t> contours);

    void Run();

private:
    static constexpr int32_t kNotSet = std::numeric_limits<int32_t>::min();

    struct Cell {
        // The level of the nearer boundary and the distance to it.
        int32_t levelA = 0;
        int32_t distanceA = kNotSet;
        // The level of the boundary on the other side and the distance to it.
        int32_t levelB = 0;
        int32_t distanceB = kNotSet;
    };

    void SeedAnchors();
    bool SpreadLevelA();
    void FindSecondLevel();
    bool SpreadLevelB();
    void StoreAltitudes();

    int32_t GetAltitude(int32_t column, int32_t row) const;
    // The contour level above an altitude: the next level when the altitude is one, one metre up
    // for the highest, and the highest level for an altitude that is none.
    int32_t GetLevelAbove(int32_t altitude) const;
    // Calls visit(neighbourIndex, stepCost) for the neighbours on the grid, clockwise from north.
    template <class Visit>
    void ForEachNeighbour(int32_t column, int32_t row, Visit visit) const;
    // Of the neighbours with a distance A, without a distance B and taken by accept(neighbour), the
    // one whose distance A plus the step to it is least (the first clockwise on a tie), with that
    // sum in distance; null when there is none.
    template <class Accept>
    const Cell* FindNearestByDistanceA(int32_t column, int32_t row, Accept accept, int32_t& distance) const;
    // Runs step(cellIndex, column, row, cell in this pass, cell for the next pass) on every cell,
    // then makes the next pass's buffer the current one. True when a step reported a change.
    template <class Step>
    bool RunPass(Step step);

    std::vector<MapTerrainCode>& m_codes;
    int32_t m_columns;
    int32_t m_rows;
    std::vector<int32_t> m_contours;
    std::vector<Cell> m_current;
    std::vector<Cell> m_next;
};
