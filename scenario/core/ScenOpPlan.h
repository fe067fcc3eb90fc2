#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenForceGroup;
class ScenRealForce;

// The operation plan of one force: the forces it uses and, in order, the missions it carries out.
class ScenOpPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenOpPlan)

public:
    static constexpr int32_t kClassID = 95;

    ScenOpPlan() = default;

    // The force whose plan this is.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);

private:
    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenForceGroup> m_forceGroup;
};
