#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class MapMovementTable;
class MapTerrainTable;

// Turns a terrain table into its two movement grids: the speeds of movement class 1 ("Foot") for
// grid A and of class 5 ("Wheeled") for grid B, in whole percent, with roads.
class MapMovementGridBuilder {
public:
    enum Grid { kGridA = 0, kGridB = 1 };

    // Computes both grids at once, since a cell impassable in one is made impassable in both.
    explicit MapMovementGridBuilder(const MapTerrainTable& table);

    std::unique_ptr<MapMovementTable> BuildGrid(Grid grid) const;

    // Closes, in place, a diagonal step between two impassable cells: a cell whose upper
    // neighbour is impassable becomes impassable when the cell on one side is impassable but the
    // cell above that side is not. Cells with a crossing keep their value. Row by row from the
    // second row, so cells changed earlier count for later ones.
    static void CloseDiagonalGaps(std::vector<uint8_t>& values, const MapTerrainTable& table);

private:
    const MapTerrainTable& m_table;
    std::vector<uint8_t> m_values[2];
};
