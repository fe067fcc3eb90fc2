#include "ai/planning/PressureFactor.h"

#include "foundation/FixedMath.h"
#include "scenario/forces/ScenTask.h"

namespace {
constexpr CKepFloat kAcross = CKepFloat(4);
constexpr CKepFloat kPressureWeight = CKepFloat::FromRaw(3072);
constexpr CKepFloat kAspectWeight = CKepFloat(3);

// 4.0 plus the weight times the cosine of the angle between the direction of the angle and the
// way from the reference point to the point; 4.0 where the way has no direction.
CKepFloat WeighDirection(const KSPoint<int32_t>& point, const KSPoint<int32_t>& reference, CKepFloat angle,
                         CKepFloat weight) {
    const CKepFloat dx(point.GetX() - reference.GetX());
    const CKepFloat dy(point.GetY() - reference.GetY());
    const CKepFloat length = FixedHypot(dx, dy);
    if (length <= CKepFloat())
        return kAcross;
    const KSPolarCoord<CKepFloat> unit(angle, CKepFloat(1));
    const CKepFloat cosine = (unit.ToPointX() * dx + unit.ToPointY() * dy) / length;
    return kAcross + weight * cosine;
}
} // namespace

CKepFloat GetPressureFactorAt(const KSPoint<int32_t>& point, const KSPoint<int32_t>& reference,
                              int32_t octant) {
    return WeighDirection(point, reference, ScenTask::GetSectorAngle(octant), kPressureWeight);
}

CKepFloat GetAspectFactor(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b, CKepFloat facing) {
    return WeighDirection(a, b, facing, kAspectWeight);
}
