/*
 * Stores finished stamp plans by key and drops them all when the terrain stamp changes, which Find
 * and Add both check first.
 */
#include "scenario/forces/GridReachPlans.h"

// Multiplying after each value makes the order count, so swapped x and y hash apart. A collision
// costs only time, as the map still compares whole keys.
size_t GridReachPlans::KeyHash::operator()(const Key& key) const {
    uint64_t hash = 1469598103934665603ull;
    for (const int32_t value :
         {key.x, key.y, key.observerHeight, key.footprintRadius, key.fadeRaw, key.gridWidth, key.gridHeight})
        hash = (hash ^ static_cast<uint32_t>(value)) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

void GridReachPlans::Check(const MapTerrainTable& table) {
    if (m_stamp.Restamp(table))
        m_plans.clear();
}

const GridReachPlans::Plan* GridReachPlans::Find(const MapTerrainTable& table, const Key& key) {
    Check(table);
    const auto found = m_plans.find(key);
    return found == m_plans.end() ? nullptr : &found->second;
}

GridReachPlans::Plan& GridReachPlans::Add(const MapTerrainTable& table, const Key& key) {
    Check(table);
    // Emptied before the insertion, so the new plan survives, but plan pointers from earlier Find
    // calls do not.
    if (m_plans.size() >= kMostPlans)
        m_plans.clear();
    Plan& plan = m_plans[key];
    plan.clear();
    return plan;
}

void GridReachPlans::Clear() {
    m_stamp.Clear();
    m_plans.clear();
}
