#pragma once

class ScenMissionPlan;

// Whether the attack plan's objective is taken. Until the attack doctrine weighs its sub-attacks,
// only a force standing on the objective holds it.
bool IsAttackObjectiveHeld(const ScenMissionPlan* plan);
