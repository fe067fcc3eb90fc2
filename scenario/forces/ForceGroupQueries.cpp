#include "scenario/forces/ForceGroupQueries.h"

#include "scenario/forces/ScenRealForce.h"

namespace {
constexpr CKepFloat kHalf = CKepFloat::FromRaw(CKepFloat::kOne / 2);
} // namespace

bool GetClosestUnitFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const KSSize<int32_t> offset = point - unit->GetLocation();
    if (!offset.IsShorterThan(range))
        return false;
    if (const int32_t distance = offset.GetLength(); distance < bestDistance) {
        bestDistance = distance;
        closest = unit;
    }
    return false;
}

bool GetEngValueWithinRangeOfLocFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const CKepFloat value(unit->GetStrengthC());
    if (value <= CKepFloat() || !(point - unit->GetLocation()).IsShorterThan(range))
        return false;
    const CKepFloat share = IsRoutedStatus(unit->GetRoutStatus()) ? kHalf : CKepFloat(1);
    total += value * unit->GetStrengthRatio() * share;
    return false;
}

ScenRealForce* GetClosestUnit(const ScenForceGroup& group, int32_t range, const KSPoint<int32_t>& point) {
    GetClosestUnitFunction visitor(point, range);
    ForceGroupWalk(group, visitor, false, nullptr);
    return visitor.closest;
}

CKepFloat GetEngValueWithinRangeOfLoc(const ScenForceGroup& group, int32_t range,
                                      const KSPoint<int32_t>& point) {
    GetEngValueWithinRangeOfLocFunction visitor(point, range);
    ForceGroupWalk(group, visitor, false, nullptr);
    return visitor.total;
}
