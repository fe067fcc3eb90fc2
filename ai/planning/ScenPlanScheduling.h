#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenHumanPlayer;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// A real force's plan scheduler: turns its op plan and mission plans into scheduled tasks and runs
// the per-minute pass of its current task. Owned by the force.
class ScenPlanScheduling {
public:
    // No mission asked for yet.
    static constexpr int32_t kNoMission = -1;

    explicit ScenPlanScheduling(ScenRealForce& force) : m_force(&force) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

    // A new task of the type for the force under the plan (or none), of the task class, with a
    // group of its own that is the force alone; both are stored in the force's database.
    ScenTask* CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan, int32_t taskClass);
    // Gives the force a mission of the task type through its op plan, at the location or, for the
    // null location, where the force stands.
    void UpdateTaskTimes(ScenMissionPlan* plan, const KSDateTime& time, int32_t taskType,
                         const KSPoint<int32_t>& location);
    // The task type of the last mission asked for; kNoMission before any.
    int32_t GetRequestedMissionType() const { return m_requestedMissionType; }
    // Rebuilds and reschedules the force's tasks from its op plan and mission plans.
    void Replan(int32_t first, int32_t second);
    // Applies the force's orders again: its own plan, a player's tasks or a source force's.
    void ApplyOrders(int32_t kind, ScenRealForce* source, ScenHumanPlayer* player, ScenRealForce* other,
                     int32_t value1, int32_t value2);
    // Updates and ages the records of the enemy forces the force's tasks aim at.
    void CheckEnemyIntel();

private:
    ScenRealForce* m_force;
    int32_t m_requestedMissionType = kNoMission;
};
