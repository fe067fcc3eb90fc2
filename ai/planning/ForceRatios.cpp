#include "ai/planning/ForceRatios.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>

namespace {
constexpr CKepFloat kMostMenPerVehicle = CKepFloat(10);

// Which layers price the force's losses, and whether the losses stop at the force's armour.
struct PowerLayers {
    int32_t personnelFire;
    int32_t armourFire;
    bool capped;
};

int32_t EstimatePowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force,
                        const PowerLayers& layers) {
    const ScenSideIntel* intel = force.GetSideIntel();
    const EstabForce* estab = force.GetEstabForce();
    if (!intel || !estab)
        return 0;
    const GridLoc cell(point);
    const CKepFloat personnelFire(intel->GetLayerAt(layers.personnelFire, cell));
    const CKepFloat armourFire(intel->GetLayerAt(layers.armourFire, cell));
    const int32_t targetClass = estab->GetFigures().targetClass;
    if (targetClass != kTargetHard && targetClass != kTargetMixed)
        return targetClass == kTargetSoft ? ToInt(personnelFire) : 0;
    const CKepFloat armourPerAfv = force.GetArmourPerAfv();
    const int32_t afvs = force.GetAfvCount();
    const int32_t vehicles = targetClass == kTargetHard ? afvs : afvs + force.GetOtherVehicleCount();
    if (vehicles == 0 || static_cast<uint16_t>(force.GetStrengthA()) == 0 || armourPerAfv <= CKepFloat())
        return ToInt(personnelFire);
    CKepFloat armourLost = armourFire / armourPerAfv;
    if (layers.capped)
        armourLost = std::min(armourLost, CKepFloat(afvs));
    const CKepFloat menPerVehicle = CKepFloat(estab->GetFigures().personnel) / CKepFloat(vehicles);
    if (targetClass == kTargetHard || point == force.GetLocation())
        return ToInt(armourLost *
                     (layers.capped ? std::min(menPerVehicle, kMostMenPerVehicle) : menPerVehicle));
    const CKepFloat menMissing(estab->GetFigures().personnel - force.GetCount());
    return ToInt(armourLost * menMissing / CKepFloat(vehicles) + personnelFire);
}
} // namespace

int32_t EstimateCombatPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force) {
    return EstimatePowerAt(point, force, {ScenSideIntel::kReachFireA, ScenSideIntel::kReachFireB, true});
}

int32_t EstimateEnemyPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force) {
    return EstimatePowerAt(point, force, {ScenSideIntel::kEnemyFireA, ScenSideIntel::kEnemyFireB, false});
}

CKepFloat EstimateForceRatioStandIn() {
    return CKepFloat(1);
}
