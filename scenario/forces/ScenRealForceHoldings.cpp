/*
 * Keeps a force's equipment and ammunition lines and derives its strength and supply figures from
 * them. ComputeStrengths recounts the lines against the establishment template and stores counts,
 * ratios and a bombardment ammunition ratio. The methods that edit the lines mark the force
 * changed but do not call the recount themselves, so the stored counts date from the last
 * ComputeStrengths. Supply levels are held amounts divided by the template's ratings, and the
 * basics level in turn cuts consumption when low. Fuel need is worked out from the vehicles on the
 * lines, picked by kind and summed by the activity.
 */
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabAmmoUsers.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
constexpr CKepFloat kMinutesPerDay = CKepFloat(1440);
constexpr CKepFloat kMinutesPerHour = CKepFloat(60);
// At or below this level the force goes on half basics, as GetBasicsConsumption shows.
constexpr CKepFloat kLowBasicsLevel = CKepFloat::FromRaw(1024);
// What combat vehicles and other vehicles burn while their force fights.
constexpr CKepFloat kCombatVehicleFightingUse = CKepFloat::FromRaw(410);
constexpr CKepFloat kSoftVehicleFightingUse = CKepFloat::FromRaw(205);
// The activity code of reorganising, which runs every vehicle at the normal rate.
constexpr int32_t kReorgActivity = 20;

bool IsAfvKind(int32_t kind) {
    // Self-propelled artillery lies inside the range but is taken out, so ComputeStrengths counts
    // it among the other vehicles and looks at the weapons it carries.
    return kind >= kVehicleTank && kind <= kVehicleOther && kind != kVehicleSelfPropelledArtillery;
}

bool IsFightingActivity(int32_t activity) {
    // Activity 0 counts as fighting too, so a force with that code still burns fuel in
    // GetSupplyNeed.
    return activity == 0 || activity == ScenEvent::kTypeBombard || activity == ScenEvent::kTypeFire ||
           activity == ScenEvent::kTypeStrike;
}

// A weapon that can bombard and names the ammunition it bombards with; null for anything else.
const EstabAmmo* BombardAmmo(const EstabWeapon& weapon) {
    const EstabFireEntry& entry = weapon.GetFireEntry(kFireBombard);
    return entry.GetMaxRange() > 0 ? entry.ammo.Get() : nullptr;
}

// The tallies of one recount: the four counts and the sums of the bombardment ratio.
struct Tallies {
    int32_t afvs = 0;
    int32_t otherVehicles = 0;
    int32_t guns = 0;
    int32_t smallArms = 0;
    // Bombardment ammunition held and its weapons, against the template's.
    int32_t heldAmmo = 0;
    int32_t weapons = 0;
    int32_t templateAmmo = 0;
    int32_t templateWeapons = 0;

    // An indirect fire weapon counts as a gun whatever its weapon type. The flag turns off the
    // small arms tally alone, so guns are still counted when it is false.
    void CountWeapon(const EstabWeapon& weapon, int32_t quantity, bool smallArmsCount) {
        if (weapon.IsIndirectFireType())
            guns += quantity;
        else if (smallArmsCount && weapon.GetWeaponFigures().weaponType == kWeaponSmallArm)
            smallArms += quantity;
    }
};

// The ammunition ratio in whole percent; the product is taken in 64 bits, so that large holdings
// cannot overflow it.
CKepFloat AmmoRatio(int32_t total, int32_t full) {
    if (full == 0)
        return {};
    // The ratio drops to whole percent: 755 of 1000 becomes 75. A total of 30 million times 100
    // would already pass the 32-bit limit. The clamp then brings the result back into the range
    // that FixedRatio is given.
    const int64_t percent = int64_t{total} * 100 / full;
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(
        percent, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return FixedRatio(clamped, 100);
}
} // namespace

int32_t ScenRealForce::GetEquipmentQuantity(const EstabEquipment* item) const {
    return m_equipment.GetQuantity(item);
}

void ScenRealForce::ListEquipment(std::vector<ScenUnitEquipment>& lines) const {
    // Appends to the caller's list, so lines already in it stay.
    lines.insert(lines.end(), m_equipment.begin(), m_equipment.end());
}

int32_t ScenRealForce::GetAmmoQuantity(const EstabAmmo* item) const {
    return m_ammo.GetQuantity(item);
}

void ScenRealForce::ListAmmo(std::vector<ScenUnitAmmo>& lines) const {
    lines.insert(lines.end(), m_ammo.begin(), m_ammo.end());
}

void ScenRealForce::AddEquipment(const ScenUnitEquipment& line) {
    // The line is added at the end as it comes, without merging it into an existing line for the
    // same item.
    m_equipment.push_back(line);
    Changed();
}

void ScenRealForce::ClearEquipment() {
    m_equipment.clear();
    Changed();
}

void ScenRealForce::AddAmmo(const ScenUnitAmmo& line) {
    m_ammo.push_back(line);
    Changed();
}

void ScenRealForce::ClearAmmo() {
    m_ammo.clear();
    Changed();
}

void ScenRealForce::SetEquipmentValue(const EstabEquipment* item, int32_t quantity) {
    m_equipment.SetValue(item, quantity);
    Changed();
}

void ScenRealForce::SetAmmoValue(const EstabAmmo* item, int32_t quantity) {
    m_ammo.SetValue(item, quantity);
    Changed();
}

int32_t ScenRealForce::CountWeaponsUsingAmmo(const EstabAmmo* ammo) const {
    return CountAmmoUsersIn(m_equipment, ammo);
}

// Resets the stored figures, walks the equipment lines into local tallies, then writes counts and
// ratios. The order matters because the early returns rely on the values set at the start.
void ScenRealForce::ComputeStrengths() {
    m_afvCount = m_otherVehicleCount = m_gunCount = m_smallArmsCount = m_ammoTotal = 0;
    // This marker means that the ratio does not apply, which differs from zero. It stays for a
    // force without a template, for one that is not artillery, and for a template without
    // bombarding weapons.
    m_bombardAmmoRatio = kNoBombardRatio;
    const EstabForce* force = GetEstabForce();
    // Without a template there is nothing to measure against, so all five ratios become zero along
    // with the counts.
    if (!force) {
        for (auto setRatio :
             {&ScenRealForce::SetAfvRatio, &ScenRealForce::SetOtherVehicleRatio, &ScenRealForce::SetGunRatio,
              &ScenRealForce::SetSmallArmsRatio, &ScenRealForce::SetAmmoRatio})
            (this->*setRatio)(CKepFloat());
        return;
    }
    const bool artillery = force->GetFigures().branch == kBranchArtillery;
    Tallies tallies;
    // Adds a bombard-capable weapon, held as many times, to the bombardment sums.
    const auto addBombard = [&](const EstabWeapon& weapon, int32_t held, int32_t inTemplate) {
        const EstabAmmo* ammo = BombardAmmo(weapon);
        if (!artillery || !ammo)
            return;
        tallies.heldAmmo += GetAmmoQuantity(ammo);
        tallies.weapons += held;
        tallies.templateAmmo += force->GetAmmoQuantity(ammo);
        tallies.templateWeapons += inTemplate;
    };
    for (const ScenUnitEquipment& line : m_equipment) {
        const EstabEquipment* item = line.item.Get();
        if (!item)
            continue;
        const int32_t q = line.quantity;
        const auto* vehicle = dynamic_cast<const EstabVehicle*>(item);
        const int32_t kind = vehicle ? vehicle->GetVehicleFigures().vehicleType : -1;
        if (item->GetClassID() == EstabVehicle::kClassID)
            (IsAfvKind(kind) ? tallies.afvs : tallies.otherVehicles) += q;
        // The class ID match is what permits the static_cast below.
        if (item->GetClassID() == EstabWeapon::kClassID) {
            const auto& weapon = static_cast<const EstabWeapon&>(*item);
            tallies.CountWeapon(weapon, q, true);
            addBombard(weapon, q, force->GetEquipmentQuantity(item));
        }
        for (const EstabSubEquipment& carried : item->GetSubEquipment()) {
            const auto* weapon = dynamic_cast<const EstabWeapon*>(carried.item.Get());
            // An armoured vehicle carries its own weapons: they are the vehicle.
            if (!weapon || IsAfvKind(kind))
                continue;
            // The carried quantity is per item, so a line of 3 items with 2 weapons each counts 6.
            const int32_t s = carried.quantity;
            // The small arms aboard self-propelled artillery are not tallied, while its guns are.
            tallies.CountWeapon(*weapon, s * q, kind != kVehicleSelfPropelledArtillery);
            if (kind == kVehicleSelfPropelledArtillery)
                addBombard(*weapon, s * q, force->GetEquipmentQuantity(item) * s);
            else if (!vehicle)
                addBombard(*weapon, q, force->GetEquipmentQuantity(weapon));
        }
    }
    for (const ScenUnitAmmo& line : m_ammo)
        m_ammoTotal += line.quantity;
    m_afvCount = tallies.afvs;
    m_otherVehicleCount = tallies.otherVehicles;
    m_gunCount = tallies.guns;
    m_smallArmsCount = tallies.smallArms;
    // The template's tallies are read by position, in the order armoured vehicles, other vehicles,
    // guns and small arms.
    const auto& fullTallies = force->GetFigures().fullTallies;
    SetAfvRatio(FixedRatio(m_afvCount, fullTallies[0]));
    SetOtherVehicleRatio(FixedRatio(m_otherVehicleCount, fullTallies[1]));
    SetGunRatio(FixedRatio(m_gunCount, fullTallies[2]));
    SetSmallArmsRatio(FixedRatio(m_smallArmsCount, fullTallies[3]));
    SetAmmoRatio(AmmoRatio(m_ammoTotal, force->GetFigures().fullStock));
    if (!artillery || tallies.templateWeapons == 0)
        return;
    // The template has bombarding weapons but the force holds none, so the ratio is a true zero
    // and the division by the weapon count is skipped.
    if (tallies.weapons == 0) {
        m_bombardAmmoRatio = CKepFloat();
        return;
    }
    // A template without bombardment ammunition divides by 0, which gives 0.
    const CKepFloat held = FixedRatio(tallies.heldAmmo, tallies.weapons);
    const CKepFloat full = FixedRatio(tallies.templateAmmo, tallies.templateWeapons);
    m_bombardAmmoRatio = std::min(held / full, CKepFloat(1));
}

void ScenRealForce::SetSupplyLevelA(CKepFloat basics) {
    // The held amount cannot go below zero. The level is that amount over the template's rating,
    // and is zero when nothing is held or there is no template.
    m_basics = std::max(basics, CKepFloat());
    const EstabForce* force = GetEstabForce();
    SetBasicsLevel(m_basics == CKepFloat() || !force ? CKepFloat() : m_basics / force->GetRatingA());
}

void ScenRealForce::SetSupplyLevelB(CKepFloat fuel) {
    m_fuel = std::max(fuel, CKepFloat());
    const EstabForce* force = GetEstabForce();
    // Follows the same rule as the basics level, with the template's other rating.
    SetFuelLevel(fuel <= CKepFloat() || !force ? CKepFloat() : m_fuel / force->GetRatingB());
}

// A force without a side draws no supply factor, so it uses nothing.
CKepFloat ScenRealForce::GetBasicsConsumption() const {
    const EstabForce* force = GetEstabForce();
    const ScenSide* side = GetSide();
    const EstabSide* estabSide = side ? side->GetEstabSide() : nullptr;
    if (!force || !estabSide)
        return {};
    const CKepFloat rate = force->GetFigures().storedFactor * estabSide->GetFigures().sideFactor;
    // The daily need is spread over minutes: 720 men at a rate of 2 need 1440 a day, or 1 a
    // minute. Dividing last keeps more of the fraction than dividing the small rate first.
    const CKepFloat need = (CKepFloat(GetCount()) * rate) / kMinutesPerDay;
    return GetBasicsLevel() <= kLowBasicsLevel ? need * kFixedHalf : need;
}

// Gives fuel for one minute. Moving and reorganising treat all vehicles alike, fighting weighs
// combat and soft vehicles with separate factors, and any other activity needs nothing.
CKepFloat ScenRealForce::GetSupplyNeed(int32_t activity, int32_t moveRate, CKepFloat speed) const {
    std::vector<ScenVehicleCount> vehicles;
    if (activity == ScenEvent::kTypeMove || activity == kReorgActivity) {
        CollectVehicles(kAllVehicles, vehicles);
        const int32_t rate = activity == ScenEvent::kTypeMove ? moveRate : kMoveRateNormal;
        return SumVehicleFuelUse(vehicles, rate, speed, CKepFloat(1)) / kMinutesPerHour;
    }
    if (!IsFightingActivity(activity))
        return {};
    CollectVehicles(kCombatVehicles, vehicles);
    CKepFloat use =
        SumVehicleFuelUse(vehicles, kMoveRateNormal, CKepFloat(moveRate), kCombatVehicleFightingUse);
    // CollectVehicles appends, so without this the combat vehicles would be summed again at the
    // soft vehicle factor.
    vehicles.clear();
    CollectVehicles(kSoftVehicles, vehicles);
    use += SumVehicleFuelUse(vehicles, kMoveRateNormal, CKepFloat(moveRate), kSoftVehicleFightingUse);
    return use / kMinutesPerHour;
}

// Each vehicle burns its hourly use at the rate, in the share of its top speed it moves at.
CKepFloat ScenRealForce::SumVehicleFuelUse(const std::vector<ScenVehicleCount>& vehicles, int32_t moveRate,
                                           CKepFloat speed, CKepFloat useFactor) const {
    // Rate 0 reads the first speed and use figures, and any other rate reads the second.
    const size_t rateIndex = moveRate == 0 ? 0 : 1;
    CKepFloat sum;
    for (const ScenVehicleCount& entry : vehicles) {
        const EstabVehicle::VehicleFigures& figures = entry.vehicle->GetVehicleFigures();
        // The share is held within 0 to 1, so a speed above the vehicle's own burns no more than
        // full use. At 20 of 40 the share is one half, and 5 vehicles using 12 an hour at factor 1
        // add 30.
        const CKepFloat share = std::clamp(speed / figures.speeds[rateIndex], CKepFloat(), CKepFloat(1));
        const CKepFloat use = figures.vehicleValues3To4[rateIndex] * useFactor;
        sum += (use * share) * CKepFloat(entry.quantity);
    }
    return sum;
}

bool ScenRealForce::SelectsVehicleKind(int32_t selector, int32_t kind) {
    // The named selectors stand for groups, and light vehicles are tested as a range starting at
    // the same kind as soft ones. Any other selector asks for exactly one kind, so a group code
    // must not equal a kind that callers want to pick alone.
    switch (selector) {
    case kCombatVehicles:
        return kind >= kVehicleTank && kind <= kVehicleOther;
    case kSoftVehicles:
        return kind >= kVehicleTruck && kind <= kVehicleConstruction;
    case kLightVehicles:
        return kind >= kVehicleTruck && kind <= kVehicleMotorCycle;
    case kAllVehicles:
        return true;
    default:
        return kind == selector;
    }
}

void ScenRealForce::CollectVehicles(int32_t selector, std::vector<ScenVehicleCount>& vehicles) const {
    for (const ScenUnitEquipment& line : m_equipment) {
        auto* vehicle = dynamic_cast<EstabVehicle*>(line.item.Get());
        // Empty items and items that are not vehicles fail the cast and are skipped, so
        // SumVehicleFuelUse can follow the pointer without a check. Each matching line gives its
        // own entry, even if the same vehicle appears twice.
        if (vehicle && SelectsVehicleKind(selector, vehicle->GetVehicleFigures().vehicleType))
            vehicles.push_back({vehicle, line.quantity});
    }
}
