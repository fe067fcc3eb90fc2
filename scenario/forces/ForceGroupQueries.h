#pragma once

// Questions the planners ask of a force group by walking it.
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>
#include <vector>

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

// Appends the units that can give on-call fire support to the group's subject now: the subject
// itself, the group's direct sub-units, those of the core groups up the chain of command (weighed
// down by the distance in the chain, one draw each), and, with the player's tasks included, those of
// the tasks of the subject's player unless the player keeps the staff's support to itself. A unit
// can appear more than once.
void CollectOnCallSupportUnits(const ScenForceGroup& group, std::vector<SupportUnitEntry>& units,
                               bool includePlayerTasks);

// The group's member nearest the point among those closer than the range, or null.
ScenRealForce* GetClosestUnit(const ScenForceGroup& group, int32_t range, const KSPoint<int32_t>& point);
// The summed engagement value of the group's members closer to the point than the range.
CKepFloat GetEngValueWithinRangeOfLoc(const ScenForceGroup& group, int32_t range,
                                      const KSPoint<int32_t>& point);
// Restricts group a to the units that b holds: 0 when a keeps all of them, 1 when it lost some,
// 2 when b lacks a's subject or none is left (a is then empty).
int32_t VerifyPartOf(ScenForceGroup& a, const ScenForceGroup& b);
// Appends the group's direct sub-units that are on the map, headquarters and not artillery.
void CollectOnMapForces(const ScenForceGroup& group, std::vector<CKepPtr<ScenRealForce>>& forces);
// Merges into the target the part of the group headed by each direct sub-unit that is on the map,
// not static, and can bombard, or is artillery whose part can.
void ForceGroupCopyMembers(const ScenForceGroup& group, ScenForceGroup& target);
// Smaller formations first: whether a's subject is of a lower echelon than b's.
bool CompareGroupsByEchelon(const CKepPtr<ScenForceGroup>& a, const CKepPtr<ScenForceGroup>& b);
