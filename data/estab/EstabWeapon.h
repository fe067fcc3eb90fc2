#pragma once

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabFireEntry.h"
#include "foundation/CKepFloat.h"

#include <array>
#include <cstdint>

class EstabAmmo;

// A weapon template: one fire entry per fire type with its ammunition and its effect and armour
// penetration by range.
class EstabWeapon : public EstabEquipment {
    KEP_DECLARE_PERSISTENT(EstabWeapon)

public:
    static constexpr int32_t kClassID = 58;
    static constexpr int32_t kFireEntryCount = 5;

    struct WeaponFigures {
        int32_t weaponType = kWeaponGun;
        // When not 0, the sides' daily resupply sets the weapon's equipment line from the
        // force's ammunition.
        int32_t weaponCode2 = 0;
        // Stored and carried.
        int32_t weaponCode3 = 0;
        int32_t weaponValue1 = 0;
        int32_t weaponValue2 = 0;
        // Read by the fire-loss calculation.
        uint8_t mustDeployToFire = 0;

        bool operator==(const WeaponFigures&) const = default;
    };

    // Each fire entry carries its own fire type and no ammunition.
    EstabWeapon();

    void Serialize(CKepArchive& archive) override;
    // First drops the weapon from the sub-equipment of every equipment template, then as any
    // equipment.
    void Delete() override;
    const char* GetKindName() const override { return "Weapon"; }

    const WeaponFigures& GetWeaponFigures() const { return m_weaponFigures; }
    void SetWeaponFigures(const WeaponFigures& figures);

    // Mortars, guns and rocket launchers.
    bool IsIndirectFireType() const;
    // Whether a fire entry against armour, against personnel or for bombardment fires the
    // ammunition; anti-aircraft and smoke fire do not count.
    bool ConsumesAmmo(const EstabAmmo* ammo) const;

    // The fire entry of a fire type; a type outside 0-4 reads an empty entry.
    const EstabFireEntry& GetFireEntry(int32_t fireType) const;
    void SetFireEntry(int32_t fireType, const EstabFireEntry& entry);
    void SetAmmo(int32_t fireType, EstabAmmo* ammo);

    int32_t GetMaxRange(int32_t fireType) const { return GetFireEntry(fireType).GetMaxRange(); }
    CKepFloat GetEffectAtRange(int32_t fireType, int32_t range) const {
        return GetFireEntry(fireType).GetEffectAtRange(range);
    }
    CKepFloat GetPenetrationAtRange(int32_t fireType, int32_t range) const {
        return GetFireEntry(fireType).GetPenetrationAtRange(range);
    }
    // At rate 0 "Slow", 1 "Normal" or 2 "Rapid"; 0 for any other rate.
    CKepFloat GetRateOfFire(int32_t fireType, int32_t rate) const;
    CKepFloat GetShellWeight(int32_t fireType) const { return GetFireEntry(fireType).shellWeight; }

    // Empties the ammunition of every fire entry that fires it.
    void ClearAmmo(const EstabAmmo* ammo);

private:
    WeaponFigures m_weaponFigures;
    std::array<EstabFireEntry, kFireEntryCount> m_fireEntries;
};
