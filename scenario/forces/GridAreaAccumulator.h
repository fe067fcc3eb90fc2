#pragma once

#include <cstdint>
#include <vector>

// The coarse cells within the reach of a force's fire, worked out once per map: a disc of cell
// offsets around a centre cell, nearest first, each linked to the cell one line step closer to the
// centre, so that sight can be carried outwards along the links instead of tracing a line per
// cell. One per process.
class GridAreaAccumulator {
public:
    struct Cell {
        int32_t dx = 0;
        int32_t dy = 0;
        // Whole metres between the cells' centres.
        int32_t distance = 0;
        // The index of the cell one step closer to the centre; 0 is the centre.
        int32_t parent = 0;
        // Working values of one stamp.
        int32_t height = 0;
        int32_t attenuation = 0;
    };

    static GridAreaAccumulator& Instance();

    // The cells within the radius of a centre cell for cells of the given size, in metres.
    void BuildDisc(int32_t cellSize, int32_t radius);
    int32_t GetCellSize() const { return m_cellSize; }
    const std::vector<Cell>& GetDisc() const { return m_disc; }

private:
    GridAreaAccumulator() = default;

    int32_t FindCell(int32_t dx, int32_t dy) const;

    int32_t m_cellSize = 0;
    std::vector<Cell> m_disc;
};
