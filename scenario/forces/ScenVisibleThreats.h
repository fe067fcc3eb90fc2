#pragma once

#include <vector>

class ScenIntelEnemyForce;
class ScenRealForce;

// The enemy forces that threaten one real force, with how much each does; owned by the force and
// refreshed by its per-minute planning pass.
class ScenVisibleThreats {
public:
    explicit ScenVisibleThreats(ScenRealForce& force) : m_force(&force) {}
    ScenVisibleThreats(const ScenVisibleThreats&) = delete;
    ScenVisibleThreats& operator=(const ScenVisibleThreats&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }
    // Appends the records of the enemies the force sees now. The threats are not yet evaluated, so
    // none is seen.
    void GetSeenThreats(std::vector<ScenIntelEnemyForce*>&) const {}

private:
    ScenRealForce* m_force;
};
