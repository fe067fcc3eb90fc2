/*
 * Stores an ammunition template's two values and, on deletion, clears it out of the stored weapons
 * and forces before removing the object itself.
 */
#include "data/estab/EstabAmmo.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabAmmo, EstabAmmo::kClassID, Estab::kClassID)

void EstabAmmo::Serialize(CKepArchive& archive) {
    Estab::Serialize(archive);
    archive.SerializeLong(m_figures.ammoValue);
    archive.SerializeLong(m_figures.ammoTypeCode);
}

void EstabAmmo::Delete() {
    // Both passes look up the database through this object, so they must come before the base
    // Delete takes it out.
    ForEachStored<EstabWeapon>(GetDatabase(), EstabWeapon::kClassID,
                               [this](EstabWeapon& weapon) { weapon.ClearAmmo(this); });
    ForEachStored<EstabForce>(GetDatabase(), EstabForce::kClassID,
                              [this](EstabForce& force) { force.SetAmmoQuantity(this, 0); });
    Estab::Delete();
}

void EstabAmmo::SetFigures(const Figures& figures) {
    m_figures = figures;
    Changed();
}
