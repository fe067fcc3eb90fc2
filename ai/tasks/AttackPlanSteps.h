#pragma once

// What the attack doctrine's checks share: the steps of an attack plan, the task and force tests
// they ask over and over, and the two changes they make to a plan.

#include "ai/planning/ScenPlanScheduling.h"
#include "foundation/KSDateTime.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <cstdint>

namespace attack_plan {
// The plan task types of an attack plan's steps.
inline constexpr int32_t kFormingUp = 2;
inline constexpr int32_t kAssault = 3;
inline constexpr int32_t kReorganising = 4;
inline constexpr int32_t kConsolidation = 5;
inline constexpr int32_t kFirstSubUnitAttack = 8;
inline constexpr int32_t kLastSubUnitAttack = 10;

inline bool IsAttackOrProbe(const ScenTask* task) {
    return task && (task->GetTaskType() == kTaskAttack || task->GetTaskType() == kTaskProbe);
}

// An attack task handed to a sub-unit. The last-minute attack gives the force's own stand the same
// step as its sub-units' attacks: that stand is no sub-unit's attack, and no failed one.
inline bool IsSubUnitAttack(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    return task.GetPlanTaskType() >= kFirstSubUnitAttack && task.GetPlanTaskType() <= kLastSubUnitAttack &&
           !(plan && task.GetSubjectForce() == plan->GetForce());
}

// An Attack or Probe that sub-units of the force carry out.
inline bool IsDelegatedAttack(const ScenTask* task) {
    return task && task->PlanHasAttackTask();
}

// A force that reacts to the enemy while falling back or worse is in no state to attack.
inline bool IsReactingInRetreat(const ScenRealForce& force) {
    return force.GetReactionStatus() != kReactionNone && force.GetRoutStatus() >= kRoutRetreating;
}

// The order the task stands for changed now, from top to bottom.
inline void MarkOrderChangedAt(ScenTask& task, const KSDateTime& now) {
    task.SetChangeState(ScenTask::kChangeOrder);
    task.SetChangeTime(now);
}

// The force's staff starts the plan afresh without its secondary tasks; what the start answers
// is left to the replanning that follows.
inline void RestartPlan(ScenRealForce& force, ScenMissionPlan& plan) {
    plan.ClearSecondaryTasks();
    force.GetPlanScheduling().StartTask(&plan, nullptr, 1);
}

} // namespace attack_plan
