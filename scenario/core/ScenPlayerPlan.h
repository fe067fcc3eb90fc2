#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenForceGroup;

// A human player's orders as the game keeps them: the tasks the player has given and the forces
// they go to.
class ScenPlayerPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenPlayerPlan)

public:
    static constexpr int32_t kClassID = 104;

    ScenPlayerPlan() = default;

    // The forces the player commands; null without a group.
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    // Makes the plan's tasks the standing orders of its forces.
    void SetStandingTasks(int32_t kind, int32_t second, int32_t value1, int32_t value2, int32_t value3);

private:
    CKepIDPtr<ScenForceGroup> m_forceGroup;
};
