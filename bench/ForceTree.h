#pragma once

// The force tree of a side's top group as the benchmarks take it: 600 forces, four sub-units under
// each force, level by level, six levels from the top force down, every one on the map.
#include "persistence/CKepDatabase.h"
#include "scenario/forces/ScenRealForce.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kTreeForces = 600;
inline constexpr int32_t kTreeLevels = 6;
inline constexpr int32_t kTreeSubUnitsEach = 4;

// Every force of the template (or none) with the head count; answers the top force.
inline ScenRealForce* BuildForceTree(CKepDatabase& database, EstabForce* estab = nullptr, int32_t count = 0) {
    const auto addForce = [&] {
        auto* force = new ScenRealForce;
        database.Add(force);
        force->SetEstabForce(estab);
        force->SetCount(count);
        force->SetMapStatus(kMapStatusOnMap);
        return force;
    };
    std::vector<ScenRealForce*> level{addForce()};
    ScenRealForce* top = level.front();
    int32_t forces = 1;
    for (int32_t depth = 1; depth < kTreeLevels && forces < kTreeForces; ++depth) {
        std::vector<ScenRealForce*> below;
        for (ScenRealForce* parent : level) {
            for (int32_t index = 0; index < kTreeSubUnitsEach && forces < kTreeForces; ++index, ++forces) {
                ScenRealForce* subUnit = addForce();
                parent->TransferSubUnit(subUnit, false);
                below.push_back(subUnit);
            }
        }
        level = below;
    }
    return top;
}
