#include "scenario/events/ScenBombardEvent.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/CombatLosses.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>
#include <cstddef>

KEP_IMPLEMENT_PERSISTENT(ScenBombardEvent, ScenBombardEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kBombardExertion = CKepFloat::FromRaw(5120);
constexpr CKepFloat kLightCalibre = CKepFloat(50);
constexpr CKepFloat kMediumCalibre = CKepFloat(88);

// Below a third of the establishment's load of shells a line fires one rate slower.
constexpr CKepFloat kLowAmmunition = FixedRaw(1352);
// A mortar bomb pierces two thirds of what a shell of its effect would.
constexpr CKepFloat kMortarPenetration = FixedRaw(2732);
constexpr int32_t kBombardmentMode = 0;

enum VehicleFace : size_t { kFront = 0, kSide = 1, kRear = 2, kTop = 3 };

// What the lines fired in the minute: the shells, their weight, the widest pattern and the
// animation's kind and count.
struct Salvo {
    int32_t shells = 0;
    CKepFloat weight;
    CKepFloat radius;
    int32_t displayKind = ScenBombardEvent::kFirstDisplayKind;
    int32_t displayCount = 0;
};

// The display kinds of bombardment from light mortars to rockets.
enum DisplayKind : int32_t {
    kLightShells = 4,
    kLightGuns = 5,
    kMediumGuns = 6,
    kHeavyGuns = 7,
    kRockets = 8
};

int32_t KindOfWeapon(int32_t weaponKind, CKepFloat calibre) {
    if (weaponKind == kWeaponRocketLauncher)
        return kRockets;
    if (calibre <= kLightCalibre)
        return kLightGuns;
    return calibre <= kMediumCalibre ? kMediumGuns : kHeavyGuns;
}

bool Outranks(int32_t weaponKind, CKepFloat calibre, int32_t kind) {
    if (weaponKind == kWeaponRocketLauncher)
        return kind >= kLightShells && kind <= kHeavyGuns;
    if (weaponKind != kWeaponGun)
        return false;
    switch (kind) {
    case kLightShells:
        return true;
    case kLightGuns:
        return calibre > kLightCalibre;
    case kMediumGuns:
        return calibre > kMediumCalibre;
    default:
        return false;
    }
}
// 0.9 for the worst to 1.0 for the best.
CKepFloat FiringFactor(CKepFloat rating) {
    return FixedInterpolate(rating, FixedRaw(3686), kFixedOne);
}

// Fires one line: its crews are taken from the men left, its rate may fall with its ammunition,
// and its load and pattern are filled in.
void FireLine(ScenRealForce& firer, WeaponEffect& line, int32_t& men, int32_t& rate, Salvo& salvo) {
    const EstabWeapon& weapon = *line.weapon;
    const int32_t needed = line.passes * weapon.GetFigures().crew;
    // A weapon that needs no crew fires whole.
    const CKepFloat share = needed > 0 ? std::min(kFixedOne, FixedRatio(men, needed)) : kFixedOne;
    men -= std::min(needed, men);
    const EstabFireEntry& entry = weapon.GetFireEntry(kFireBombard);
    const EstabAmmo* ammo = entry.ammo.Get();
    const int32_t held = ammo ? firer.GetAmmoQuantity(ammo) : 0;
    const EstabForce* estab = firer.GetEstabForce();
    const int32_t full = estab && ammo ? estab->GetAmmoQuantity(ammo) : 0;
    if (CKepFloat(held) < kLowAmmunition * CKepFloat(full))
        rate = std::max(0, rate - 1);
    const CKepFloat perMinute = weapon.GetRateOfFire(kFireBombard, rate);
    const CKepFloat fatigue = firer.GetFatigueFraction();
    int32_t shells = RandomRound(
        ((((perMinute * FiringFactor(firer.ReadCohesion())) * FiringFactor(firer.ReadTraining())) *
          FiringFactor(kFixedOne - fatigue)) *
         CKepFloat(line.passes)) *
        share);
    // A damaged holding below none fires nothing.
    shells = std::clamp(shells, 0, std::max(held, 0));
    line.load = CKepFloat(shells);
    salvo.shells += shells;
    if (ammo)
        firer.SetAmmoValue(ammo, held - shells);
    salvo.weight += entry.shellWeight * CKepFloat(shells);
    line.baseRadius = CKepFloat(entry.burstRadius);
    const BombardmentPattern pattern = MakeBombardmentPattern(line.passes, line.baseRadius);
    line.effectArea = pattern.GetArea();
    line.effectRadius = pattern.radius;
    salvo.radius = std::max(salvo.radius, line.effectRadius);
    ScenBombardEvent::UpdateDisplayKind(weapon.GetWeaponFigures().weaponType,
                                        CKepFloat(weapon.GetWeaponFigures().weaponValue1), shells,
                                        salvo.displayKind, salvo.displayCount);
}

// Each pattern counts the force afresh, so that a force under several loads is not counted twice.
void CountComposition(ForceInArea& record) {
    record.menOnFoot = 0;
    record.menInOpenTopVehicles = 0;
    record.menInClosedVehicles = 0;
    record.openTopVehicles = 0;
    record.closedVehicles = 0;
    record.vehicleSize = CKepFloat();
    record.force->FillIndirectFireRecord(record);
}

// The face a shell strikes: the top half the time, then the sides, the front and the rear.
size_t StruckFace(CKepFloat u) {
    if (u <= kFixedHalf)
        return kTop;
    if (u <= FixedRaw(3277))
        return kSide;
    return u <= FixedRaw(3686) ? kFront : kRear;
}

// The line's piercing power; a load without a weapon (a demolition) pierces by the weight that
// fell on the force for each of its charges, and nothing without charges.
CKepFloat Penetration(const ForceInArea& record, const WeaponEffect& load) {
    if (!load.weapon)
        return load.load > CKepFloat() ? record.hits / load.load : CKepFloat();
    const CKepFloat effect = load.weapon->GetShellWeight(kFireBombard);
    return load.weapon->GetWeaponFigures().weaponType == kWeaponMortar ? effect * kMortarPenetration : effect;
}

bool ShownToFirer(const ScenRealForce& firer) {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    const ScenHumanPlayer* player = firer.GetHumanPlayer();
    return document && player && document->GetLocalPlayer() == player;
}
} // namespace

void ScenBombardEvent::Perform() {
    ScenRealForce* firer = GetForce();
    const ScenTask* task = GetTask();
    ScenScenario* scenario = ScenScenario::Get();
    // A task without a location gives the guns nothing to aim at.
    if (!firer || !task || !scenario || task->GetLocation() == kNullLocation)
        return;
    std::vector<WeaponEffect> lines;
    firer->BuildBombardWeaponList(lines);
    Salvo salvo;
    int32_t men = firer->GetCount();
    int32_t rate = task->GetRateOfFire();
    for (WeaponEffect& line : lines)
        if (line.passes > 0)
            FireLine(*firer, line, men, rate, salvo);
    if (salvo.shells == 0)
        return;
    const KSPoint<int32_t> aim = task->GetLocation();
    std::vector<ForceInArea> forces;
    scenario->FindForcesInArea(PatternSquare(aim, salvo.radius), forces);
    // A line that fired no shell hurts nobody.
    for (const WeaponEffect& line : lines)
        if (line.load > CKepFloat())
            ApplyPattern(forces, line, PatternSquare(aim, line.effectRadius), salvo.weight, false);
    for (ForceInArea& record : forces)
        record.force->ApplyBombardmentResult(record, kBombardmentMode);
    firer->SetUnderBombardment();
    firer->SetLastEngagedTime();
    const int32_t level = GetExplosionLevel(salvo.displayKind, salvo.displayCount);
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    if (!display)
        return;
    display->AddBombardment(aim, level, salvo.displayKind);
    if (ShownToFirer(*firer) && firer->GetAnimationObject())
        display->AddFiring(firer->GetAnimationObject(), aim, level, salvo.displayKind);
}

void ScenBombardEvent::ApplyPattern(std::vector<ForceInArea>& forces, const WeaponEffect& load,
                                    const KSRect<int32_t>& square, CKepFloat weight, bool keepBombardTime) {
    const int32_t squareArea = PatternArea(square);
    for (ForceInArea& record : forces) {
        const int32_t overlap = PatternOverlapArea(square, record.footprint);
        if (overlap == 0)
            continue;
        ScenRealForce& force = *record.force;
        if (!keepBombardTime)
            force.SetLastBombardTime();
        if (!ShareOverlap(record, overlap, squareArea, weight, kFixedOne))
            continue;
        CountComposition(record);
        if (record.openTopVehicles + record.closedVehicles > 0)
            HitVehicles(record, load);
        if (record.menOnFoot > 0)
            HitPersonnel(record, load);
        force.UpdateState();
    }
}

void ScenBombardEvent::HitVehicles(ForceInArea& record, const WeaponEffect& load) {
    ScenRealForce& force = *record.force;
    const int32_t vehicles = record.openTopVehicles + record.closedVehicles;
    const CKepFloat area = load.effectArea;
    const CKepFloat covered = std::min(
        (VehicleHitArea(record, load.baseRadius) * CKepFloat(vehicles)) * record.footprintCover, area);
    const CKepFloat hitShare = (covered / area) * record.areaShare;
    const CKepFloat cover = std::min(kFixedOne, FixedRaw(5120) * force.GetCoverFactor(1));
    const int32_t hits =
        RandomRound(((hitShare * cover) * std::max(kFixedOne, FixedSqrt(load.load))) * record.areaShare);
    if (hits <= 0)
        return;
    const CKepFloat penetration = Penetration(record, load);
    const std::vector<SingleVehicle> struck = PickHitVehicles(force, hits, [&](const EstabVehicle& vehicle) {
        const EstabVehicle::VehicleFigures& figures = vehicle.GetVehicleFigures();
        const size_t face = StruckFace(KSRandom::Next());
        CKepFloat armour = figures.armour[face];
        if (face == kTop && figures.openTop && KSRandom::Next() > kFixedHalf)
            armour = CKepFloat();
        const CKepFloat chance = armour < kFixedOne ? kFixedOne : (penetration / CKepFloat(2)) / armour;
        return chance >= KSRandom::Next();
    });
    LoseMarkedVehicles(force, struck, record.menInOpenTopVehicles);
}

void ScenBombardEvent::HitPersonnel(ForceInArea& record, const WeaponEffect& load) {
    ScenRealForce& force = *record.force;
    const CKepFloat burstRatio = ((kFixedPi * load.baseRadius) * load.baseRadius) / load.effectArea;
    const CKepFloat bursts(RandomRound(FixedSqrt(load.load) * record.areaShare));
    const CKepFloat cover = force.GetCoverFactor(1);
    // The worse a force's cohesion, training and experience and the more tired it is, the more it
    // exposes itself.
    const auto exposure = [](CKepFloat rating, int32_t least) {
        return FixedInterpolate(kFixedOne - rating, FixedRaw(least), kFixedOne);
    };
    CKepFloat expected =
        ((((CKepFloat(record.menOnFoot) * record.footprintCover) * burstRatio) * bursts) * cover);
    for (const CKepFloat factor : {exposure(force.ReadCohesion(), 3277), exposure(force.ReadTraining(), 3686),
                                   exposure(force.ReadExperience(), 3277),
                                   FixedInterpolate(force.GetFatigueFraction(), FixedRaw(3277), kFixedOne),
                                   RoutFactor(force.GetRoutStatus())})
        expected *= factor;
    KillMenOnFoot(record, expected);
}

void ScenBombardEvent::Serialize(CKepArchive& archive) {
    ScenTaskEvent::Serialize(archive);
    m_duration.Serialize(archive);
}

CKepFloat ScenBombardEvent::GetExertion() const {
    return kBombardExertion * GetRateOfFireFactor();
}

void ScenBombardEvent::SetDuration(const KSDuration& duration) {
    StoreField(m_duration, duration);
}

void ScenBombardEvent::UpdateDisplayKind(int32_t weaponKind, CKepFloat calibre, int32_t shells, int32_t& kind,
                                         int32_t& count) {
    if (weaponKind < kWeaponMortar || weaponKind > kWeaponRocketLauncher)
        return;
    count += shells;
    if (!Outranks(weaponKind, calibre, kind))
        return;
    kind = KindOfWeapon(weaponKind, calibre);
    count = shells;
}

int32_t ScenBombardEvent::GetExplosionLevel(int32_t kind, int32_t count) {
    // The shell counts from which the explosions look medium and heavy, by display kind 4 to 8.
    constexpr std::array<std::array<int32_t, 2>, 5> kThresholds = {
        {{5, 10}, {12, 24}, {6, 12}, {4, 8}, {4, 8}}};
    if (kind < kLightShells || kind > kRockets)
        return 0;
    const auto& thresholds = kThresholds[static_cast<size_t>(kind - kLightShells)];
    return count >= thresholds[1] ? 2 : count >= thresholds[0] ? 1 : 0;
}
