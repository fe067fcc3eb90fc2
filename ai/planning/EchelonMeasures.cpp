#include "ai/planning/EchelonMeasures.h"

#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int32_t, kEchelonLevels> kOrdersDelayMinutes{240, 180, 120, 90, 60, 45, 30, 30, 30};
constexpr std::array<int32_t, kEchelonLevels> kCommandRadius{64000, 32000, 16000, 8000, 4000,
                                                             2000,  1000,  500,   500};
constexpr std::array<int32_t, kEchelonLevels> kLookAhead{20000, 10000, 7500, 5000, 3000,
                                                         2000,  1000,  1000, 1000};
constexpr std::array<int32_t, kEchelonLevels> kLookAheadShort{2000, 2000, 2000, 1000, 1000,
                                                              1000, 500,  500,  500};
// The smallest head count of each echelon but the last.
constexpr std::array<int32_t, kEchelonLevels - 1> kEchelonStrength{80000, 40000, 20000, 6000,
                                                                   1000,  300,   60,    15};
constexpr int32_t kArmouredLookAhead = 1500;
constexpr CKepFloat kUnmotorisedReach = CKepFloat::FromRaw(3072);

int32_t HoldEchelon(int32_t echelon) {
    return std::clamp(echelon, 0, kEchelonLevels - 1);
}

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
    if (!values && !estab)
        return 0;
    const int32_t echelon = values ? GetEchelonForStrength(values->personnel) : estab->GetFigures().echelon;
    if (echelon < 0 || echelon >= kEchelonLevels)
        return 0;
    const int32_t armoured = values && values->GetRatioClass() == 1 ? kArmouredLookAhead : 0;
    return table[static_cast<size_t>(echelon)] + armoured;
}
} // namespace

int32_t GetEchelonForStrength(int32_t headCount) {
    const auto found = std::find_if(kEchelonStrength.begin(), kEchelonStrength.end(),
                                    [headCount](int32_t least) { return headCount >= least; });
    return static_cast<int32_t>(found - kEchelonStrength.begin());
}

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
    return (frontage + depth) / 4;
}

int32_t GetForceEchelon(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return HoldEchelon(estab ? estab->GetFigures().echelon : EstabForce::Figures().echelon);
}

KSDuration GetEchelonOrdersDelay(int32_t echelon) {
    return KSDuration(kOrdersDelayMinutes[HoldEchelon(echelon)]);
}

int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second) {
    const int32_t radius = kCommandRadius[GetForceEchelon(first)];
    return ScaleForMovement(ScaleForMovement(radius, first), second);
}
