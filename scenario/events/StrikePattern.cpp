/*
 * Turns shells, bombs or a demolition charge into a square on the ground and measures how much of
 * it lies on a force. The Make functions work out an area first and take the radius back from it
 * by a square root; the radius times 0.886 is half the side of the square. The overlap and the
 * area of that square then feed ShareOverlap, which writes the result into the force's record.
 * Nothing is kept between calls.
 */
#include "scenario/events/StrikePattern.h"

#include "foundation/FixedMath.h"
#include "scenario/core/ForceInArea.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace {
// 0.886: the half side of the square with the area of the unit circle.
constexpr CKepFloat kSquareOfCircle = CKepFloat::FromRaw(3629);

struct StrikeSize {
    int32_t aircraftFactor;
    int32_t bombsPerPass;
    int32_t scatterRadius;
};
// The strike size indexes this table directly, so it must already be 0 to 2.
constexpr std::array<StrikeSize, AirStrikeLoad::kSizes> kStrikeSizes = {
    {{4, 1, 50}, {8, 4, 100}, {16, 16, 300}}};
constexpr int32_t kMostPasses = 8;
// Less than 1% of the square on a force, or of the force under the square, does it no harm.
constexpr CKepFloat kLeastShare = CKepFloat::FromRaw(41);

// A square of 50 km a side has 2,500,000,000 square metres, more than 32 bits hold, and comes out
// as 2,147,483,647.
int32_t HeldArea(int64_t area) {
    return static_cast<int32_t>(std::clamp<int64_t>(area, 0, std::numeric_limits<int32_t>::max()));
}

// Strength, radius and charge value by crossing kind 0-5.
struct DemolitionCharge {
    CKepFloat strength;
    int32_t radius = 0;
    int32_t value = 0;
};
constexpr std::array<DemolitionCharge, 6> kDemolitionCharges = {{{CKepFloat(), 0, 0},
                                                                 {CKepFloat(2), 50, 250},
                                                                 {CKepFloat(4), 100, 500},
                                                                 {CKepFloat(4), 200, 1000},
                                                                 {CKepFloat(8), 300, 2000},
                                                                 {CKepFloat(8), 300, 2000}}};
} // namespace

// A radius of 200 m gives a half side of 177 m, so an aim point at 1000, 1000 yields a square from
// 823 to 1177 on both axes.
KSRect<int32_t> PatternSquare(const KSPoint<int32_t>& aim, CKepFloat radius) {
    const int32_t half = ToInt(radius * kSquareOfCircle);
    return {aim.GetX() - half, aim.GetY() - half, aim.GetX() + half, aim.GetY() + half};
}

int32_t PatternOverlapArea(const KSRect<int32_t>& square, const KSRect<int32_t>& footprint) {
    const int64_t width = int64_t{std::min(square.GetRight(), footprint.GetRight())} -
                          std::max(square.GetLeft(), footprint.GetLeft());
    const int64_t height = int64_t{std::min(square.GetBottom(), footprint.GetBottom())} -
                           std::max(square.GetTop(), footprint.GetTop());
    // Tested before multiplying, because rectangles apart on both axes give two negative lengths
    // whose product would pass for an overlap.
    if (width < 1 || height < 1)
        return 0;
    return HeldArea(width * height);
}

int32_t PatternArea(const KSRect<int32_t>& square) {
    return HeldArea((int64_t{square.GetRight()} - square.GetLeft()) *
                    (int64_t{square.GetBottom()} - square.GetTop()));
}

bool ShareOverlap(ForceInArea& record, int32_t overlap, int32_t squareArea, CKepFloat weight,
                  CKepFloat mostCover) {
    record.areaShare = AreaShare(overlap, squareArea);
    if (record.areaShare < kLeastShare) {
        record.areaShare = CKepFloat();
        return false;
    }
    // The hits add up over calls while the shares are overwritten: 2,500 of 10,000 square metres
    // is a share of 0.25, so a weight of 8 adds 2.
    record.hits += record.areaShare * weight;
    const ScenRealForce& force = *record.force;
    // Measured against frontage times depth, not the rectangle that gave the overlap, so the
    // quotient may pass 1 and needs the cap. Without frontage or depth the cover is 0 and the call
    // returns false.
    record.footprintCover =
        std::min(AreaShare(overlap, HeldArea(int64_t{force.GetFrontage()} * force.GetDepth())), mostCover);
    if (record.footprintCover < kLeastShare) {
        record.areaShare = CKepFloat();
        return false;
    }
    return true;
}

CKepFloat AreaShare(int32_t area, int32_t ofArea) {
    return ofArea > 0 ? FixedRatioSaturated(area, ofArea) : CKepFloat();
}

CKepFloat BombardmentPattern::GetArea() const {
    return CKepFloat::FromRaw(static_cast<int32_t>(std::min<int64_t>(areaRaw, kFixedMax.GetRaw())));
}

BombardmentPattern MakeBombardmentPattern(int32_t weapons, CKepFloat burstRadius) {
    BombardmentPattern pattern;
    const int64_t diameter = 2 * int64_t{burstRadius.GetRaw()};
    const int64_t circle =
        ((diameter * diameter) >> CKepFloat::kFractionBits) * kFixedPi.GetRaw() >> CKepFloat::kFractionBits;
    pattern.areaRaw = std::max<int64_t>(0, circle * weapons);
    // Starts from the 64-bit area, not from GetArea, so that the 20.12 limit does not shrink the
    // radius. Four guns of 50 m give about 200 m.
    const int64_t quotient = pattern.areaRaw * CKepFloat::kOne / kFixedPi.GetRaw();
    // Rooting four times the value, adding one and halving rounds to nearest: for 7, the root of
    // 28 is 5 and the result 3, where a plain floor gives 2.
    const int64_t radius = (ExactSqrt(4 * quotient * CKepFloat::kOne) + 1) / 2;
    pattern.radius = CKepFloat::FromRaw(static_cast<int32_t>(std::min<int64_t>(radius, kFixedMax.GetRaw())));
    return pattern;
}

// Size 1, type 3 and two aircraft make 16 sorties: 8 passes 2 minutes apart, 32 bombs, a radius of
// about 184 m and a half side of 163 m.
AirStrikeLoad MakeAirStrikeLoad(int32_t strikeSize, int32_t strikeType, int32_t aircraft) {
    const StrikeSize& size = kStrikeSizes[static_cast<size_t>(strikeSize)];
    AirStrikeLoad strike;
    const int32_t sorties = size.aircraftFactor * aircraft;
    if (strikeType == AirStrikeLoad::kMultiplePasses)
        strike.passes = std::clamp(sorties, 1, kMostPasses);
    strike.passIntervalMinutes = sorties / strike.passes;
    strike.scatterRadius = size.scatterRadius;
    strike.load = CKepFloat(size.bombsPerPass * strike.passes);
    const CKepFloat scale = std::max(strike.load / CKepFloat(2), CKepFloat(1));
    // The largest load, 128 bombs, covers about 427,500 square metres, under the 20.12 limit of
    // 524,288; larger table values or more passes could overflow it.
    strike.area = kFixedPi * AirStrikeLoad::kBombRadius * AirStrikeLoad::kBombRadius * scale;
    strike.radius = FixedSqrt(strike.area / kFixedPi);
    strike.halfSide = ToInt(strike.radius * kSquareOfCircle);
    return strike;
}

DemolitionBlast MakeDemolitionBlast(int32_t crossingKind) {
    // An unknown kind gets the empty charge, like kind 0, and so a blast without strength or
    // extent.
    const bool known = crossingKind >= 0 && crossingKind < static_cast<int32_t>(kDemolitionCharges.size());
    const DemolitionCharge charge =
        known ? kDemolitionCharges[static_cast<size_t>(crossingKind)] : DemolitionCharge{};
    DemolitionBlast blast;
    blast.effect.passes = 1;
    blast.effect.load = charge.strength;
    blast.effect.baseRadius = CKepFloat(charge.radius);
    blast.effect.effectArea = kFixedPi * blast.effect.baseRadius * blast.effect.baseRadius;
    blast.effect.effectRadius = FixedSqrt(blast.effect.effectArea / kFixedPi);
    blast.chargeValue = CKepFloat(charge.value);
    blast.halfSide = ToInt(blast.effect.effectRadius * kSquareOfCircle);
    return blast;
}

int64_t ExactSqrt(int64_t n) {
    if (n <= 0)
        return 0;
    int64_t low = 0;
    // 3037000499 is the largest whole number whose square fits in 64 signed bits.
    int64_t high = std::min<int64_t>(n, 3037000499);
    while (low < high) {
        // Rounding the middle up keeps it above low, so the loop ends and the division below never
        // meets zero.
        const int64_t middle = low + (high - low + 1) / 2;
        if (middle <= n / middle)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
