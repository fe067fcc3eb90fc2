#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenCombatLists.h"

#include <cstdint>
#include <functional>
#include <vector>

class EstabVehicle;
class ScenRealForce;
struct ForceInArea;

// What fire, bombardment and air strikes do alike to the force they hit.

// A force falling back offers more of itself: retreating 1.1, routing 1.3, recovering from a rout
// 1.2, otherwise 1.0.
CKepFloat RoutFactor(int32_t routStatus);

// One vehicle of the force is gone: its line holds one less, never below none, and the enemy side
// counts it.
void LoseVehicle(ScenRealForce& force, const EstabVehicle& vehicle);

// Every marked vehicle is lost with its crew and, while the force is out of the fight, with some of
// the men riding in it when it is open-topped, never more riders than the record counted. Answers
// the men lost.
int32_t LoseMarkedVehicles(ScenRealForce& force, const std::vector<SingleVehicle>& vehicles,
                           int32_t menInOpenTopVehicles);

// The expected dead of a bombardment or strike among the men on foot, rounded at random, are taken
// from the force with the items they crewed and counted as men hit.
void KillMenOnFoot(ForceInArea& record, CKepFloat expectedDead);

// The area from which a shell or bomb of the burst radius hits a combat vehicle of the force's mean
// size: pi x (mean size + 0.15 x the burst radius) squared.
CKepFloat VehicleHitArea(const ForceInArea& record, CKepFloat burstRadius);

// One combat vehicle of the force per entry, each hit picked at random among them and marked when
// the hit destroys it; empty when the force has none.
std::vector<SingleVehicle> PickHitVehicles(const ScenRealForce& force, int32_t hits,
                                           const std::function<bool(const EstabVehicle&)>& destroys);
