/*
 * Converts between head counts, echelons and the distances, delays and speeds that go with them. A
 * head count or a force's template is first turned into an echelon from 0 to 8, which then picks
 * an entry from a table of nine. Distances are corrected for the group's ratio class, for movement
 * on foot or for the room its formation takes up. The functions keep no state, and they answer
 * with a default or zero when a template, scenario or formation effect is absent. Every table must
 * stay in the same order, largest echelon first.
 */
#include "ai/planning/EchelonMeasures.h"

#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int32_t, kEchelonLevels> kOrdersDelayMinutes{240, 180, 120, 90, 60, 45, 30, 30, 30};
constexpr std::array<int32_t, kEchelonLevels> kCommandRadius{64000, 32000, 16000, 8000, 4000,
                                                             2000,  1000,  500,   500};
// The least head count of each echelon from the army group down to the platoon.
constexpr std::array<int32_t, kEchelonLevels - 1> kEchelonStrengths{80000, 40000, 20000, 6000,
                                                                    1000,  300,   60,    15};
// In fractions: 0.35, 0.4, 0.45, 0.5, 0.65 and 0.75, then 1 from the company down. The larger the
// body, the slower it moves.
constexpr std::array<CKepFloat, kEchelonLevels> kSpeedFactors{CKepFloat::FromRaw(1434),
                                                              CKepFloat::FromRaw(1638),
                                                              CKepFloat::FromRaw(1843),
                                                              CKepFloat::FromRaw(2048),
                                                              CKepFloat::FromRaw(2662),
                                                              CKepFloat::FromRaw(3072),
                                                              CKepFloat(1),
                                                              CKepFloat(1),
                                                              CKepFloat(1)};
// In fractions: 4, 3, 2.5, 2, 1.5 and 1, then 0.5 from the company down.
constexpr std::array<CKepFloat, kEchelonLevels> kDefaultMoveMultipliers{CKepFloat(4),
                                                                        CKepFloat(3),
                                                                        CKepFloat::FromRaw(10240),
                                                                        CKepFloat(2),
                                                                        CKepFloat::FromRaw(6144),
                                                                        CKepFloat(1),
                                                                        CKepFloat::FromRaw(2048),
                                                                        CKepFloat::FromRaw(2048),
                                                                        CKepFloat::FromRaw(2048)};
// In fractions: 2, 1.75, 1.5, 1.25, about 1.15 and 1, then 0.5 from the company down.
constexpr std::array<CKepFloat, kEchelonLevels> kDeploymentMultipliers{CKepFloat(2),
                                                                       CKepFloat::FromRaw(7168),
                                                                       CKepFloat::FromRaw(6144),
                                                                       CKepFloat::FromRaw(5120),
                                                                       CKepFloat::FromRaw(4710),
                                                                       CKepFloat(1),
                                                                       CKepFloat::FromRaw(2048),
                                                                       CKepFloat::FromRaw(2048),
                                                                       CKepFloat::FromRaw(2048)};
constexpr std::array<int32_t, kEchelonLevels> kLookAhead{20000, 10000, 7500, 5000, 3000,
                                                         2000,  1000,  1000, 1000};
constexpr std::array<int32_t, kEchelonLevels> kLookAheadShort{2000, 2000, 2000, 1000, 1000,
                                                              1000, 500,  500,  500};
constexpr int32_t kArmouredLookAhead = 1500;
constexpr CKepFloat kUnmotorisedReach = CKepFloat::FromRaw(3072);

// Makes any number a valid table index: -1 becomes 0 and 12 becomes 8.
int32_t HoldEchelon(int32_t echelon) {
    return std::clamp(echelon, 0, kEchelonLevels - 1);
}

// A force without a template counts as not motorised, so its reach is cut.
bool IsMotorised(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab && estab->IsMotorised();
}

// Three quarters of the distance, in whole metres, when the force is not motorised.
int32_t ScaleForMovement(int32_t metres, const ScenRealForce& force) {
    return IsMotorised(force) ? metres : ToInt(CKepFloat(metres) * kUnmotorisedReach);
}

// The table's distance for the group's echelon when values are given, else for the template's.
int32_t LookAhead(const std::array<int32_t, kEchelonLevels>& table, const ScenRealForce& force,
                  const ForceGroupValues* values) {
    const EstabForce* estab = force.GetEstabForce();
    // After this check the template is there whenever the values are not, which the choice of
    // echelon below relies on.
    if (!values && !estab)
        return 0;
    const int32_t echelon = values ? GetEchelonForStrength(values->personnel) : estab->GetFigures().echelon;
    // Only a template's echelon can fail here, since a head count gives 0 to 8. Unlike
    // GetForceEchelon, which holds such a number at the nearest end, this yields no distance.
    if (echelon < 0 || echelon >= kEchelonLevels)
        return 0;
    // The class is the one kWideRatioClass names, and the addition is the same for both tables: a
    // battalion group looks 2000 + 1500 = 3500 metres ahead, or 1000 + 1500 = 2500 in the short
    // form. A force taken by its template gets no addition.
    const int32_t armoured = values && values->GetRatioClass() == 1 ? kArmouredLookAhead : 0;
    return table[static_cast<size_t>(echelon)] + armoured;
}
} // namespace

int32_t GetEchelonDistance(const ScenRealForce& force, const ForceGroupValues* values) {
    return LookAhead(kLookAhead, force, values);
}

int32_t GetEchelonDistanceShort(const ScenRealForce& force, const ForceGroupValues* values) {
    return LookAhead(kLookAheadShort, force, values);
}

int32_t GetFormationExtent(const ForceGroupValues& values) {
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, kFormationVee, values.personnel, kNullLocation, true);
    // Half the mean of the two sides: 400 by 200 metres has a mean of 300 and so a radius of 150.
    return (frontage + depth) / 4;
}

int32_t GetForceEchelon(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    // The default figures stand in for an absent template, and holding the result lets callers
    // index tables with it directly.
    return HoldEchelon(estab ? estab->GetFigures().echelon : EstabForce::Figures().echelon);
}

// Finds the first threshold the head count reaches. This works only while the thresholds fall from
// left to right, and the position found is the echelon: 700 men miss 1000 but reach 300 at
// position 5, a battalion. Fewer than 15, zero and negative counts reach none and give 8, a
// section.
int32_t GetEchelonForStrength(int32_t headCount) {
    const auto reached = std::find_if(kEchelonStrengths.begin(), kEchelonStrengths.end(),
                                      [headCount](int32_t least) { return headCount >= least; });
    return static_cast<int32_t>(reached - kEchelonStrengths.begin());
}

KSDuration GetEchelonOrdersDelay(int32_t echelon) {
    return KSDuration(kOrdersDelayMinutes[HoldEchelon(echelon)]);
}

// A battalion adds its own 45 minutes and the company's 30 to make 75. A negative echelon starts
// from the army group, so it is not counted more than once, and below the company the loop never
// runs.
KSDuration GetOrdersChainDelay(int32_t echelon) {
    KSDuration total(0);
    for (int32_t below = std::max(echelon, 0); below <= kEchelonCompany; ++below)
        total = total + GetEchelonOrdersDelay(below);
    return total;
}

// Only the first force's echelon sets the radius, so swapping the two can change the result. The
// cut applies once for each force on foot: a battalion's 2000 metres become 1500 with one and 1125
// with two.
int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second) {
    const int32_t radius = kCommandRadius[GetForceEchelon(first)];
    return ScaleForMovement(ScaleForMovement(radius, first), second);
}

// The factor is a share of the whole group: 1200 men at 0.5 count as 600. The echelon lookups for
// a share go by this number, so a small share of a large group is treated as a small unit.
int32_t GetGroupStrength(const ForceGroupValues& values, CKepFloat factor) {
    return ToInt(CKepFloat(values.personnel) * factor);
}

CKepFloat GetEchelonScaledValue(int32_t strength, int32_t formationType) {
    const CKepFloat speed = kSpeedFactors[static_cast<size_t>(GetEchelonForStrength(strength))];
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    // Without a scenario or effects for the formation, the echelon's factor stands alone.
    return effects ? speed * effects->GetTimingFactor() : speed;
}

// For 8000 men at a full share, a division, this gives 2000 * 2 = 4000 metres, or 6000 in the wide
// class.
int32_t GetDefaultMoveDistance(const ForceGroupValues& values, CKepFloat factor) {
    const int32_t base = values.GetRatioClass() == kWideRatioClass ? 3000 : 2000;
    const size_t echelon = static_cast<size_t>(GetEchelonForStrength(GetGroupStrength(values, factor)));
    return ToInt(CKepFloat(base) * kDefaultMoveMultipliers[echelon]);
}

int32_t GetDeploymentDistance(const ForceGroupValues& values, CKepFloat factor) {
    const int32_t base = values.GetRatioClass() == kWideRatioClass ? 3000 : 1000;
    const int32_t strength = GetGroupStrength(values, factor);
    // The multiplier goes by the full share, while the Vee below is formed from two thirds of it:
    // 900 men use the battalion's multiplier but the footprint of 600.
    const size_t echelon = static_cast<size_t>(GetEchelonForStrength(strength));
    int32_t frontage = 0;
    int32_t depth = 0;
    // At least one man is passed, so a tiny share still asks for a real formation. Of the two
    // results only the depth is used; a depth of 200 metres adds 100.
    GetFormationFootprint(frontage, depth, kFormationVee,
                          std::max(1, ToInt(CKepFloat(strength) * kFixedTwoThirds)), kNullLocation, false);
    return ToInt(CKepFloat(base) * kDeploymentMultipliers[echelon]) + depth / 2;
}
