#pragma once

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabEquipment.h"
#include "foundation/CKepFloat.h"

#include <array>
#include <cstdint>

// A vehicle template: its armour on four faces, its crew and passengers and whether it is
// open-topped.
class EstabVehicle : public EstabEquipment {
    KEP_DECLARE_PERSISTENT(EstabVehicle)

public:
    static constexpr int32_t kClassID = 57;
    // Front, side, rear and top; air strikes hit the top.
    static constexpr int32_t kFaceCount = 4;

    struct VehicleFigures {
        int32_t vehicleType = kVehicleTank;
        // Stored and carried, up to the troop capacity.
        int32_t vehicleValue1 = 0;
        int32_t vehicleValue2 = 0;
        std::array<CKepFloat, 4> speeds{};
        std::array<CKepFloat, 2> vehicleValues3To4{};
        std::array<int32_t, 4> vehicleValues5To8{};
        // Passengers per vehicle.
        int32_t troopCapacity = 0;
        // Stored and carried.
        std::array<int32_t, 2> vehicleValues9To10{};
        CKepFloat vehicleValue11 = CKepFloat(1);
        uint8_t hasTurret = 0;
        // The crew and carried troops of an open-topped combat vehicle suffer from direct fire and
        // air attack.
        uint8_t openTop = 0;
        // Stored and carried.
        int32_t vehicleValue12 = 0;
        std::array<CKepFloat, kFaceCount> armour{};

        bool operator==(const VehicleFigures&) const = default;
    };

    EstabVehicle() = default;

    void Serialize(CKepArchive& archive) override;
    const char* GetKindName() const override { return "Vehicle"; }

    const VehicleFigures& GetVehicleFigures() const { return m_vehicleFigures; }
    void SetVehicleFigures(const VehicleFigures& figures);

    // Tanks, tank destroyers, assault guns, self-propelled artillery, armoured cars and others.
    bool IsCombatVehicleType() const;
    // The armour of a face 0-3; 0 for any other face.
    CKepFloat GetArmour(int32_t face) const;

private:
    VehicleFigures m_vehicleFigures;
};
