#pragma once

#include "foundation/CKepFloat.h"

#include <cstdint>

// Ratios, trigonometry, roots and interpolation over 20.12 values, all on integer tables so that
// every machine computes the same bits.

// 2 pi as the trigonometry's turn: 25734 raw (6.28271484375), not the rounded 25736.
inline constexpr int32_t kFixedTurn = 25734;

// n / d of two whole numbers, truncating towards zero; 0 when d is 0.
CKepFloat FixedRatio(int32_t numerator, int32_t denominator);
// n / d with both halved while either exceeds 0x7ffff; the largest value when d has become 0,
// and 0 when d was 0.
CKepFloat FixedRatioSaturated(int32_t numerator, int32_t denominator);

CKepFloat FixedSin(CKepFloat angle);
CKepFloat FixedCos(CKepFloat angle);
// The angle of the point (x, y) in -pi..pi; 0 for the zero vector.
CKepFloat FixedAtan2(CKepFloat y, CKepFloat x);

// The integer square root, within one of the true root; 0 for n <= 0.
int32_t IntSqrt(int32_t n);
// A 20.12 square root with a resolution of 1/64; 0 for a <= 0.
CKepFloat FixedSqrt(CKepFloat value);
// The length of the vector (u, v).
CKepFloat FixedHypot(CKepFloat u, CKepFloat v);
bool FixedWithinDistance(CKepFloat dx, CKepFloat dy, CKepFloat range);

// from + (to - from) * t with t clamped to 0..1 (mode 1 interpolates from 'to' backwards), the
// product capped at to - from.
CKepFloat FixedInterpolate(CKepFloat t, CKepFloat from, CKepFloat to, int32_t mode = 0);
