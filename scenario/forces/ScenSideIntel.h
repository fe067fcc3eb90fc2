#pragma once

#include "foundation/GridLoc.h"

#include <array>
#include <cstdint>
#include <vector>

class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;

// A side's influence grid: per coarse-grid cell, layers of what the side knows of friend and enemy
// (strengths, fire reach, enemy fire). Each side keeps two, the one its planners read and the one
// filled during the current minute.
class ScenSideIntel {
public:
    static constexpr int32_t kLayerCount = 16;
    // Personnel with every vehicle and gun of the side's own forces: how crowded a cell is.
    static constexpr int32_t kOwnCountLayer = 4;
    // The reach of the known enemy's anti-personnel and anti-armour fire.
    static constexpr int32_t kEnemyFireReachLayer = 13;
    static constexpr int32_t kEnemyArmourFireReachLayer = 14;

    explicit ScenSideIntel(ScenSide& side) : m_side(&side) {}
    ScenSideIntel(const ScenSideIntel&) = delete;
    ScenSideIntel& operator=(const ScenSideIntel&) = delete;

    // Whether cell a lies in the block of 3 x 3 cells around cell b, as far as that block lies in
    // the grid.
    bool ContainsCell(const GridLoc& a, const GridLoc& b) const;
    // Whether the cell lies in that block around any cell of the list.
    bool AnyPointInGrid(const GridLoc& cell, const std::vector<GridLoc>& cells) const;

    ScenSide& GetSide() const { return *m_side; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Sixteen cleared layers of width x height cells, cell (x, y) at x + y x width.
    void SetSize(int32_t width, int32_t height);
    // The cells of a layer 0-15; null for any other index.
    uint16_t* GetLayer(int32_t index);
    const uint16_t* GetLayer(int32_t index) const;
    // Cell reads; 0 for a cell outside the grid.
    int32_t GetLayer4At(const GridLoc& cell) const { return ReadAt(kOwnCountLayer, cell); }
    // The enemy's fire reach at a cell; 0 where the side knows of none.
    int32_t GetLayer13At(const GridLoc& cell) const { return ReadAt(kEnemyFireReachLayer, cell); }
    // Stamps an own force, or a record of an enemy force, into the grid.
    void AddFriendlyForce(const ScenRealForce& force);
    void AddEnemyForce(const ScenIntelEnemyForce& record);

private:
    int32_t ReadAt(int32_t layer, const GridLoc& cell) const;

    ScenSide* m_side;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::array<std::vector<uint16_t>, kLayerCount> m_layers;
};
