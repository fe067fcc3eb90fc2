#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>
#include <utility>

bool ScenSideIntel::ContainsCell(const GridLoc& a, const GridLoc& b) const {
    const auto inBlock = [](int32_t value, int32_t centre, int32_t extent) {
        return value >= std::max(centre - 1, 0) && value < std::min(centre + 2, extent);
    };
    return inBlock(a.GetX(), b.GetX(), m_width) && inBlock(a.GetY(), b.GetY(), m_height);
}

bool ScenSideIntel::AnyPointInGrid(const GridLoc& cell, const std::vector<GridLoc>& cells) const {
    return std::any_of(cells.begin(), cells.end(),
                       [this, &cell](const GridLoc& other) { return ContainsCell(cell, other); });
}

// The layers fill once the side stamps its forces and its picture of the enemy into them.
void ScenSideIntel::SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    for (std::vector<uint16_t>& layer : m_layers)
        layer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

uint16_t* ScenSideIntel::GetLayer(int32_t index) {
    return const_cast<uint16_t*>(std::as_const(*this).GetLayer(index));
}

const uint16_t* ScenSideIntel::GetLayer(int32_t index) const {
    return index >= 0 && index < kLayerCount ? m_layers[static_cast<size_t>(index)].data() : nullptr;
}

int32_t ScenSideIntel::ReadAt(int32_t layer, const GridLoc& cell) const {
    if (cell.GetX() < 0 || cell.GetX() >= m_width || cell.GetY() < 0 || cell.GetY() >= m_height)
        return 0;
    return m_layers[static_cast<size_t>(layer)][static_cast<size_t>(cell.GetX() + cell.GetY() * m_width)];
}

void ScenSideIntel::AddFriendlyForce(const ScenRealForce&) {}

void ScenSideIntel::AddEnemyForce(const ScenIntelEnemyForce&) {}
