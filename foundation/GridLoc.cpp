#include "foundation/GridLoc.h"

#include "persistence/CKepArchive.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace {
// The smaller of the sizes a scenario sets, so that a grid used before any map still divides.
std::atomic<int32_t> g_cellSize = 300;
// 0 while no map has been set.
std::atomic<int32_t> g_mapWidth = 0;
std::atomic<int32_t> g_mapHeight = 0;

// The centre of the cell along one axis, kept inside a map extent above 0. Computed in 64 bits
// because a damaged file may hold any cell number; such a centre wraps instead of overflowing.
int32_t CellCentre(int32_t cell, int32_t cellSize, int32_t mapExtent) {
    int64_t centre = int64_t{cell} * cellSize + cellSize / 2;
    if (mapExtent > 0)
        centre = std::min<int64_t>(centre, mapExtent - 1);
    return static_cast<int32_t>(centre);
}
} // namespace

void SetGridCellSize(int32_t size) {
    if (size < 1)
        throw std::invalid_argument("Grid cell size must be at least 1, not " + std::to_string(size));
    g_cellSize = size;
}

int32_t GetGridCellSize() {
    return g_cellSize;
}

void SetGridMapSize(const KSSize<int32_t>& size) {
    g_mapWidth = size.GetCX();
    g_mapHeight = size.GetCY();
}

void GridCellLoc::Serialize(CKepArchive& archive) {
    archive.SerializeLong(m_x);
    archive.SerializeLong(m_y);
}

GridCellLoc::GridCellLoc(const KSPoint<int32_t>& point, int32_t cellSize)
    : m_x(point.GetX() / cellSize), m_y(point.GetY() / cellSize) {}

GridLoc::GridLoc(const KSPoint<int32_t>& point) : GridCellLoc(point, GetGridCellSize()) {}

KSPoint<int32_t> GridLoc::GetCentre() const {
    const int32_t cellSize = GetGridCellSize();
    return {CellCentre(GetX(), cellSize, g_mapWidth), CellCentre(GetY(), cellSize, g_mapHeight)};
}

ControlGridLoc::ControlGridLoc(const KSPoint<int32_t>& point) : GridCellLoc(point, kCellSize) {}
