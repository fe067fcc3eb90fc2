#pragma once

#include <cstdint>

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// A real force's plan scheduler: turns its op plan and mission plans into scheduled tasks and runs
// the per-minute pass of its current task. Owned by the force.
class ScenPlanScheduling {
public:
    explicit ScenPlanScheduling(ScenRealForce& force) : m_force(&force) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

    // A new task of the type for the force under the plan (or none), of the task class, with a
    // group of its own that is the force alone; both are stored in the force's database.
    ScenTask* CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan, int32_t taskClass);

private:
    ScenRealForce* m_force;
};
