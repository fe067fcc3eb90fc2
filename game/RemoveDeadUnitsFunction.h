#pragma once

#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>
#include <vector>

// Collects every member of a group that is no longer on the map, so that an order applied to a
// scenario task leaves the destroyed and withdrawn units behind. It walks the whole group.
class RemoveDeadUnitsFunction : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    std::vector<ScenRealForce*> forces;
};
