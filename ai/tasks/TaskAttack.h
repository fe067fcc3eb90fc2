#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

#include <cstdint>

class ScenMissionPlan;

// Attack: the force takes a place from the enemy, itself or through its sub-units. Beside the
// common slots it has the attack reassessment and the checks it is made of, which run while the
// force's mission attacks or probes.
class TaskAttack : public TaskDoctrineInstance<TaskAttack> {
public:
    // Alone: the force stands on the place and the enemy has nothing left there. Delegated: every
    // sub-unit Attack has its own plan and has reached its objective; a plan of Probes alone never
    // reaches it.
    bool IsObjectiveReached(const ScenTask& task) const override;
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}

    // The attack's part of the force's reassessment (a ReassessVerdict): failing sub-attacks and
    // an earlier H-hour for a delegated attack, then, unless a player commands the force, the
    // follow-through of a taken objective and an early start for a force that is formed up.
    virtual int32_t ReassessAttack(ScenTask& task) const;
    // An objective taken early: exploit (Replan), bring the reorganisation forward (Retime) or
    // reorganise where the force stands (OrdersChanged); one draw once the place is found clear.
    virtual int32_t CheckObjectiveTaken(ScenTask& task) const;
    // An attack at its loss limit under indirect fire may press on, give up its mission and defend
    // or withdraw from contact (Replan); up to three draws.
    virtual int32_t CheckUnderFire(ScenTask& task) const;
    // When sub-unit attacks have failed, one draw against the failed share decides whether the plan
    // is started afresh (Replan).
    virtual int32_t CheckSubAttacksFailing(ScenTask& task) const;
    // Moves the mission's H-hour forward to when every attacking sub-unit will be ready (Retime).
    virtual int32_t AdvanceHHour(ScenTask& task) const;
    // Whether the force, and for a delegated attack every sub-unit with an attack task, is formed up.
    virtual bool IsReadyToAttack(ScenTask& task) const;
    // Whether the force has finished forming up: reorganised, and in place itself or with every
    // guard of its formation reorganising on its place.
    virtual bool IsUnitReadyToAttack(ScenTask& task) const;

    // Raises the ready time to the latest time at which the units attacking under the plan, at the
    // H-hour, will be ready; sets it to the null date-time when one of them cannot be. A plan timed
    // to another H-hour leaves it as it is.
    void ComputeReadyTime(const ScenMissionPlan& plan, const KSDateTime& hHour, KSDateTime& ready) const;
};

// Whether the attack plan's objective is taken: its force stands on it, or it defends after an
// attack in which more than half of the sub-unit attacks hold theirs.
bool IsAttackObjectiveHeld(const ScenMissionPlan* plan);
