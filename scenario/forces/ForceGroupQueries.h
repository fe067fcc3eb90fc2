#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>
#include <vector>

class ScenForceGroup;
class ScenRealForce;

// Questions about force groups that the planners ask by walking a group: which unit is nearest
// to a point, how much fighting power stands near a point, which units of one group another holds,
// which headquarters stand on the map.

// Keeps the unit nearest to the point among those nearer than the range; the first one walked wins
// a tie.
class GetClosestUnitFunction : public ForceGroupProcessFunction {
public:
    GetClosestUnitFunction(const KSPoint<int32_t>& point, int32_t range) : point(point), range(range) {}
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    ScenRealForce* closest = nullptr;
    KSPoint<int32_t> point;
    int32_t range;
    int32_t bestDistance = 99999;
};

// Sums the engagement value, weighed by effectiveness, of the units nearer than the range; a
// routing unit counts half.
class GetEngValueWithinRangeOfLocFunction : public ForceGroupProcessFunction {
public:
    GetEngValueWithinRangeOfLocFunction(const KSPoint<int32_t>& point, int32_t range)
        : point(point), range(range) {}
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    CKepFloat total;
    KSPoint<int32_t> point;
    int32_t range;
};

// Collects into the result, one unit at a time, the walked units that the other group holds.
class VerifyPartOfFunction : public ForceGroupProcessFunction {
public:
    VerifyPartOfFunction(const ScenForceGroup& other, ScenForceGroup& result)
        : other(&other), result(&result) {}
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    const ScenForceGroup* other;
    ScenForceGroup* result;
};

// A unit that can give on-call fire support: how much its fire counts for the supported force,
// 1.0 in the force's own group, less further up the chain of command.
struct SupportUnitEntry {
    CKepPtr<ScenRealForce> force;
    bool allocated = false;
    CKepFloat weight;
};

// The weight of a supporting unit so many levels up the chain of command: its commander's fifth
// rating, turned round on one draw in two, decides how fast it falls, never below 0.2.
CKepFloat GetSupportWeight(const ScenRealForce& unit, int32_t distance);

ScenRealForce* GetClosestUnit(const ScenForceGroup& group, int32_t range, const KSPoint<int32_t>& point);
CKepFloat GetEngValueWithinRangeOfLoc(const ScenForceGroup& group, int32_t range,
                                      const KSPoint<int32_t>& point);
// Restricts group a to the units that b holds: 0 when a keeps all of them, 1 when it lost some,
// 2 when b lacks a's subject or none is left (a is then empty).
int32_t VerifyPartOf(ScenForceGroup& a, const ScenForceGroup& b);
// Appends the group's direct sub-units that are on the map, headquarters and not artillery.
void CollectOnMapForces(const ScenForceGroup& group, std::vector<CKepPtr<ScenRealForce>>& forces);
// Smaller formations first: whether a's subject is of a lower echelon than b's.
bool CompareGroupsByEchelon(const CKepPtr<ScenForceGroup>& a, const CKepPtr<ScenForceGroup>& b);
