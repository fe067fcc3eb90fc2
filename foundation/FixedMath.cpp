#include "foundation/FixedMath.h"

#include "foundation/FixedTables.h"

#include <algorithm>
#include <bit>

namespace {
constexpr int32_t kQuarterTurnSteps = 1024;
constexpr int32_t kHalfTurnSteps = 2048;
constexpr int32_t kThreeQuarterTurnSteps = 3072;
constexpr int32_t kTurnSteps = 4096;

// The angle's place in one turn of 4096 steps; any angle, of either sign, reduces to one turn.
int32_t Phase(CKepFloat angle) {
    return (angle / CKepFloat::FromRaw(kFixedTurn)).GetRaw() & (kTurnSteps - 1);
}

// A table value of 16 fraction bits, signed, brought to 12 (negative values round down).
CKepFloat FromSineTable(int32_t index, bool negative) {
    const int32_t value = kFixedSineTable[index];
    return CKepFloat::FromRaw((negative ? -value : value) >> 4);
}
} // namespace

CKepFloat FixedRatio(int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return {};
    return CKepFloat::FromRaw(
        static_cast<int32_t>(static_cast<uint32_t>((int64_t{numerator} * CKepFloat::kOne) / denominator)));
}

CKepFloat FixedRatioSaturated(int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return {};
    constexpr int32_t kLargest = 0x7ffff;
    while (numerator > kLargest || denominator > kLargest) {
        numerator >>= 1;
        denominator >>= 1;
    }
    if (denominator == 0)
        return kFixedMax;
    return CKepFloat(numerator) / CKepFloat(denominator);
}

CKepFloat FixedSin(CKepFloat angle) {
    const int32_t phase = Phase(angle);
    const int32_t q = 2 * phase;
    if (phase < kQuarterTurnSteps)
        return FromSineTable(q, false);
    if (phase < kHalfTurnSteps)
        return FromSineTable(2 * kHalfTurnSteps - q, false);
    if (phase < kThreeQuarterTurnSteps)
        return FromSineTable(q - 2 * kHalfTurnSteps, true);
    return FromSineTable(2 * kTurnSteps - q, true);
}

CKepFloat FixedCos(CKepFloat angle) {
    const int32_t phase = Phase(angle);
    const int32_t q = 2 * phase;
    if (phase < kQuarterTurnSteps)
        return FromSineTable(kHalfTurnSteps - q, false);
    if (phase < kHalfTurnSteps)
        return FromSineTable(q - kHalfTurnSteps, true);
    if (phase < kThreeQuarterTurnSteps)
        return FromSineTable(3 * kHalfTurnSteps - q, true);
    return FromSineTable(q - 3 * kHalfTurnSteps, false);
}

CKepFloat FixedAtan2(CKepFloat y, CKepFloat x) {
    const int64_t absY = y.GetRaw() < 0 ? -int64_t{y.GetRaw()} : y.GetRaw();
    const int64_t absX = x.GetRaw() < 0 ? -int64_t{x.GetRaw()} : x.GetRaw();
    const bool yIsLarger = absY > absX;
    int64_t smaller = std::min(absY, absX);
    int64_t larger = std::max(absY, absX);
    if (larger == 0)
        return {};
    while (smaller > 32768) {
        smaller >>= 1;
        larger >>= 1;
    }
    const uint32_t ratio = static_cast<uint32_t>(smaller << 16) / static_cast<uint32_t>(larger);
    // The largest step whose tangent is at most the ratio.
    int32_t low = 0;
    int32_t high = kQuarterTurnSteps + 1;
    while (low < high - 1) {
        const int32_t middle = low + (high - low) / 2;
        if (ratio < static_cast<uint32_t>(kFixedTangentTable[middle]))
            high = middle;
        else
            low = middle;
    }
    int32_t steps = yIsLarger ? kHalfTurnSteps - low : low;
    if (x.GetRaw() < 0)
        steps = y.GetRaw() < 0 ? steps - kTurnSteps : kTurnSteps - steps;
    else if (y.GetRaw() < 0)
        steps = -steps;
    return CKepFloat::FromRaw(steps * kFixedTurn / 8192);
}

int32_t IntSqrt(int32_t n) {
    if (n <= 0)
        return 0;
    const uint32_t value = static_cast<uint32_t>(n);
    int32_t guess;
    if (value < (1u << 4))
        guess = kFixedRootTable[16 * value] >> 14;
    else if (value < (1u << 8))
        guess = kFixedRootTable[value] >> 12;
    else if (value < (1u << 12))
        guess = kFixedRootTable[value >> 4] >> 10;
    else if (value < (1u << 16))
        guess = kFixedRootTable[value >> 8] >> 8;
    else if (value < (1u << 20))
        guess = kFixedRootTable[value >> 12] >> 6;
    else if (value < (1u << 24))
        guess = kFixedRootTable[value >> 16] >> 4;
    else if (value < (1u << 28))
        guess = kFixedRootTable[value >> 20] >> 2;
    else
        guess = kFixedRootTable[value >> 24];
    // The root is the one g with g(g - 1) <= n < g(g + 1), where the step (n / g + g + 1) / 2
    // stands still. One step from the table's guess lands within two of it: products, not further
    // divisions, find it.
    int64_t root = (n / guess + guess + 1) >> 1;
    while (root * (root - 1) > n)
        --root;
    while (root * (root + 1) <= n)
        ++root;
    return static_cast<int32_t>(root);
}

CKepFloat FixedSqrt(CKepFloat value) {
    if (value.GetRaw() <= 0)
        return {};
    return CKepFloat::FromRaw(IntSqrt(value.GetRaw()) << 6);
}

CKepFloat FixedHypot(CKepFloat u, CKepFloat v) {
    uint64_t absU = u.GetRaw() < 0 ? -int64_t{u.GetRaw()} : u.GetRaw();
    uint64_t absV = v.GetRaw() < 0 ? -int64_t{v.GetRaw()} : v.GetRaw();
    // The halving below stops at the first sum of at most 2^15. Halving both until their sum keeps
    // 17 bits stays above that, so those steps are taken at once and the loop ends the same.
    int shift = std::max(0, static_cast<int>(std::bit_width(absU + absV)) - 17);
    absU >>= shift;
    absV >>= shift;
    while (absU + absV > 32768) {
        absU >>= 1;
        absV >>= 1;
        ++shift;
    }
    const int32_t root = IntSqrt(static_cast<int32_t>(absU * absU + absV * absV));
    return CKepFloat::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(root) << shift));
}

bool FixedWithinDistance(CKepFloat dx, CKepFloat dy, CKepFloat range) {
    return FixedHypot(dx, dy) < range;
}

CKepFloat FixedInterpolate(CKepFloat t, CKepFloat from, CKepFloat to, int32_t mode) {
    t = std::clamp(t, CKepFloat(), CKepFloat(1));
    if (mode == 1)
        t = CKepFloat(1) - t;
    const CKepFloat span = to - from;
    const CKepFloat part = std::min(span * t, span);
    return from + part;
}
