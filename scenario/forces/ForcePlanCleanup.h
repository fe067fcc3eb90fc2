#pragma once

#include <cstdint>

class ScenHumanPlayer;
class ScenMissionPlan;
class ScenRealForce;

// Taking a destroyed force out of the plans that count on it: the player's plan, and the op plans
// and missions of the forces above and beside it, each of which re-plans where its plan can no
// longer stand without it.

void RemoveFromPlayerPlan(ScenHumanPlayer* player, ScenRealForce* topSuperior, ScenRealForce* destroyed);
void RemoveFromForcePlans(ScenRealForce* force, ScenRealForce* destroyed);
// 0, or the code of the mission's failed restart (22 when its time is up).
int32_t RemoveFromMissionPlan(ScenRealForce* force, ScenMissionPlan* plan, ScenRealForce* destroyed);
