#pragma once

#include "foundation/GridLoc.h"

#include <cstdint>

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

    ScenSide& GetSide() const { return *m_side; }
    // The enemy's fire reach at a cell; 0 where the side knows of none.
    int32_t GetLayer13At(const GridLoc& cell) const;
    // Stamps an own force, or a record of an enemy force, into the grid.
    void AddFriendlyForce(const ScenRealForce& force);
    void AddEnemyForce(const ScenIntelEnemyForce& record);

private:
    ScenSide* m_side;
};
