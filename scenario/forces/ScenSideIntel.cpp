#include "scenario/forces/ScenSideIntel.h"

#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

void ScenSideIntel::SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
}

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
int32_t ScenSideIntel::GetLayer13At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer14At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer11At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer15At(const GridLoc&) const {
    return 0;
}

GridLoc ScenSideIntel::ChooseCell(const ScenRealForce& force, int32_t, int32_t) const {
    return GridLoc(force.GetLocation());
}

void ScenSideIntel::AddFriendlyForce(const ScenRealForce&) {}

void ScenSideIntel::AddEnemyForce(const ScenIntelEnemyForce&) {}
