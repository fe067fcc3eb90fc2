/*
 * Replaces the stepped altitudes of a rasterised grid with a linear blend between neighbouring
 * contour levels. Run marks anchor cells at distance 0 and spreads their level and distance
 * outward as side A. Where areas of different levels meet, FindSecondLevel gives cells a side B,
 * and SpreadLevelB carries it to the remaining cells. StoreAltitudes then writes the blend. The
 * steps depend on this order, and the codes must stay untouched until the last one, because the
 * earlier steps still read the raster altitudes from them.
 */
#include "data/map/MapAltitudeInterpolation.h"

#include "data/map/MapLayerID.h"

#include <algorithm>

namespace {
constexpr int32_t kStraightStep = 10;
// 14 to 10 approximates the square root of 2, so distances can be summed as integers.
constexpr int32_t kDiagonalStep = 14;

struct Neighbour {
    int32_t dx;
    int32_t dy;
    int32_t cost;
};

// Clockwise from north; ties between neighbours go to the first in this order.
constexpr Neighbour kNeighbours[] = {
    {0, -1, kStraightStep}, {1, -1, kDiagonalStep}, {1, 0, kStraightStep},  {1, 1, kDiagonalStep},
    {0, 1, kStraightStep},  {-1, 1, kDiagonalStep}, {-1, 0, kStraightStep}, {-1, -1, kDiagonalStep},
};
} // namespace

MapAltitudeInterpolation::MapAltitudeInterpolation(std::vector<MapTerrainCode>& codes, int32_t columns,
                                                   int32_t rows, std::vector<int32_t> contours)
    : m_codes(codes), m_columns(columns), m_rows(rows), m_contours(std::move(contours)) {
    // GetLevelAbove searches by bisection and takes the last entry as the highest level, so the
    // order is required.
    std::sort(m_contours.begin(), m_contours.end());
}

void MapAltitudeInterpolation::Run() {
    // Without contours GetLevelAbove would read the back of an empty vector, and a grid of another
    // size would be indexed out of bounds.
    if (m_contours.empty() || m_codes.size() != static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows))
        return;
    SeedAnchors();
    // This ends because a cell gets its distance once and is then left alone, so each pass that
    // reports a change leaves fewer cells to fill. The same holds for side B below.
    while (SpreadLevelA()) {
    }
    FindSecondLevel();
    while (SpreadLevelB()) {
    }
    StoreAltitudes();
}

int32_t MapAltitudeInterpolation::GetAltitude(int32_t column, int32_t row) const {
    return m_codes[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)]
        .GetValue11();
}

int32_t MapAltitudeInterpolation::GetLevelAbove(int32_t altitude) const {
    // With contours 50, 100 and 150, altitude 50 gives 100, 150 gives 151, and 70, which is no
    // contour, gives 150.
    if (!std::binary_search(m_contours.begin(), m_contours.end(), altitude))
        return m_contours.back();
    const auto above = std::upper_bound(m_contours.begin(), m_contours.end(), altitude);
    return above == m_contours.end() ? altitude + 1 : *above;
}

template <class Visit>
void MapAltitudeInterpolation::ForEachNeighbour(int32_t column, int32_t row, Visit visit) const {
    for (const Neighbour& neighbour : kNeighbours) {
        const int32_t x = column + neighbour.dx;
        const int32_t y = row + neighbour.dy;
        if (x >= 0 && y >= 0 && x < m_columns && y < m_rows)
            visit(y * m_columns + x, neighbour.cost);
    }
}

template <class Accept>
const MapAltitudeInterpolation::Cell*
MapAltitudeInterpolation::FindNearestByDistanceA(int32_t column, int32_t row, Accept accept,
                                                 int32_t& distance) const {
    // The result points into m_current, so a step has to copy what it needs before RunPass swaps
    // the buffers.
    const Cell* best = nullptr;
    ForEachNeighbour(column, row, [&](int32_t index, int32_t cost) {
        const Cell& neighbour = m_current[static_cast<size_t>(index)];
        if (neighbour.distanceA == kNotSet || neighbour.distanceB != kNotSet || !accept(neighbour))
            return;
        if (!best || neighbour.distanceA + cost < distance) {
            best = &neighbour;
            distance = neighbour.distanceA + cost;
        }
    });
    return best;
}

template <class Step>
bool MapAltitudeInterpolation::RunPass(Step step) {
    // The copy carries over cells the step leaves alone. Steps read only the old buffer, so a
    // result does not depend on the scan order within a pass.
    m_next = m_current;
    bool changed = false;
    int32_t index = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column, ++index)
            changed = step(index, column, row, m_current[static_cast<size_t>(index)],
                           m_next[static_cast<size_t>(index)]) ||
                      changed;
    m_current.swap(m_next);
    return changed;
}

void MapAltitudeInterpolation::SeedAnchors() {
    m_current.assign(m_codes.size(), Cell());
    int32_t index = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column, ++index) {
            const int32_t altitude = GetAltitude(column, row);
            bool anchor = column == 0 || row == 0 || column == m_columns - 1 || row == m_rows - 1 ||
                          m_codes[static_cast<size_t>(index)].HasFeature(MapLayerID::kWater);
            ForEachNeighbour(column, row, [&](int32_t neighbour, int32_t) {
                // Only the upper side of a boundary becomes an anchor: where 100 meets 50, the 100
                // cell is marked and the 50 cell is not on that account.
                anchor = anchor || m_codes[static_cast<size_t>(neighbour)].GetValue11() < altitude;
            });
            if (anchor) {
                Cell& cell = m_current[static_cast<size_t>(index)];
                cell.levelA = altitude;
                cell.distanceA = 0;
            }
        }
}

bool MapAltitudeInterpolation::SpreadLevelA() {
    return RunPass([this](int32_t, int32_t column, int32_t row, const Cell& cell, Cell& next) {
        if (cell.distanceA != kNotSet)
            return false;
        int32_t bestDistance = 0;
        const Cell* best = FindNearestByDistanceA(
            column, row, [](const Cell&) { return true; }, bestDistance);
        if (!best)
            return false;
        // The level taken over is capped at the next contour above the cell's own ground. With
        // contours 50, 100 and 150, a cell at 50 whose nearest source has level 150 gets 100; a
        // source of level 50 leaves it at 50.
        next.levelA = std::min(GetLevelAbove(GetAltitude(column, row)), best->levelA);
        next.distanceA = bestDistance;
        return true;
    });
}

void MapAltitudeInterpolation::FindSecondLevel() {
    RunPass([this](int32_t, int32_t column, int32_t row, const Cell& cell, Cell& next) {
        // Anchors are skipped here and in SpreadLevelB, so they never get a side B and keep their
        // altitude.
        if (cell.distanceA == kNotSet || cell.distanceA == 0 || cell.distanceB != kNotSet)
            return false;
        int32_t bestDistance = 0;
        const Cell* best = FindNearestByDistanceA(
            column, row,
            [&cell](const Cell& neighbour) {
                // The neighbour must belong to another level, but a higher one that is itself an
                // anchor does not count. For a cell of level 50, a straight neighbour of level 100
                // at distance 30 gives side B level 100 at distance 40.
                return neighbour.levelA != cell.levelA &&
                       !(neighbour.levelA > cell.levelA && neighbour.distanceA == 0);
            },
            bestDistance);
        if (!best)
            return false;
        next.levelB = best->levelA;
        next.distanceB = bestDistance;
        return true;
    });
}

bool MapAltitudeInterpolation::SpreadLevelB() {
    return RunPass([this](int32_t, int32_t column, int32_t row, const Cell& cell, Cell& next) {
        if (cell.distanceA == kNotSet || cell.distanceA == 0 || cell.distanceB != kNotSet)
            return false;
        const Cell* best = nullptr;
        int32_t bestKey = 0;
        ForEachNeighbour(column, row, [&](int32_t index, int32_t) {
            const Cell& neighbour = m_current[static_cast<size_t>(index)];
            if (neighbour.distanceA == kNotSet || neighbour.distanceB == kNotSet)
                return;
            // The neighbour must share the cell's level on one of its sides; the key is its
            // distance to that shared boundary, and the least key wins.
            const auto consider = [&](int32_t key) {
                if (!best || key < bestKey) {
                    best = &neighbour;
                    bestKey = key;
                }
            };
            if (neighbour.levelA == cell.levelA)
                consider(neighbour.distanceA);
            if (neighbour.levelB == cell.levelA)
                consider(neighbour.distanceB);
        });
        if (!best)
            return false;
        // The gap between the two boundaries is taken to be as wide as at the neighbour. If that
        // has level 50 at 40 and level 100 at 60, a cell of level 50 at distance 30 lies 100 - 30
        // = 70 from level 100.
        const int32_t across = best->distanceA + best->distanceB - cell.distanceA;
        if (best->levelA == cell.levelA) {
            next.levelB = best->levelB;
            next.distanceB = across;
        } else {
            // The shared level is the neighbour's side B, so the cell's sides are swapped to
            // match: its own level and distance move to B, and the far level becomes A.
            next.levelA = best->levelA;
            next.distanceA = across;
            next.levelB = cell.levelA;
            next.distanceB = cell.distanceA;
        }
        return true;
    });
}

void MapAltitudeInterpolation::StoreAltitudes() {
    for (size_t index = 0; index < m_codes.size(); ++index) {
        const Cell& cell = m_current[index];
        // Cells that never met a second level, such as flat tops and anchors, keep their raster
        // altitude.
        if (cell.distanceB == kNotSet)
            continue;
        // The subtraction in SpreadLevelB can go below 0; clamping keeps the result between the
        // two levels.
        const int64_t ownDistance = std::max(cell.distanceA, 0);
        const int64_t otherDistance = std::max(cell.distanceB, 0);
        // Level 50 at distance 30 and level 100 at 70 give a rise of 50 * 30 / 100 = 15, so 65.
        // The divisor is at least 1 in case both distances are 0.
        const int64_t rise = int64_t{cell.levelB - cell.levelA} * ownDistance /
                             std::max<int64_t>(ownDistance + otherDistance, 1);
        m_codes[index].SetValue11(static_cast<int32_t>(cell.levelA + rise));
    }
}
