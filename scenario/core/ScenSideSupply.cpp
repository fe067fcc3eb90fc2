#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>

namespace {
// The fire entries whose ammunition sets the count of a weapon that follows its ammunition:
// against armour, against personnel and bombardment.
constexpr std::array<int32_t, 3> kAmmoFireEntries{1, 2, 3};

// The quantity after a day's resupply: the factor's share of the full quantity, at least one unit,
// never beyond the full quantity.
int32_t Resupplied(int32_t quantity, int32_t full, CKepFloat factor) {
    const int32_t added = ToInt(std::max(CKepFloat(full) * factor, CKepFloat(1)));
    return std::min(quantity + added, full);
}

void ResupplyAmmo(ScenRealForce& force, const EstabForce& estab, CKepFloat factor) {
    for (const EstabQuantityLine<EstabAmmo>& line : force.GetAmmo()) {
        const EstabAmmo* ammo = line.item.Get();
        force.SetAmmoValue(ammo, Resupplied(line.quantity, estab.GetAmmoQuantity(ammo), factor));
    }
}

// Weapons whose count is that of the rounds the force holds for them.
void CountWeaponsByAmmo(ScenRealForce& force) {
    for (const EstabQuantityLine<EstabEquipment>& line : force.GetEquipment()) {
        const EstabEquipment* item = line.item.Get();
        if (!item || item->GetClassID() != EstabWeapon::kClassID)
            continue;
        const auto* weapon = static_cast<const EstabWeapon*>(item);
        if (weapon->GetWeaponFigures().weaponCode2 == 0)
            continue;
        for (const int32_t entry : kAmmoFireEntries)
            if (const EstabAmmo* ammo = weapon->GetFireEntry(entry).ammo.Get())
                force.SetEquipmentValue(item, force.GetAmmoQuantity(ammo));
    }
}

void Resupply(ScenRealForce& force, CKepFloat factor) {
    const EstabForce* estab = force.GetEstabForce();
    if (!estab)
        return;
    force.SetSupplyLevelA(
        CKepFloat(Resupplied(ToInt(force.GetBasics()), ToInt(estab->GetRatingA()), factor)));
    force.SetSupplyLevelB(CKepFloat(Resupplied(ToInt(force.GetFuel()), ToInt(estab->GetRatingB()), factor)));
    ResupplyAmmo(force, *estab, factor);
    CountWeaponsByAmmo(force);
    force.UpdateState();
}
} // namespace

void ScenSide::DailyResupply() {
    const CKepFloat factor = GetResupplyFactor();
    for (const CKepIDPtr<ScenRealForce>& entry : m_forces)
        if (ScenRealForce* force = entry.Get(); force && force->IsOnMap())
            Resupply(*force, factor);
}
