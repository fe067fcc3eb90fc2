#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

// The polar offset of a displacement in whole metres; the zero displacement gives the zero offset.
inline KSPolarCoord<int32_t> OffsetOf(const KSSize<int32_t>& displacement) {
    if (displacement == KSSize<int32_t>())
        return {};
    return KSPolarCoord<int32_t>(displacement);
}

inline KSPolarCoord<int32_t> OffsetOf(int32_t dx, int32_t dy) {
    return OffsetOf(KSSize<int32_t>(dx, dy));
}

// The offset turned by an angle, as a displacement in whole metres.
inline KSSize<int32_t> TurnedDisplacement(const KSPolarCoord<int32_t>& offset, CKepFloat angle) {
    const KSPolarCoord<int32_t> turned(offset.GetAngle() + angle, offset.GetRadius());
    return {turned.GetDX(), turned.GetDY()};
}

// The point at the offset from the anchor, in a frame turned by the angle.
inline KSPoint<int32_t> PointAtOffset(const KSPoint<int32_t>& anchor, const KSPolarCoord<int32_t>& offset,
                                      CKepFloat angle) {
    KSPoint<int32_t> point = anchor;
    point += TurnedDisplacement(offset, angle);
    return point;
}
