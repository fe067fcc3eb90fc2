#include "ai/planning/EchelonMeasures.h"

#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int32_t, kEchelonLevels> kOrdersDelayMinutes{240, 180, 120, 90, 60, 45, 30, 30, 30};
constexpr std::array<int32_t, kEchelonLevels> kCommandRadius{64000, 32000, 16000, 8000, 4000,
                                                             2000,  1000,  500,   500};
constexpr CKepFloat kUnmotorisedReach = CKepFloat::FromRaw(3072);
constexpr std::array<int32_t, kEchelonLevels> kEchelonDurationMinutes{180, 120, 90, 60, 45, 30, 20, 20, 20};
constexpr std::array<int32_t, kEchelonLevels> kReassessIntervalMinutes{180, 120, 100, 80, 60, 40, 20, 20, 20};
// The least head count of echelons 0 to 7; fewer men make a section.
constexpr std::array<int32_t, kEchelonLevels - 1> kEchelonLeastStrength{80000, 40000, 20000, 6000,
                                                                        1000,  300,   60,    15};

int32_t GetEchelonOfStrength(int32_t strength) {
    int32_t echelon = 0;
    while (echelon < kEchelonLevels - 1 && strength < kEchelonLeastStrength[echelon])
        ++echelon;
    return echelon;
}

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

KSDuration GetEchelonOrdersDelay(int32_t echelon) {
    return KSDuration(kOrdersDelayMinutes[HoldEchelon(echelon)]);
}

int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second) {
    const int32_t radius = kCommandRadius[GetForceEchelon(first)];
    return ScaleForMovement(ScaleForMovement(radius, first), second);
}

KSDuration EstimateEchelonDurationStandIn(const ForceGroupValues& values, CKepFloat factor) {
    const int32_t strength = ToInt(CKepFloat(values.personnel) * factor);
    return KSDuration(kEchelonDurationMinutes[GetEchelonOfStrength(strength)]);
}

KSDuration GetEchelonReassessIntervalStandIn(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return KSDuration(kReassessIntervalMinutes[GetEchelonOfStrength(values ? values->personnel : 0)]);
}
