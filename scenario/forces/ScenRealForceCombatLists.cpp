#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace {
// Quality ratings scale fire between 0.8 and 1.0, and exposure between 1.0 and 0.8.
constexpr CKepFloat kQualityFloor = CKepFloat::FromRaw(3277);
// The direct-fire share of a deployment-limited weapon of a line force that is not deployed.
constexpr CKepFloat kAssaultFireShare = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kUndeployedFireShare = CKepFloat::FromRaw(CKepFloat::kOne / 4);
// The gun class of the guns that are quicker into action.
constexpr int32_t kQuickGunClass = 1;

// The product of 20.12 factors in the order given, truncated once: the intermediate products keep
// 24 further fraction bits, so that a chain of factors just under 1.0 does not lose a unit at
// every step.
CKepFloat FixedProduct(std::initializer_list<CKepFloat> factors) {
    constexpr int kExtraBits = 24;
    __int128 product = __int128{1} << (CKepFloat::kFractionBits + kExtraBits);
    for (const CKepFloat factor : factors)
        product = (product * factor.GetRaw()) >> CKepFloat::kFractionBits;
    return CKepFloat::FromRaw(static_cast<int32_t>(product >> kExtraBits));
}

// A quantity of a line as the lists count it: a negative one from a damaged file is none.
int32_t Held(int32_t quantity) {
    return std::max(quantity, 0);
}

EstabWeapon* AsWeapon(EstabEquipment* item) {
    return dynamic_cast<EstabWeapon*>(item);
}

bool HasDirectFireRange(const EstabWeapon& weapon) {
    return weapon.GetMaxRange(kFireAntiArmour) != 0 || weapon.GetMaxRange(kFireAntiPersonnel) != 0;
}

bool CanBombard(const EstabWeapon& weapon) {
    return weapon.GetMaxRange(kFireBombard) > 0;
}

EstabVehicle* AsCombatVehicle(EstabEquipment* item) {
    auto* vehicle = dynamic_cast<EstabVehicle*>(item);
    return vehicle && vehicle->IsCombatVehicleType() ? vehicle : nullptr;
}

// The share of a deployment-limited weapon that is in action while its force is Undeployed or
// Taking Cover; none for the weapon types that fire in full.
std::optional<CKepFloat> ReadyShare(const EstabWeapon& weapon, int32_t deployment) {
    const size_t column = deployment == kDeploymentTakingCover ? 1 : 0;
    const EstabWeapon::WeaponFigures& figures = weapon.GetWeaponFigures();
    std::array<int32_t, 2> shares{};
    switch (figures.weaponType) {
    case kWeaponMortar:
        shares = {819, 1638};
        break;
    case kWeaponGun:
        shares = figures.weaponCode3 == kQuickGunClass ? std::array<int32_t, 2>{1024, 2048}
                                                       : std::array<int32_t, 2>{614, 1024};
        break;
    case kWeaponRocketLauncher:
        shares = {614, 1229};
        break;
    default:
        return std::nullopt;
    }
    return CKepFloat::FromRaw(shares[column]);
}

// Whether all of the weapons can fire: the force has deployed, or the weapon need not deploy.
bool FiresFreely(const ScenRealForce& force, const EstabWeapon& weapon) {
    return force.GetDeployment() >= kDeploymentDeployed || !weapon.GetWeaponFigures().mustDeployToFire;
}

// The direct-fire limit of a weapon: only a line force fires its deployment-limited weapons before
// it has deployed, in part, and in full measure only when it assaults.
CKepFloat DirectFireLimit(const ScenRealForce& force, const EstabWeapon& weapon) {
    if (FiresFreely(force, weapon))
        return kFixedOne;
    const EstabForce* estab = force.GetEstabForce();
    const int32_t combatClass = estab ? estab->GetFigures().combatClass : -1;
    if (combatClass != kCombatLine && combatClass != kCombatLineSupport)
        return {};
    if (force.GetTaskType() == kTaskAssault)
        return kAssaultFireShare;
    return weapon.IsIndirectFireType() ? CKepFloat() : kUndeployedFireShare;
}

// A quality rating, held within 0 to 1.0, as a factor of fire from 0.8 up to 1.0, and as a factor
// of exposure from 1.0 down to 0.8.
CKepFloat Effect(CKepFloat rating) {
    return FixedInterpolate(rating, kQualityFloor, kFixedOne);
}

CKepFloat RatingExposure(CKepFloat rating) {
    return FixedInterpolate(rating, kQualityFloor, kFixedOne, 1);
}

// The force's quality as fire scales by it; suppression takes readiness away.
struct Quality {
    explicit Quality(const ScenRealForce& force)
        : cohesion(Effect(force.ReadCohesion())), training(Effect(force.ReadTraining())),
          experience(Effect(force.ReadExperience())),
          readiness(FixedInterpolate(force.GetSuppression(), CKepFloat(), kFixedOne, 1)) {}

    CKepFloat cohesion;
    CKepFloat training;
    CKepFloat experience;
    CKepFloat readiness;
};

// The items an item carries, one level after another down: each carried entry is visited with its
// quantity per carrier and the multiplier of the carrier, then its own load is visited with the
// multiplier that 'next' makes of the two. An item already being descended through is not
// descended into again, so that a damaged establishment in which an item carries itself ends.
struct CarriedPath {
    const EstabEquipment* item;
    const CarriedPath* outer;

    bool Holds(const EstabEquipment* candidate) const {
        for (const CarriedPath* step = this; step; step = step->outer)
            if (step->item == candidate)
                return true;
        return false;
    }
};

template <class Visit, class Next>
void VisitCarried(EstabEquipment& carrier, int32_t multiplier, const Visit& visit, const Next& next,
                  const CarriedPath* outer = nullptr) {
    const CarriedPath path{&carrier, outer};
    for (const EstabSubEquipment& entry : carrier.GetSubEquipment()) {
        EstabEquipment* item = entry.item.Get();
        if (!item)
            continue;
        visit(*item, entry.quantity, multiplier);
        if (!path.Holds(item))
            VisitCarried(*item, next(entry.quantity, multiplier), visit, next, &path);
    }
}

// Visits the weapons of the equipment lines in order: each line's own weapon with the line's
// quantity, then, depth first, the weapons its item carries, each with its quantity per carrier and
// the carriers' multiplier; 'next' makes the multiplier of a carried item's own load.
template <class VisitLine, class VisitLoad, class Next>
void VisitWeapons(const ScenUnitHoldings<EstabEquipment>& lines, const VisitLine& visitLine,
                  const VisitLoad& visitLoad, const Next& next) {
    const auto visitCarried = [&visitLoad](EstabEquipment& item, int32_t perCarrier, int32_t carriers) {
        if (EstabWeapon* weapon = AsWeapon(&item))
            visitLoad(*weapon, perCarrier, carriers);
    };
    for (const ScenUnitEquipment& line : lines) {
        EstabEquipment* item = line.item.Get();
        if (!item)
            continue;
        const int32_t quantity = Held(line.quantity);
        if (EstabWeapon* weapon = AsWeapon(item))
            visitLine(*weapon, quantity);
        VisitCarried(*item, quantity, visitCarried, next);
    }
}

// Calls the visitor with the line index, the item and the slot index of every crew slot, in list
// order. Combat vehicles have no slots; every other item has one per two crew men, at least one.
template <class Visit>
void ForEachCrewSlot(const ScenUnitHoldings<EstabEquipment>& lines, const Visit& visit) {
    for (size_t line = 0; line < lines.size(); ++line) {
        EstabEquipment* item = lines[line].item.Get();
        if (!item || AsCombatVehicle(item))
            continue;
        const int32_t slots = std::max(item->GetFigures().crew / 2, 1);
        for (int32_t copy = 0; copy < Held(lines[line].quantity); ++copy)
            for (int32_t slot = 0; slot < slots; ++slot)
                visit(line, item, slot);
    }
}
} // namespace

int32_t ScenRealForce::GetWeaponsReadyToFire(const EstabWeapon& weapon, int32_t number) const {
    if (FiresFreely(*this, weapon))
        return number;
    const std::optional<CKepFloat> share = ReadyShare(weapon, GetDeployment());
    return share ? RandomRound(CKepFloat(number) * *share) : number;
}

void ScenRealForce::BuildFiringWeaponList(std::vector<FiringWeaponLine>& list, CKepFloat share) const {
    const Quality quality(*this);
    // Appends the weapons of which so many are ready, scaled by the limit, the share and the
    // force's quality.
    const auto addFiring = [&](EstabWeapon& weapon, int32_t ready) {
        const CKepFloat scale =
            std::min(FixedProduct({DirectFireLimit(*this, weapon), share, quality.cohesion, quality.training,
                                   quality.experience, quality.readiness}),
                     kFixedOne);
        const int32_t firing = std::min(RandomRound(CKepFloat(ready) * scale), ready);
        if (firing != 0)
            list.push_back({&weapon, firing, CKepFloat(), weapon.GetMaxRange(kFireAntiArmour),
                            weapon.GetMaxRange(kFireAntiPersonnel)});
    };
    VisitWeapons(
        m_equipment,
        [&](EstabWeapon& weapon, int32_t quantity) {
            if (quantity != 0 && HasDirectFireRange(weapon))
                addFiring(weapon, GetWeaponsReadyToFire(weapon, quantity));
        },
        [&](EstabWeapon& weapon, int32_t perCarrier, int32_t carriers) {
            if (perCarrier != 0 && HasDirectFireRange(weapon))
                addFiring(weapon, GetWeaponsReadyToFire(weapon, perCarrier) * carriers);
        },
        [](int32_t perCarrier, int32_t carriers) { return perCarrier * carriers; });
}

// Bombardment takes no account of deployment; a weapon carried by carried items counts with its
// own carrier's quantity only, as the template lists it.
void ScenRealForce::BuildBombardWeaponList(std::vector<WeaponEffect>& list) const {
    const Quality quality(*this);
    const CKepFloat scale = std::min(
        FixedProduct({quality.cohesion, quality.training, quality.experience, quality.readiness}), kFixedOne);
    const auto addBombard = [&](EstabWeapon& weapon, int32_t held) {
        if (!CanBombard(weapon))
            return;
        const int32_t passes = std::min(RandomRound(CKepFloat(held) * scale), held);
        list.push_back({&weapon, passes, {}, {}, {}, {}});
    };
    VisitWeapons(
        m_equipment, addBombard,
        [&](EstabWeapon& weapon, int32_t perCarrier, int32_t carriers) {
            addBombard(weapon, perCarrier * carriers);
        },
        [](int32_t perCarrier, int32_t) { return perCarrier; });
}

void ScenRealForce::CollectWeapons(int32_t fireMode, std::vector<WeaponQuantity>& list) const {
    const auto add = [&](EstabWeapon& weapon, int32_t quantity) {
        if (weapon.GetMaxRange(fireMode) > 0)
            list.push_back({&weapon, quantity});
    };
    VisitWeapons(
        m_equipment, add, [&](EstabWeapon& weapon, int32_t perCarrier, int32_t) { add(weapon, perCarrier); },
        [](int32_t perCarrier, int32_t) { return perCarrier; });
}

void ScenRealForce::ListExposedVehicles(std::vector<SingleVehicle>& list, CKepFloat exposure) const {
    const CKepFloat share =
        std::min(FixedProduct({exposure, RatingExposure(ReadCohesion()), RatingExposure(ReadTraining()),
                               RatingExposure(ReadExperience())}),
                 kFixedOne);
    for (const ScenUnitEquipment& line : m_equipment) {
        EstabVehicle* vehicle = AsCombatVehicle(line.item.Get());
        if (!vehicle)
            continue;
        const int32_t quantity = Held(line.quantity);
        const int32_t exposed = std::min(RandomRound(CKepFloat(quantity) * share), quantity);
        list.insert(list.end(), static_cast<size_t>(std::max(exposed, 0)), SingleVehicle{vehicle, 0});
    }
}

void ScenRealForce::ListVehiclesOfKind(int32_t selector, std::vector<SingleVehicle>& list) const {
    for (const ScenUnitEquipment& line : m_equipment) {
        auto* vehicle = dynamic_cast<EstabVehicle*>(line.item.Get());
        if (!vehicle)
            continue;
        // The count goes through the rounding like every other, which draws a number for each line.
        const int32_t count = RandomRound(CKepFloat(Held(line.quantity)) * kFixedOne);
        if (SelectsVehicleKind(selector, vehicle->GetVehicleFigures().vehicleType))
            list.insert(list.end(), static_cast<size_t>(count), SingleVehicle{vehicle, 0});
    }
}

void ScenRealForce::ListCrewSlots(std::vector<CrewSlot>& list) const {
    ForEachCrewSlot(m_equipment, [&list](size_t, EstabEquipment* item, int32_t slot) {
        list.push_back({item, slot, 0});
    });
}

// Slot 0 is twice as likely to be hit as any other. An item without crew still takes one man's
// share of the losses, so that the hits end when no slotted item has crew. The item lost comes off
// its own line, never below none, and counts as a change so that a save keeps the loss.
void ScenRealForce::ApplyRandomEquipmentLosses(int32_t menLost) {
    std::vector<CrewSlot> slots;
    std::vector<size_t> slotLines;
    ForEachCrewSlot(m_equipment, [&](size_t line, EstabEquipment* item, int32_t slot) {
        slots.push_back({item, slot, 0});
        slotLines.push_back(line);
    });
    if (slots.empty())
        return;
    const auto slotCount = static_cast<int32_t>(slots.size());
    for (int32_t men = 0; men < menLost;) {
        const int32_t index = std::max(ToInt(KSRandom::Next() * CKepFloat(slotCount + 1)) - 1, 0);
        CrewSlot& slot = slots[static_cast<size_t>(index)];
        slot.hit = 1;
        men += std::max(slot.item->GetFigures().crew, 1);
    }
    const ScenSide* side = GetSide();
    ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    for (size_t index = 0; index < slots.size(); ++index) {
        if (!slots[index].hit)
            continue;
        EstabEquipment* item = slots[index].item;
        ScenUnitEquipment& line = m_equipment[slotLines[index]];
        line.quantity = std::max(line.quantity - 1, 0);
        Changed();
        if (enemy)
            enemy->AddEquipmentLoss(item, 1);
        // The item's further slots are the same item, already lost.
        while (index + 1 < slots.size() && slots[index + 1].item == item && slots[index + 1].slot != 0)
            ++index;
    }
}
