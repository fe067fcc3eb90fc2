#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/ScenCombatLists.h"

#include <cstdint>

struct ForceInArea;

// Where a load of shells or bombs falls: a square centred on the aim point with the area of the
// circle of the load's effect radius, and how much of it lies on a force's footprint. Bombardment
// and air strike share this geometry; they differ in how the radius comes about.

// The square with the area of the circle of the radius: the aim point plus and minus the radius x
// 0.886 on both axes, in whole metres.
KSRect<int32_t> PatternSquare(const KSPoint<int32_t>& aim, CKepFloat radius);

// The overlap of a pattern square with a footprint; 0 unless it is at least 1 m wide and high.
int32_t PatternOverlapArea(const KSRect<int32_t>& square, const KSRect<int32_t>& footprint);

// The square's area in square metres, held to the largest whole number.
int32_t PatternArea(const KSRect<int32_t>& square);

// Works the overlap of a pattern square with a force's footprint into the force's record: the share
// of the square that lies on the force, the weight that falls on it and the share of the force's
// frontage by depth under the square, held to the most cover. False, with the area share 0, when
// either share is below 1%: the pattern then does the force no harm.
bool ShareOverlap(ForceInArea& record, int32_t overlap, int32_t squareArea, CKepFloat weight,
                  CKepFloat mostCover);

// a / b by the halving rule, so that squares of a square kilometre do not overflow; 0 for a
// square without area.
CKepFloat AreaShare(int32_t area, int32_t ofArea);

// The pattern of a bombardment weapon line: N guns of burst radius b cover N x pi x (2b)^2, kept
// in 64 bits because 36 guns of 50 m pass what 20.12 holds; the radius is sqrt(area / pi), taken
// exactly and brought to the nearest 1/4096.
struct BombardmentPattern {
    int64_t areaRaw = 0;
    CKepFloat radius;

    // The area as 20.12, held to the largest value.
    CKepFloat GetArea() const;
};
BombardmentPattern MakeBombardmentPattern(int32_t weapons, CKepFloat burstRadius);

// The bomb load of an air strike: its passes, the minutes between them, the bombs, the area they
// cover and its radius, and the half side of the struck square.
struct AirStrikeLoad {
    // The strike sizes 0, 1 and 2.
    static constexpr int32_t kSizes = 3;
    // A strike of this type flies several passes; any other flies one.
    static constexpr int32_t kMultiplePasses = 3;
    // r0, the reach of one bomb: 46.11 m.
    static constexpr CKepFloat kBombRadius = CKepFloat::FromRaw(188867);

    int32_t passes = 1;
    int32_t passIntervalMinutes = 0;
    CKepFloat load;
    CKepFloat area;
    CKepFloat radius;
    int32_t halfSide = 0;
    int32_t scatterRadius = 0;
};
// The size must lie within 0..2.
AirStrikeLoad MakeAirStrikeLoad(int32_t strikeSize, int32_t strikeType, int32_t aircraft);

// The charge that blows a crossing of a kind, laid as one pass of an area weapon without a weapon
// over the circle of its radius, with the weight of its charge and the half side of its square.
// A blown crossing has no charge.
struct DemolitionBlast {
    WeaponEffect effect;
    CKepFloat chargeValue;
    int32_t halfSide = 0;
};
DemolitionBlast MakeDemolitionBlast(int32_t crossingKind);

// The floor of the square root of a non-negative 64-bit number, exact.
int64_t ExactSqrt(int64_t n);
