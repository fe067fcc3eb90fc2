#pragma once

#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/CKepFloat.h"
#include "persistence/CKepPtr.h"

#include <cstdint>

// The working records combat is resolved with: what a force fires, bombards with, exposes and
// loses this minute. A force appends them to lists its caller owns; they are never stored, and
// each holds its template item for as long as it lives.

// A weapon of the firing force that takes part in this minute's direct fire.
struct FiringWeaponLine {
    CPtr<EstabWeapon> weapon;
    int32_t count = 0;
    // Filled by the fire event.
    CKepFloat shotsUsed;
    // Metres, against vehicles and against personnel.
    int32_t vehicleRange = 0;
    int32_t personnelRange = 0;
};

// A weapon of a bombardment with the passes it fires; the bombard event fills in the rest.
struct WeaponEffect {
    CPtr<EstabWeapon> weapon;
    int32_t passes = 0;
    CKepFloat load;
    CKepFloat baseRadius;
    CKepFloat effectRadius;
    CKepFloat effectArea;
};

struct WeaponQuantity {
    CPtr<EstabWeapon> weapon;
    int32_t quantity = 0;
};

// One vehicle of a target force, which the fire against it may destroy.
struct SingleVehicle {
    CPtr<EstabVehicle> vehicle;
    uint8_t destroyed = 0;
};

// Two crew men of one item: losing men hits slots, and an item whose slots are hit is lost.
struct CrewSlot {
    CPtr<EstabEquipment> item;
    // 0 for the item's first slot.
    int32_t slot = 0;
    uint8_t hit = 0;
};
