/*
 * Keeps a side's picture of the map: it exchanges the planner's intelligence grid with the working
 * one, and it marks control grid cells by who holds them. UpdateControlGrid ages the old marks,
 * then writes known enemies and last the side's own forces, and GetCellState reads the result.
 * Both reach a cell through ControlCellIndex, which needs a grid that is not empty.
 */
#include "foundation/GridLoc.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>
#include <cstddef>
#include <utility>

void ScenSide::SwapIntelGrids() {
    std::swap(m_plannerIntel, m_workIntel);
    // After the swap this is the planner's old grid; clearing before the swap would throw away the
    // new data.
    m_workIntel->Clear();
}

size_t ScenSide::ControlCellIndex(const KSPoint<int32_t>& point) const {
    const ControlGridLoc cell(point);
    // A point off the grid falls in the nearest border cell: with a grid 10 wide and 5 high, cell
    // (12, -1) becomes (9, 0), index 9.
    const int32_t x = std::clamp(cell.GetX(), 0, m_controlGridWidth - 1);
    const int32_t y = std::clamp(cell.GetY(), 0, m_controlGridHeight - 1);
    return static_cast<size_t>(y) * static_cast<size_t>(m_controlGridWidth) + static_cast<size_t>(x);
}

int32_t ScenSide::GetCellState(const KSPoint<int32_t>& point) const {
    if (m_controlGrid.empty())
        return static_cast<int32_t>(ControlCellState::Empty);
    return m_controlGrid[ControlCellIndex(point)];
}

void ScenSide::UpdateControlGrid() {
    if (m_controlGrid.empty())
        return;
    for (uint8_t& cell : m_controlGrid) {
        if (cell == static_cast<uint8_t>(ControlCellState::Friendly))
            cell = static_cast<uint8_t>(ControlCellState::Empty);
        else if (cell == static_cast<uint8_t>(ControlCellState::EnemySeenNow))
            cell = static_cast<uint8_t>(ControlCellState::EnemySeenBefore);
    }
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : m_knownEnemies)
        if (const ScenIntelEnemyForce* record = entry.Get(); record && record->IsOnMap())
            m_controlGrid[ControlCellIndex(record->GetLocation())] =
                static_cast<uint8_t>(ControlCellState::EnemySeenNow);
    for (const CKepIDPtr<ScenRealForce>& entry : m_forces) {
        const ScenRealForce* force = entry.Get();
        if (!force || !force->IsOnMap())
            continue;
        uint8_t& cell = m_controlGrid[ControlCellIndex(force->GetLocation())];
        // Contested counts too, so that a second own force in the same cell keeps the mark set by
        // the first.
        const bool enemyThere = cell == static_cast<uint8_t>(ControlCellState::EnemySeenNow) ||
                                cell == static_cast<uint8_t>(ControlCellState::Contested);
        cell = static_cast<uint8_t>(enemyThere ? ControlCellState::Contested : ControlCellState::Friendly);
    }
    Changed();
}
