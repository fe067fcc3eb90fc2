#include "scenario/forces/GridAreaAccumulator.h"

#include "foundation/FixedMath.h"

#include <algorithm>
#include <cstdlib>

GridAreaAccumulator& GridAreaAccumulator::Instance() {
    static GridAreaAccumulator instance;
    return instance;
}

// Cells of equal distance keep the order in which the square was scanned, so that every machine
// builds the same disc.
void GridAreaAccumulator::BuildDisc(int32_t cellSize, int32_t radius) {
    m_disc.clear();
    m_cellSize = cellSize;
    if (cellSize < 1)
        return;
    const int32_t extent = (cellSize / 2 + radius - 1) / cellSize;
    for (int32_t dx = -extent; dx <= extent; ++dx) {
        for (int32_t dy = -extent; dy <= extent; ++dy) {
            const int32_t distance = ToInt(FixedHypot(CKepFloat(dx * cellSize), CKepFloat(dy * cellSize)));
            if (distance <= radius)
                m_disc.push_back({dx, dy, distance, 0, 0, 0});
        }
    }
    std::stable_sort(m_disc.begin(), m_disc.end(),
                     [](const Cell& a, const Cell& b) { return a.distance < b.distance; });
    for (Cell& cell : m_disc) {
        const int32_t absX = std::abs(cell.dx);
        const int32_t absY = std::abs(cell.dy);
        if (absX == 0 && absY == 0)
            continue;
        // The first step of a line from the centre: one along the major axis, and one along the
        // minor axis when it has more than half as far to go.
        const bool alongX = absY < absX;
        const int32_t major = alongX ? absX : absY;
        const int32_t minor = alongX ? absY : absX;
        const int32_t minorStep = major / 2 - minor < 0 ? 1 : 0;
        const int32_t stepX = (alongX ? 1 : minorStep) * (cell.dx < 0 ? -1 : 1);
        const int32_t stepY = (alongX ? minorStep : 1) * (cell.dy < 0 ? -1 : 1);
        cell.parent = std::max(FindCell(cell.dx - stepX, cell.dy - stepY), 0);
    }
}

int32_t GridAreaAccumulator::FindCell(int32_t dx, int32_t dy) const {
    const auto found = std::find_if(m_disc.begin(), m_disc.end(),
                                    [dx, dy](const Cell& cell) { return cell.dx == dx && cell.dy == dy; });
    return found == m_disc.end() ? -1 : static_cast<int32_t>(found - m_disc.begin());
}
