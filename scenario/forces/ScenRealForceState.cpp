// A real force's holdings brought back into line with its men and its establishment.
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {
// Men carry a tenth more than their own supplies and personal weapons.
constexpr CKepFloat kCapacityFactor = CKepFloat::FromRaw(4506);
constexpr int64_t kAmmoCapPercent = 110;
constexpr int64_t kLargestEstabAmmo = 2000000;

// The crew kinds that compete for the men, in the order they are manned.
enum class CrewKind { kPersonalWeapon, kCombatVehicle, kHeavyWeapon, kOtherVehicle, kNone };

CrewKind KindOf(const EstabEquipment* item) {
    if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(item))
        return vehicle->IsCombatVehicleType() ? CrewKind::kCombatVehicle : CrewKind::kOtherVehicle;
    const auto* weapon = dynamic_cast<const EstabWeapon*>(item);
    if (!weapon)
        return CrewKind::kNone;
    switch (weapon->GetWeaponFigures().weaponType) {
    case kWeaponSmallArm:
    case kWeaponRPG:
    case kWeaponOther:
        return CrewKind::kPersonalWeapon;
    case kWeaponMortar:
    case kWeaponGun:
    case kWeaponRocketLauncher:
        return CrewKind::kHeavyWeapon;
    default:
        return CrewKind::kNone;
    }
}

// What one item of a line costs in men: a personal weapon counts itself, anything crewed its crew.
int32_t ItemWorth(CrewKind kind, const EstabEquipment& item) {
    return kind == CrewKind::kPersonalWeapon ? 1 : item.GetFigures().crew;
}

// One crew phase: the lines of a kind give up items, first every line in proportion, then single
// items from the largest holdings, until the men available can man what is left. Items that need
// no men are never given up, as losing them frees nobody.
class CrewPhase {
public:
    using Credit = std::function<void(const EstabEquipment*, int32_t)>;

    CrewPhase(ScenUnitHoldings<EstabEquipment>& lines, CrewKind kind, const Credit& credit)
        : m_lines(lines), m_kind(kind), m_credit(credit) {}

    // Returns the need that remains.
    int32_t Balance(int32_t need, int32_t available) {
        m_need = need;
        m_available = available;
        if (m_need == 0 || m_available >= m_need)
            return m_need;
        const CKepFloat share = FixedRatio(m_need - m_available, m_need);
        ForEachLine([&](ScenUnitEquipment& line, int32_t) {
            if (line.quantity >= 1)
                Lose(line, ToInt(CKepFloat(line.quantity) * share));
        });
        while (Short()) {
            const int32_t before = m_need;
            ForEachLine([&](ScenUnitEquipment& line, int32_t worth) {
                if (line.quantity >= 1 && line.quantity * worth >= m_threshold) {
                    Lose(line, 1);
                    m_threshold -= worth;
                }
            });
            if (m_need == before)
                break;
        }
        return m_need;
    }

private:
    bool Short() const { return m_need > m_available; }

    template <class Visit>
    void ForEachLine(const Visit& visit) {
        for (ScenUnitEquipment& line : m_lines) {
            if (!Short())
                return;
            const EstabEquipment* item = line.item.Get();
            if (!item || KindOf(item) != m_kind)
                continue;
            const int32_t worth = ItemWorth(m_kind, *item);
            if (worth > 0)
                visit(line, worth);
        }
    }

    void Lose(ScenUnitEquipment& line, int32_t n) {
        if (n <= 0)
            return;
        const int32_t worth = ItemWorth(m_kind, *line.item.Get());
        line.quantity -= n;
        m_credit(line.item.Get(), n);
        m_need -= n * worth;
        m_threshold = std::max(m_threshold, line.quantity * worth);
    }

    ScenUnitHoldings<EstabEquipment>& m_lines;
    CrewKind m_kind;
    const Credit& m_credit;
    int32_t m_need = 0;
    int32_t m_available = 0;
    int32_t m_threshold = 0;
};

// The ammunition cap of weapons held against the template's: their share of the template's
// quantity, and a tenth more. Taken in 64 bits, as the template's quantity times a thousand does
// not fit in 32.
int32_t AmmoCap(int32_t held, int32_t inTemplate, int32_t estabQuantity) {
    const int64_t perMille = int64_t{held} * 1000 / inTemplate;
    const int64_t share = perMille * std::min<int64_t>(estabQuantity, kLargestEstabAmmo) / 1000;
    return static_cast<int32_t>(std::min<int64_t>(share * kAmmoCapPercent / 100, INT32_MAX));
}

const EstabAmmo* AmmoLink(const EstabWeapon& weapon, int32_t fireType) {
    return weapon.GetFireEntry(fireType).ammo.Get();
}
} // namespace

// Without a template the supplies and the ammunition have nothing to be capped by; the crews
// are still balanced.
void ScenRealForce::UpdateState() {
    const EstabForce* estab = GetEstabForce();
    if (estab) {
        const CKepFloat supplyShare = GetPersonnelStrength() * kCapacityFactor;
        SetSupplyLevelA(std::min(m_basics, estab->GetRatingA() * supplyShare));
        SetSupplyLevelB(std::min(m_fuel, estab->GetRatingB() * supplyShare));
    }

    const ScenSide* side = GetSide();
    ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    const CrewPhase::Credit credit = [enemy](const EstabEquipment* item, int32_t n) {
        if (enemy)
            enemy->AddEquipmentLoss(item, n);
    };
    int32_t combatCrews = 0, heavyCrews = 0, otherCrews = 0, personalWeapons = 0;
    GetCrewNeeds(combatCrews, heavyCrews, otherCrews, personalWeapons);
    const int32_t men = GetCount();
    CrewPhase(m_equipment, CrewKind::kPersonalWeapon, credit)
        .Balance(personalWeapons, ToInt(CKepFloat(men) * kCapacityFactor));
    const int32_t afterVehicles =
        men - CrewPhase(m_equipment, CrewKind::kCombatVehicle, credit).Balance(combatCrews, men);
    const int32_t afterHeavy =
        afterVehicles -
        CrewPhase(m_equipment, CrewKind::kHeavyWeapon, credit).Balance(heavyCrews, afterVehicles);
    CrewPhase(m_equipment, CrewKind::kOtherVehicle, credit).Balance(otherCrews, afterHeavy);

    if (estab)
        CapAmmunition(*estab);
    ComputeStrengths();
    Changed();
}

void ScenRealForce::GetCrewNeeds(int32_t& combatVehicleCrews, int32_t& heavyWeaponCrews,
                                 int32_t& otherVehicleCrews, int32_t& personalWeapons) const {
    for (const ScenUnitEquipment& line : m_equipment) {
        const EstabEquipment* item = line.item.Get();
        if (!item)
            continue;
        const int32_t crews = line.quantity * item->GetFigures().crew;
        switch (KindOf(item)) {
        case CrewKind::kPersonalWeapon:
            personalWeapons += line.quantity;
            break;
        case CrewKind::kCombatVehicle:
            combatVehicleCrews += crews;
            break;
        case CrewKind::kHeavyWeapon:
            heavyWeaponCrews += crews;
            break;
        case CrewKind::kOtherVehicle:
            otherVehicleCrews += crews;
            break;
        case CrewKind::kNone:
            break;
        }
    }
}

// Weapons that fire an ammunition the template gives no weapon for have no share to cap by, so
// their line keeps what it holds.
void ScenRealForce::CapAmmunition(const EstabForce& estab) {
    for (const EstabQuantityLine<EstabAmmo>& entry : estab.GetAmmo()) {
        const EstabAmmo* ammo = entry.item.Get();
        if (!ammo)
            continue;
        ScenUnitAmmo* line = m_ammo.FindLine(ammo);
        if (!line)
            continue;
        const int32_t held = CountWeaponsUsingAmmo(ammo);
        const int32_t inTemplate = estab.CountAmmoUsers(ammo);
        if (held <= 0)
            line->quantity = 0;
        else if (inTemplate > 0)
            line->quantity = std::min(AmmoCap(held, inTemplate, entry.quantity), line->quantity);
    }
    for (const ScenUnitEquipment& line : m_equipment) {
        const auto* weapon = dynamic_cast<const EstabWeapon*>(line.item.Get());
        if (!weapon || weapon->GetWeaponFigures().weaponCode2 == 0)
            continue;
        for (int32_t fireType : {kFireAntiArmour, kFireAntiPersonnel, kFireBombard})
            if (const EstabAmmo* ammo = AmmoLink(*weapon, fireType))
                m_ammo.SetValue(ammo, line.quantity);
    }
}

void ScenRealForce::InitFromEstab() {
    EstabForce* estab = GetEstabForce();
    if (!estab) {
        SetEstabForce(nullptr);
        SetSupplyLevelA(CKepFloat());
        SetSupplyLevelB(CKepFloat());
        ClearEquipment();
        ClearAmmo();
        ComputeStrengths();
        return;
    }
    SetCount(ToInt(CKepFloat(estab->GetFigures().personnel) * GetPersonnelStrength() + kFixedHalf));
    SetSupplyLevelA(estab->GetRatingA());
    SetSupplyLevelB(estab->GetRatingB());
    ClearEquipment();
    ClearAmmo();
    for (const ScenUnitEquipment& line : estab->GetEquipment())
        AddEquipment(line);
    for (const ScenUnitAmmo& line : estab->GetAmmo())
        AddAmmo(line);
    KSRandom::SetMode(1);
    UpdateState();
    KSRandom::SetMode(0);
}
