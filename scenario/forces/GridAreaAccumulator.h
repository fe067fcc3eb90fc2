#pragma once

#include "foundation/GridLoc.h"
#include "scenario/forces/GridGroundCache.h"
#include "scenario/forces/GridReachPlans.h"
#include "scenario/forces/ScenBaseForce.h"

#include <cstdint>
#include <vector>

class MapTerrainTable;
class ScenSideIntel;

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

    // What a record's fire and armour amount to, by range band, once its condition is weighed.
    struct ThreatRows {
        ScenBaseForce::BandValues fireA{};
        ScenBaseForce::BandValues fireB{};
        int32_t armour = 0;
    };
    static void GetThreatRows(const ScenBaseForce& record, ThreatRows& rows);
    // Adds the reach of the record's fire and armour over the ground around it to the grid's reach
    // layers: in full within its footprint, beyond it weakened by distance, the ground in between,
    // the ground at the cell and the heights, and nothing where the ground hides the cell.
    // Nothing without the scenario's terrain table.
    void Accumulate(ScenSideIntel& grid, const ScenBaseForce& record);
    // Forgets what the stamps worked out for each place, so the next ones work it out afresh.
    void ForgetPlans() { m_plans.Clear(); }
    // The ground of a cell of the table's coarse grid, as the stamps read it; null off the grid.
    const GridGroundCache::Ground* FindGround(const MapTerrainTable& table, const GridLoc& cell) {
        return m_ground.Find(table, cell);
    }

private:
    GridAreaAccumulator() = default;

    int32_t FindCell(int32_t dx, int32_t dy) const;
    // Works out and stores what a stamp from the key's place adds where.
    const GridReachPlans::Plan& MakePlan(const ScenSideIntel& grid, const MapTerrainTable& table,
                                         const GridReachPlans::Key& key);
    // How much of the sight from the centre reaches a cell beyond the footprint, carried back along
    // its parents: 0 when the ground hides it.
    CKepFloat TraceSight(const Cell& cell, int32_t footprintRadius, int32_t observerHeight,
                         CKepFloat fade) const;

    int32_t m_cellSize = 0;
    std::vector<Cell> m_disc;
    GridGroundCache m_ground;
    GridReachPlans m_plans;
};
