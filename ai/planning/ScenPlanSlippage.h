#pragma once

class ScenRealForce;

// How far a real force's plan has fallen behind its times, and the re-timing that follows. Owned
// by the force.
class ScenPlanSlippage {
public:
    explicit ScenPlanSlippage(ScenRealForce& force) : m_force(&force) {}
    ScenPlanSlippage(const ScenPlanSlippage&) = delete;
    ScenPlanSlippage& operator=(const ScenPlanSlippage&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

private:
    ScenRealForce* m_force;
};
