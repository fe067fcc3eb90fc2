/*
 * Sorts vectors into octants by comparisons alone and instantiates the geometry templates for both
 * coordinate types.
 */
#include "foundation/KSGeometry.h"

// Exact diagonals go to the sector nearer north or south, so (4, 4) gives 4; the zero vector gives
// 0.
int32_t FixedOctant(CKepFloat x, CKepFloat y) {
    const CKepFloat zero;
    if (x > zero) {
        if (y > zero)
            return y < x ? 3 : 4;
        return -y < x ? 2 : 1;
    }
    if (y > zero)
        return y < -x ? 6 : 5;
    return -y < -x ? 7 : 0;
}

// Every member of every instantiation compiled once here.
template class KSSize<int32_t>;
template class KSSize<CKepFloat>;
template class KSPoint<int32_t>;
template class KSPoint<CKepFloat>;
template class KSRect<int32_t>;
template class KSRect<CKepFloat>;
template class KSPolarCoord<int32_t>;
template class KSPolarCoord<CKepFloat>;
