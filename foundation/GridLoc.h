#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepStorable.h"

#include <cstdint>

class CKepArchive;

// The side of a coarse-grid cell in map units: one value for the whole program, set by the
// scenario for each map. A size below 1 is refused with std::invalid_argument.
void SetGridCellSize(int32_t size);
int32_t GetGridCellSize();
// The extent of the current map, inside which GridLoc::GetCentre keeps its points. The map model
// lives in a higher library, so the scenario hands its size down here beside the cell size. Until
// it is set, or while it is empty, centres are not limited.
void SetGridMapSize(const KSSize<int32_t>& size);

// A cell of a square grid laid over the map: two cell numbers, stored as two words.
class GridCellLoc : public CKepStorable {
public:
    constexpr int32_t GetX() const { return m_x; }
    constexpr int32_t GetY() const { return m_y; }

    void Serialize(CKepArchive& archive) override;

protected:
    constexpr GridCellLoc() = default;
    constexpr GridCellLoc(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    // The cell that holds the point; negative coordinates truncate towards zero like positive ones.
    GridCellLoc(const KSPoint<int32_t>& point, int32_t cellSize);

    constexpr bool IsSameCell(const GridCellLoc& other) const { return m_x == other.m_x && m_y == other.m_y; }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
};

// A cell of the coarse grid, whose size is GetGridCellSize().
class GridLoc : public GridCellLoc {
public:
    constexpr GridLoc() = default;
    constexpr GridLoc(int32_t x, int32_t y) : GridCellLoc(x, y) {}
    explicit GridLoc(const KSPoint<int32_t>& point);

    constexpr bool operator==(const GridLoc& other) const { return IsSameCell(other); }

    KSPoint<int32_t> GetCentre() const;
};

// A cell of a side's control grid.
class ControlGridLoc : public GridCellLoc {
public:
    static constexpr int32_t kCellSize = 1000;

    constexpr ControlGridLoc() = default;
    constexpr ControlGridLoc(int32_t x, int32_t y) : GridCellLoc(x, y) {}
    explicit ControlGridLoc(const KSPoint<int32_t>& point);

    constexpr bool operator==(const ControlGridLoc& other) const { return IsSameCell(other); }
};

// What a side knows of a control cell; one byte per cell.
enum class ControlCellState : uint8_t {
    Friendly = 0,
    Empty = 1,
    EnemySeenNow = 2,
    EnemySeenBefore = 3,
    Contested = 4, // friendly and enemy both
};
