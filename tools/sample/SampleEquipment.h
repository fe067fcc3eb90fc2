#pragma once

#include <cstdint>
#include <vector>

class CKepDatabase;
class EstabAmmo;
class EstabEquipment;
class EstabRadio;
class EstabVehicle;
class EstabWeapon;

// The equipment one side of the sample fields, with the ammunition each weapon carries.
struct SampleKit {
    // Rounds of one ammunition carried per weapon.
    struct Load {
        const EstabEquipment* weapon;
        EstabAmmo* ammo;
        int32_t perWeapon;
    };

    EstabWeapon* rifle = nullptr;
    EstabWeapon* machineGun = nullptr;
    EstabWeapon* mortar = nullptr;
    EstabWeapon* antiTankGun = nullptr;
    EstabWeapon* fieldGun = nullptr;
    EstabWeapon* tankGun = nullptr;
    EstabVehicle* tank = nullptr;
    EstabVehicle* truck = nullptr;
    EstabVehicle* car = nullptr;
    EstabRadio* fieldRadio = nullptr;
    EstabRadio* commandRadio = nullptr;
    std::vector<Load> loads;
};

// The Axis kit: Kessler small arms, Orm support weapons, Tarn tanks and Halde vehicles.
SampleKit BuildAxisKit(CKepDatabase& database);
// The Coalition kit: Pellam small arms, Corbin support weapons, Warden tanks and Dray vehicles.
SampleKit BuildCoalitionKit(CKepDatabase& database);
