/*
 * Stores a radio's codes and figures behind its equipment data, and on deletion takes the radio
 * out of the force templates that name it.
 */
#include "data/estab/EstabRadio.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabRadio, EstabRadio::kClassID, EstabEquipment::kClassID)

void EstabRadio::Serialize(CKepArchive& archive) {
    EstabEquipment::Serialize(archive);
    archive.SerializeAsByte(m_radioFigures.netType);
    archive.SerializeAsByte(m_radioFigures.frequencyType);
    archive.SerializeLong(m_radioFigures.radioFigure1);
    m_radioFigures.radioFigure2.Serialize(archive);
}

void EstabRadio::Delete() {
    // The slots are emptied before the base deletion, while this radio is still there to be
    // matched against.
    ForEachStored<EstabForce>(GetDatabase(), EstabForce::kClassID,
                              [this](EstabForce& force) { force.ClearRadio(this); });
    EstabEquipment::Delete();
}

void EstabRadio::SetRadioFigures(const RadioFigures& figures) {
    m_radioFigures = figures;
    Changed();
}
