#pragma once

#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabWeapon.h"

#include <cstdint>

class EstabAmmo;

// How many weapons of a list of equipment lines fire the ammunition: the quantity of every line
// whose item is a weapon that fires it, and that quantity again for every such weapon among the
// line's sub-equipment, whatever the sub-quantity. Serves a template's lines and a force's.
template <class Lines>
int32_t CountAmmoUsersIn(const Lines& lines, const EstabAmmo* ammo) {
    const auto fires = [ammo](const EstabEquipment* equipment) {
        const auto* weapon = dynamic_cast<const EstabWeapon*>(equipment);
        return weapon && weapon->ConsumesAmmo(ammo);
    };
    int32_t users = 0;
    for (const auto& line : lines) {
        const EstabEquipment* equipment = line.item.Get();
        if (!equipment)
            continue;
        if (fires(equipment))
            users += line.quantity;
        for (const EstabSubEquipment& carried : equipment->GetSubEquipment())
            if (fires(carried.item.Get()))
                users += line.quantity;
    }
    return users;
}
