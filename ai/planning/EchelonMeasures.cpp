#include "ai/planning/EchelonMeasures.h"

#include "data/estab/EstabForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int32_t, kEchelonLevels> kOrdersDelayMinutes{240, 180, 120, 90, 60, 45, 30, 30, 30};
constexpr std::array<int32_t, kEchelonLevels> kCommandRadius{64000, 32000, 16000, 8000, 4000,
                                                             2000,  1000,  500,   500};
// The least head count of each echelon from the army group down to the platoon.
constexpr std::array<int32_t, kEchelonLevels - 1> kEchelonStrengths{80000, 40000, 20000, 6000,
                                                                    1000,  300,   60,    15};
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
} // namespace

int32_t GetForceEchelon(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return HoldEchelon(estab ? estab->GetFigures().echelon : EstabForce::Figures().echelon);
}

int32_t GetEchelonForStrength(int32_t headCount) {
    const auto reached = std::find_if(kEchelonStrengths.begin(), kEchelonStrengths.end(),
                                      [headCount](int32_t least) { return headCount >= least; });
    return static_cast<int32_t>(reached - kEchelonStrengths.begin());
}

KSDuration GetEchelonOrdersDelay(int32_t echelon) {
    return KSDuration(kOrdersDelayMinutes[HoldEchelon(echelon)]);
}

int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second) {
    const int32_t radius = kCommandRadius[GetForceEchelon(first)];
    return ScaleForMovement(ScaleForMovement(radius, first), second);
}
