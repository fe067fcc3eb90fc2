/*
 * Stores a vehicle's figures behind its equipment data and answers from them whether it is a
 * combat type and how thick a face is.
 */
#include "data/estab/EstabVehicle.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabVehicle, EstabVehicle::kClassID, EstabEquipment::kClassID)

void EstabVehicle::Serialize(CKepArchive& archive) {
    EstabEquipment::Serialize(archive);
    VehicleFigures& figures = m_vehicleFigures;
    // The calls follow the stored record; moving one would misread the later fields of existing
    // files.
    archive.SerializeAsByte(figures.vehicleType);
    archive.SerializeLong(figures.vehicleValue1);
    archive.SerializeLong(figures.vehicleValue2);
    for (CKepFloat& speed : figures.speeds)
        speed.Serialize(archive);
    for (CKepFloat& value : figures.vehicleValues3To4)
        value.Serialize(archive);
    for (int32_t& value : figures.vehicleValues5To8)
        archive.SerializeLong(value);
    archive.SerializeLong(figures.troopCapacity);
    for (int32_t& value : figures.vehicleValues9To10)
        archive.SerializeLong(value);
    figures.vehicleValue11.Serialize(archive);
    archive.SerializeByte(figures.hasTurret);
    archive.SerializeByte(figures.openTop);
    archive.SerializeLong(figures.vehicleValue12);
    for (CKepFloat& armour : figures.armour)
        armour.Serialize(archive);
}

void EstabVehicle::SetVehicleFigures(const VehicleFigures& figures) {
    m_vehicleFigures = figures;
    Changed();
}

bool EstabVehicle::IsCombatVehicleType() const {
    // Relies on the combat types being numbered without a break from kVehicleTank to
    // kVehicleOther; a code added between them counts as combat.
    return m_vehicleFigures.vehicleType >= kVehicleTank && m_vehicleFigures.vehicleType <= kVehicleOther;
}

CKepFloat EstabVehicle::GetArmour(int32_t face) const {
    // The range is tested before the cast, which would turn -1 into a huge index. Face 4 is
    // already outside.
    return face >= 0 && face < kFaceCount ? m_vehicleFigures.armour[static_cast<size_t>(face)] : CKepFloat();
}
