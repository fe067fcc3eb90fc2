#pragma once

class ScenRealForce;

// A real force's plan scheduler: turns its op plan and mission plans into scheduled tasks and runs
// the per-minute pass of its current task. Owned by the force.
class ScenPlanScheduling {
public:
    explicit ScenPlanScheduling(ScenRealForce& force) : m_force(&force) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

private:
    ScenRealForce* m_force;
};
