/*
 * Works out and applies the losses that different kinds of attack share. PickHitVehicles turns a
 * number of hits into marks on a list of single vehicles, and LoseMarkedVehicles then takes the
 * marked ones from the force with their men. KillMenOnFoot handles the men outside vehicles, and
 * VehicleHitArea and RoutFactor supply figures for the chance of a hit. Marking changes nothing in
 * the force, so losses happen only when the list is handed on.
 */
#include "scenario/events/CombatLosses.h"

#include "data/estab/EstabVehicle.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstddef>

CKepFloat RoutFactor(int32_t routStatus) {
    switch (routStatus) {
    case kRoutRetreating:
        return CKepFloat::FromRaw(4506);
    case kRoutRouting:
        return CKepFloat::FromRaw(5325);
    case kRoutRoutRecovery:
        return CKepFloat::FromRaw(4915);
    default:
        return CKepFloat(1);
    }
}

void LoseVehicle(ScenRealForce& force, const EstabVehicle& vehicle) {
    force.SetEquipmentValue(&vehicle, std::max(force.GetEquipmentQuantity(&vehicle) - 1, 0));
    const ScenSide* side = force.GetSide();
    // A force without a side, or a side without an enemy, still loses the vehicle; only the tally
    // is skipped.
    if (ScenSide* enemy = side ? side->GetEnemySide() : nullptr)
        enemy->AddEquipmentLoss(&vehicle, 1);
}

int32_t LoseMarkedVehicles(ScenRealForce& force, const std::vector<SingleVehicle>& vehicles,
                           int32_t menInOpenTopVehicles) {
    int32_t passengersLost = 0;
    int32_t menLost = 0;
    for (const SingleVehicle& vehicle : vehicles) {
        if (!vehicle.destroyed)
            continue;
        const EstabVehicle& type = *vehicle.vehicle;
        LoseVehicle(force, type);
        int32_t lost = type.GetFigures().crew;
        const int32_t capacity = type.GetVehicleFigures().troopCapacity;
        // The draw for riders is made only when all of these hold, so the random stream depends on
        // the force's state.
        if (passengersLost < menInOpenTopVehicles && type.GetVehicleFigures().openTop &&
            force.IsUnengaged() && capacity > 0) {
            const int32_t half = capacity / 2;
            // At least one rider and about half the capacity or more: capacity 10 and a draw of
            // 0.5 give 5 + 3 = 8, cut to the men still unaccounted for in open-topped vehicles.
            const int32_t riders = std::min(std::max(1, half + ToInt(KSRandom::Next() * CKepFloat(half + 1))),
                                            menInOpenTopVehicles - passengersLost);
            passengersLost += riders;
            lost += riders;
        }
        // The count is read again for each vehicle, so crews and riders together cannot exceed the
        // men the force has left.
        lost = std::min(lost, force.GetCount());
        force.ApplyCasualties(lost);
        menLost += lost;
    }
    return menLost;
}

void KillMenOnFoot(ForceInArea& record, CKepFloat expectedDead) {
    const int32_t dead = RandomRound(expectedDead);
    if (dead <= 0)
        return;
    record.force->ApplyCasualties(dead);
    record.menHit += dead;
    record.force->ApplyRandomEquipmentLosses(dead);
}

CKepFloat VehicleHitArea(const ForceInArea& record, CKepFloat burstRadius) {
    const int32_t vehicles = record.openTopVehicles + record.closedVehicles;
    // The number of vehicles is the divisor, so the caller must have at least one in the record.
    const CKepFloat reach = record.vehicleSize / CKepFloat(vehicles) + CKepFloat::FromRaw(614) * burstRadius;
    return (kFixedPi * reach) * reach;
}

std::vector<SingleVehicle> PickHitVehicles(const ScenRealForce& force, int32_t hits,
                                           const std::function<bool(const EstabVehicle&)>& destroys) {
    std::vector<SingleVehicle> vehicles;
    force.ListVehiclesOfKind(ScenRealForce::kCombatVehicles, vehicles);
    if (vehicles.empty())
        return vehicles;
    for (int32_t hit = 0; hit < hits; ++hit) {
        // Picks with replacement: several hits can fall on one vehicle, and it is still lost only
        // once. The destruction test runs again for a vehicle already marked.
        SingleVehicle& target =
            vehicles[static_cast<size_t>(RandomInt(static_cast<int32_t>(vehicles.size()) - 1))];
        if (destroys(*target.vehicle))
            target.destroyed = 1;
    }
    return vehicles;
}
