#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

class ScenMissionPlan;

// Attack: the force takes a place from the enemy, itself or through its sub-units.
class TaskAttack : public TaskDoctrineInstance<TaskAttack> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
    // The attack's part of the force's reassessment while its mission attacks or probes; until
    // the attack judges its own progress, it lets the reassessment go on.
    virtual int32_t ReassessAttack(ScenTask&) const { return 0; }
};

// Whether the attack plan's objective is taken. Until the attack doctrine weighs its sub-attacks,
// only a force standing on the objective holds it.
bool IsAttackObjectiveHeld(const ScenMissionPlan* plan);
