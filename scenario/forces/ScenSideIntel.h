#pragma once

#include "foundation/GridLoc.h"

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
    explicit ScenSideIntel(ScenSide& side) : m_side(&side) {}
    ScenSideIntel(const ScenSideIntel&) = delete;
    ScenSideIntel& operator=(const ScenSideIntel&) = delete;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // The grid's extent in cells. The layers come with the stamping of forces into the grid.
    void SetSize(int32_t width, int32_t height);
    // Whether cell a lies in the block of 3 x 3 cells around cell b, as far as that block lies in
    // the grid.
    bool ContainsCell(const GridLoc& a, const GridLoc& b) const;
    // Whether the cell lies in that block around any cell of the list.
    bool AnyPointInGrid(const GridLoc& cell, const std::vector<GridLoc>& cells) const;

    ScenSide& GetSide() const { return *m_side; }
    // The enemy's fire reach at a cell; 0 where the side knows of none.
    int32_t GetLayer13At(const GridLoc& cell) const;
    // The enemy's anti-armour fire reach, the enemy armour and the enemy threat at a cell.
    int32_t GetLayer14At(const GridLoc& cell) const;
    int32_t GetLayer11At(const GridLoc& cell) const;
    int32_t GetLayer15At(const GridLoc& cell) const;
    // A cell for the force within the reach of its place, kept the distance from it; the force's
    // own cell until the grid's layers are read for the choice.
    GridLoc ChooseCell(const ScenRealForce& force, int32_t reach, int32_t distance) const;
    // Stamps an own force, or a record of an enemy force, into the grid.
    void AddFriendlyForce(const ScenRealForce& force);
    void AddEnemyForce(const ScenIntelEnemyForce& record);

private:
    ScenSide* m_side;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
