#include "ai/planning/PressureFactor.h"

#include "foundation/FixedMath.h"
#include "scenario/forces/ScenTask.h"

CKepFloat GetPressureFactorAt(const KSPoint<int32_t>& point, const KSPoint<int32_t>& reference,
                              int32_t octant) {
    const CKepFloat across(4);
    const CKepFloat dx(point.GetX() - reference.GetX());
    const CKepFloat dy(point.GetY() - reference.GetY());
    const CKepFloat length = FixedHypot(dx, dy);
    if (length <= CKepFloat())
        return across;
    // The octant's unit vector as the polar offset lays it out: (-sin a, -cos a).
    const CKepFloat angle = ScenTask::GetSectorAngle(octant);
    const CKepFloat cosine = (-FixedSin(angle) * dx - FixedCos(angle) * dy) / length;
    return across + CKepFloat::FromRaw(3072) * cosine;
}
