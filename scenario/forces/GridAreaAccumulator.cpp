/*
 * Stamps the fire and armour of one force at a time onto the reach layers of a side's grid.
 * BuildDisc has to come first: it fixes the cell size and the disc of offsets, and with an empty
 * disc Accumulate does nothing. Accumulate weighs the record's values, looks for a plan stored for
 * its place, has MakePlan work one out if there is none, and adds the values step by step. The
 * disc's height and attenuation fields are scratch space that MakePlan fills and TraceSight reads,
 * so one instance can work out only one plan at a time.
 */
#include "scenario/forces/GridAreaAccumulator.h"

#include "data/estab/RangeBand.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Fire reaches this far beyond the footprint.
constexpr int32_t kReachBeyondFootprint = 3000;
// The observer looks out from a little above the ground.
constexpr int32_t kObserverHeight = 2;
// Height differences that count as looking down or up.
constexpr int32_t kHeightStep = 4;
// Raw 20.12 values, 4096 to the whole: about 1.2 for a cell below the observer, about 0.8 for one
// above, and 0.75.
constexpr CKepFloat kLookingDown = CKepFloat::FromRaw(4915);
constexpr CKepFloat kLookingUp = CKepFloat::FromRaw(3277);
constexpr CKepFloat kFarFactor = CKepFloat::FromRaw(3072);

// A measure weighed by the record's condition: a measure above 1 is scaled, but never below 1.
int32_t Weighed(int32_t value, CKepFloat effectiveness) {
    if (value <= 1)
        return value;
    // 10 at an effectiveness of 0.15 is about 1.5, which is under 2 and gives 1; so does 10 at 0,
    // so a spent force still counts.
    const CKepFloat product = CKepFloat(value) * effectiveness;
    return product < CKepFloat(2) ? 1 : ToInt(product);
}

// A measure at a cell beyond the footprint: scaled, at least 1, nothing for nothing.
uint32_t Reaching(int32_t value, CKepFloat factor) {
    if (value == 0)
        return 0;
    // 3 at a factor of 0.2 is about 0.6 and still adds 1.
    return static_cast<uint32_t>(std::max(1, ToInt(CKepFloat(value) * factor)));
}
} // namespace

GridAreaAccumulator& GridAreaAccumulator::Instance() {
    static GridAreaAccumulator instance;
    return instance;
}

void GridAreaAccumulator::BuildDisc(int32_t cellSize, int32_t radius) {
    m_disc.clear();
    // The plans' key holds neither the radius nor the cell size, so plans made from an earlier
    // disc could be found again and stamp the wrong cells.
    m_ground.Clear();
    m_plans.Clear();
    m_cellSize = cellSize;
    if (cellSize < 1)
        return;
    // The square only bounds the search; the distance test below cuts it to a disc. Cells of 1000
    // m and a radius of 3600 m give (500 + 3599) / 1000 = 4, and the cells 4000 m out are then
    // dropped.
    const int32_t extent = (cellSize / 2 + radius - 1) / cellSize;
    for (int32_t dx = -extent; dx <= extent; ++dx) {
        for (int32_t dy = -extent; dy <= extent; ++dy) {
            const int32_t distance = ToInt(FixedHypot(CKepFloat(dx * cellSize), CKepFloat(dy * cellSize)));
            if (distance <= radius)
                m_disc.push_back({dx, dy, distance, 0, 0, 0});
        }
    }
    // Equally distant cells by row, then column: which of them count as inside the footprint
    // depends on their order.
    std::sort(m_disc.begin(), m_disc.end(), [](const Cell& a, const Cell& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
    });
    // Parents are positions in the sorted disc, so they can be linked only after the sort. The
    // centre, at distance 0, has come to index 0 and keeps 0 as its parent.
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
        // For the offset (3, 2), 3 / 2 - 2 is -1, so the step is diagonal and the parent is (2,
        // 1). For (3, 1) it is 0, so the step is straight and the parent is (2, 1) as well.
        const int32_t minorStep = major / 2 - minor < 0 ? 1 : 0;
        const int32_t stepX = (alongX ? 1 : minorStep) * (cell.dx < 0 ? -1 : 1);
        const int32_t stepY = (alongX ? minorStep : 1) * (cell.dy < 0 ? -1 : 1);
        cell.parent = std::max(FindCell(cell.dx - stepX, cell.dy - stepY), 0);
    }
}

// A linear search that answers -1 for an offset outside the disc. BuildDisc runs it once for each
// cell but the centre, so its cost grows with the square of the disc's size.
int32_t GridAreaAccumulator::FindCell(int32_t dx, int32_t dy) const {
    const auto found = std::find_if(m_disc.begin(), m_disc.end(),
                                    [dx, dy](const Cell& cell) { return cell.dx == dx && cell.dy == dy; });
    return found == m_disc.end() ? -1 : static_cast<int32_t>(found - m_disc.begin());
}

void GridAreaAccumulator::GetThreatRows(const ScenBaseForce& record, ThreatRows& rows) {
    record.GetWeaponValuesA(1, rows.fireA);
    record.GetWeaponValuesB(1, rows.fireB);
    CKepFloat effectiveness = record.GetEffectiveness();
    // Halved before the weighing, so a retreating record at 0.5 turns a measure of 20 into 5
    // rather than 10.
    if (IsRetreatingStatus(record.GetRoutStatus()))
        effectiveness = effectiveness / CKepFloat(2);
    for (auto* row : {&rows.fireA, &rows.fireB})
        for (int16_t& value : *row)
            value = static_cast<int16_t>(Weighed(value, effectiveness));
    rows.armour = static_cast<int16_t>(Weighed(record.GetStrengthA(), effectiveness));
}

// Walks the parent links inwards from the cell, taking off what each cell between costs. The walk
// ends by index, not by metres: the disc is sorted nearest first, so low indices lie around the
// centre. A result of 0 or less means unseen, and MakePlan then leaves the cell out.
CKepFloat GridAreaAccumulator::TraceSight(const Cell& cell, int32_t footprintRadius, int32_t observerHeight,
                                          CKepFloat fade) const {
    int32_t parent = cell.parent;
    if (parent <= footprintRadius)
        return CKepFloat(1);
    // Half a cell is added to the distance, so the line runs to the far side of the cell. With 80
    // m cells, an observer at 50 and a cell 320 m off at 95, the slope is 45 / 360 = 0.125; 160 m
    // out the line is at 70, so ground at 71 hides the cell and ground at 70 does not.
    const CKepFloat slope =
        CKepFloat(cell.height - observerHeight) / CKepFloat(cell.distance + m_cellSize / 2);
    // With 100 m cells and a visibility of 2000 m the fade is about 0.05, so a parent 800 m out
    // leaves about 0.6 of the sight before any ground is counted.
    CKepFloat sight =
        CKepFloat(1) - fade * CKepFloat(m_disc[static_cast<size_t>(parent)].distance) / CKepFloat(100);
    while (parent > footprintRadius) {
        const Cell& between = m_disc[static_cast<size_t>(parent)];
        // Ground that rises above the line from the observer to the cell hides it.
        if (between.height > observerHeight + ToInt(CKepFloat(between.distance) * slope))
            return CKepFloat();
        sight -= CKepFloat::FromRaw(between.attenuation);
        if (sight <= CKepFloat())
            return sight;
        parent = between.parent;
    }
    return sight;
}

void GridAreaAccumulator::Accumulate(ScenSideIntel& grid, const ScenBaseForce& record) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table || m_disc.empty())
        return;
    ThreatRows rows;
    GetThreatRows(record, rows);
    const KSPoint<int32_t> location = record.GetLocation();
    const GridLoc centre(location);
    uint16_t* reachA = grid.GetLayer(ScenSideIntel::kReachFireA);
    uint16_t* reachB = grid.GetLayer(ScenSideIntel::kReachFireB);
    uint16_t* reachArmour = grid.GetLayer(ScenSideIntel::kReachArmour);
    if (!reachA)
        return;
    // A visibility of 0 metres would leave no divisor: sight then fades within a metre.
    const CKepFloat fade = CKepFloat(m_cellSize) / CKepFloat(std::max(scenario->GetVisibilityRange(), 1));
    // The height is taken at the record's exact location, not from its cell, so two records in one
    // cell can need separate plans.
    const GridReachPlans::Key key{.x = centre.GetX(),
                                  .y = centre.GetY(),
                                  .observerHeight = table->GetTerrainCodeAt(location) + kObserverHeight,
                                  .footprintRadius =
                                      ScenSideIntel::GetFootprintRadius(record.GetFootprintExtent()),
                                  .fadeRaw = fade.GetRaw(),
                                  .gridWidth = grid.GetWidth(),
                                  .gridHeight = grid.GetHeight()};
    const GridReachPlans::Plan* plan = m_plans.Find(*table, key);
    if (!plan)
        plan = &MakePlan(grid, *table, key);
    for (const GridReachPlans::Step& step : *plan) {
        // The footprint's cells take the nearest band in full, as plain 16-bit values.
        const bool full = step.band == GridReachPlans::kFullBand;
        // kFullBand is -1 and must not be used as an index; full steps read band 0 directly.
        const size_t band = full ? 0 : static_cast<size_t>(step.band);
        const uint32_t a =
            full ? static_cast<uint16_t>(rows.fireA[0]) : Reaching(rows.fireA[band], step.factor);
        const uint32_t b =
            full ? static_cast<uint16_t>(rows.fireB[0]) : Reaching(rows.fireB[band], step.factor);
        const uint32_t armour =
            full ? static_cast<uint16_t>(rows.armour) : Reaching(rows.armour, step.factor);
        // Overlapping stamps stop at 65535 instead of wrapping round to a small value.
        reachA[step.at] = SaturatedAdd(reachA[step.at], a);
        reachB[step.at] = SaturatedAdd(reachB[step.at], b);
        reachArmour[step.at] = SaturatedAdd(reachArmour[step.at], armour);
    }
}

const GridReachPlans::Plan& GridAreaAccumulator::MakePlan(const ScenSideIntel& grid,
                                                          const MapTerrainTable& table,
                                                          const GridReachPlans::Key& key) {
    // The reference stays good while the plan is filled, because nothing below adds to or clears
    // the plan store.
    GridReachPlans::Plan& plan = m_plans.Add(table, key);
    plan.reserve(m_disc.size());
    const GridLoc centre(key.x, key.y);
    const int32_t observerHeight = key.observerHeight;
    const int32_t radius = key.footprintRadius;
    const int32_t footprintReach = m_cellSize * radius;
    const CKepFloat fade = CKepFloat::FromRaw(key.fadeRaw);
    // Row by row, as the layers are indexed. Call it only for cells inside the grid: a negative
    // coordinate would turn into a huge unsigned index.
    const auto indexOf = [&grid](const GridLoc& cell) {
        return static_cast<uint32_t>(cell.GetX()) +
               static_cast<uint32_t>(cell.GetY()) * static_cast<uint32_t>(grid.GetWidth());
    };
    const auto addFull = [&plan, &indexOf](const GridLoc& cell) {
        plan.push_back({indexOf(cell), GridReachPlans::kFullBand, CKepFloat()});
    };
    if (grid.IsCellInGrid(centre))
        addFull(centre);
    m_disc.front().height = observerHeight;
    m_disc.front().attenuation = 0;
    // Nearest first matters: TraceSight reads the height and attenuation of a cell's parents,
    // which earlier turns of this loop have set for this plan. In another order it would read
    // values left by the plan before.
    for (size_t index = 1; index < m_disc.size(); ++index) {
        Cell& entry = m_disc[index];
        const GridLoc cell(centre.GetX() + entry.dx, centre.GetY() + entry.dy);
        const GridGroundCache::Ground* ground =
            grid.IsCellInGrid(cell) ? m_ground.Find(table, cell) : nullptr;
        if (!ground || entry.distance <= footprintReach) {
            // Cells off the grid see nothing through them and hide nothing behind them.
            entry.height = observerHeight;
            entry.attenuation = 0;
            if (grid.IsCellInGrid(cell))
                addFull(cell);
            continue;
        }
        entry.attenuation = ground->attenuation.GetRaw();
        entry.height = ground->height;
        const int32_t beyond = std::max(entry.distance - footprintReach, 0);
        // With 500 m cells and a footprint radius of 2, the footprint reaches 1000 m, so a cell
        // 4000 m out is the last one taken along an axis.
        if (beyond > kReachBeyondFootprint)
            continue;
        const CKepFloat sight = TraceSight(entry, radius, observerHeight, fade);
        if (sight <= CKepFloat())
            continue;
        // Measured from the observer's raised height: on ground at 50 the observer is at 52, so
        // cells at 48 or lower count as looking down and cells at 56 or higher as looking up.
        const CKepFloat heightFactor = observerHeight - entry.height >= kHeightStep    ? kLookingDown
                                       : observerHeight - entry.height <= -kHeightStep ? kLookingUp
                                                                                       : CKepFloat(1);
        const CKepFloat factor =
            FixedInterpolate(sight, kFarFactor, CKepFloat(1)) * heightFactor * ground->openness;
        plan.push_back({indexOf(cell), RangeBand(beyond), factor});
    }
    return plan;
}
