/*
 * Stores a weapon with one fire entry per fire type and answers which ammunition it uses and how
 * fast it fires. Reads go through GetFireEntry, which has an empty entry for unknown fire types;
 * writes with such a type are ignored and count no change.
 */
#include "data/estab/EstabWeapon.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabWeapon, EstabWeapon::kClassID, EstabEquipment::kClassID)

namespace {
const EstabFireEntry kNoFireEntry;
// The name table guards the index into the entries, so both must have the same size.
static_assert(kFireTypeNames.GetCount() == EstabWeapon::kFireEntryCount);

bool IsConsumingFireType(int32_t fireType) {
    return fireType == kFireAntiArmour || fireType == kFireAntiPersonnel || fireType == kFireBombard;
}
} // namespace

EstabWeapon::EstabWeapon() {
    // Each entry starts with its own slot's code: slot 2 holds fire type 2.
    for (int32_t fireType = 0; fireType < kFireEntryCount; ++fireType)
        m_fireEntries[static_cast<size_t>(fireType)].fireType = fireType;
}

void EstabWeapon::Serialize(CKepArchive& archive) {
    EstabEquipment::Serialize(archive);
    archive.SerializeAsByte(m_weaponFigures.weaponType);
    archive.SerializeAsByte(m_weaponFigures.weaponCode2);
    archive.SerializeAsByte(m_weaponFigures.weaponCode3);
    archive.SerializeLong(m_weaponFigures.weaponValue1);
    archive.SerializeLong(m_weaponFigures.weaponValue2);
    for (EstabFireEntry& entry : m_fireEntries)
        archive.SerializeStorable(entry);
    // Stored after the fire entries, apart from the other weapon figures.
    archive.SerializeByte(m_weaponFigures.mustDeployToFire);
}

void EstabWeapon::Delete() {
    // Other equipment may list this weapon as sub-equipment; a quantity of 0 takes it off.
    ForEachStoredKind<EstabEquipment>(
        GetDatabase(), EstabEquipment::kClassID,
        [this](EstabEquipment& equipment) { equipment.SetSubEquipmentQuantity(this, 0); });
    EstabEquipment::Delete();
}

void EstabWeapon::SetWeaponFigures(const WeaponFigures& figures) {
    m_weaponFigures = figures;
    Changed();
}

bool EstabWeapon::IsIndirectFireType() const {
    switch (m_weaponFigures.weaponType) {
    case kWeaponMortar:
    case kWeaponGun:
    case kWeaponRocketLauncher:
        return true;
    default:
        return false;
    }
}

bool EstabWeapon::ConsumesAmmo(const EstabAmmo* ammo) const {
    // An entry without ammunition would otherwise match null and make the answer true.
    if (!ammo)
        return false;
    for (int32_t fireType = 0; fireType < kFireEntryCount; ++fireType)
        if (IsConsumingFireType(fireType) && GetFireEntry(fireType).ammo == ammo)
            return true;
    return false;
}

const EstabFireEntry& EstabWeapon::GetFireEntry(int32_t fireType) const {
    // Both choices outlive the call, so the returned reference never names a temporary.
    return kFireTypeNames.Contains(fireType) ? m_fireEntries[static_cast<size_t>(fireType)] : kNoFireEntry;
}

void EstabWeapon::SetFireEntry(int32_t fireType, const EstabFireEntry& entry) {
    if (!kFireTypeNames.Contains(fireType))
        return;
    m_fireEntries[static_cast<size_t>(fireType)] = entry;
    Changed();
}

void EstabWeapon::SetAmmo(int32_t fireType, EstabAmmo* ammo) {
    if (!kFireTypeNames.Contains(fireType))
        return;
    m_fireEntries[static_cast<size_t>(fireType)].ammo = ammo;
    Changed();
}

CKepFloat EstabWeapon::GetRateOfFire(int32_t fireType, int32_t rate) const {
    if (rate < 0 || rate >= EstabFireEntry::kRateCount)
        return CKepFloat();
    return GetFireEntry(fireType).ratesOfFire[static_cast<size_t>(rate)];
}

void EstabWeapon::ClearAmmo(const EstabAmmo* ammo) {
    if (!ammo)
        return;
    // Covers all fire types, not just the consuming ones. Each cleared entry counts its own
    // change: ammunition in two entries gives two.
    for (int32_t fireType = 0; fireType < kFireEntryCount; ++fireType)
        if (GetFireEntry(fireType).ammo == ammo)
            SetAmmo(fireType, nullptr);
}
