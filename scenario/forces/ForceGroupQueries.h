#pragma once

// Questions the planners ask of a force group by walking it.
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>

class ScenForceGroup;
class ScenRealForce;

// The member nearest the point within the range; the first visited wins a tie.
class GetClosestUnitFunction : public ForceGroupProcessFunction {
public:
    // No member this far away or further is ever the nearest.
    static constexpr int32_t kNoDistance = 99999;

    GetClosestUnitFunction(const KSPoint<int32_t>& point, int32_t range) : point(point), range(range) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    ScenRealForce* closest = nullptr;
    KSPoint<int32_t> point;
    int32_t range;
    int32_t bestDistance = kNoDistance;
};

// The engagement value of the members within the range of the point, weighed by their
// effectiveness; a routing member counts half.
class GetEngValueWithinRangeOfLocFunction : public ForceGroupProcessFunction {
public:
    GetEngValueWithinRangeOfLocFunction(const KSPoint<int32_t>& point, int32_t range)
        : point(point), range(range) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    CKepFloat total;
    KSPoint<int32_t> point;
    int32_t range;
};

// The group's member nearest the point among those closer than the range, or null.
ScenRealForce* GetClosestUnit(const ScenForceGroup& group, int32_t range, const KSPoint<int32_t>& point);
// The summed engagement value of the group's members closer to the point than the range.
CKepFloat GetEngValueWithinRangeOfLoc(const ScenForceGroup& group, int32_t range,
                                      const KSPoint<int32_t>& point);
