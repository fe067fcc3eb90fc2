#pragma once

#include "foundation/GridLoc.h"

#include <cstdint>

class ScenSide;

// A side's influence grid: per coarse-grid cell, layers of what the side knows of friend and enemy
// (strengths, fire reach, enemy fire). Each side keeps two, the one its planners read and the one
// filled during the current minute.
class ScenSideIntel {
public:
    explicit ScenSideIntel(ScenSide& side) : m_side(&side) {}
    ScenSideIntel(const ScenSideIntel&) = delete;
    ScenSideIntel& operator=(const ScenSideIntel&) = delete;

    ScenSide& GetSide() const { return *m_side; }
    // The enemy's fire reach at a cell; 0 where the side knows of none.
    int32_t GetLayer13At(const GridLoc& cell) const;

private:
    ScenSide* m_side;
};
