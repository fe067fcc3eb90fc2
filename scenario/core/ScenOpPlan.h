#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;

// The operation plan of one force: the forces it uses and, in order, the missions it carries out.
class ScenOpPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenOpPlan)

public:
    static constexpr int32_t kClassID = 95;

    ScenOpPlan() = default;

    virtual void Delete() { DeleteFromDatabase(); }

    // The force whose plan this is.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    // The missions in plan order.
    const CKepVector<CKepIDPtr<ScenMissionPlan>>& GetMissionPlans() const { return m_missionPlans; }
    // Appends the mission and points it back at this plan.
    void AddMissionPlan(ScenMissionPlan* plan);

private:
    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenForceGroup> m_forceGroup;
    CKepVector<CKepIDPtr<ScenMissionPlan>> m_missionPlans;
};
