/*
 * Pins down class IDs, class names and state names, and checks that a force's scheduler and
 * slippage refer back to that force.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

// The formation records are stored in scenarios, so a database makes them from their IDs; a
// formation's sub-group is a force group and is found as one.
TEST(AiClassLayout, FormationRecordsAreStoredClasses) {
    ScenarioFixture fixture;
    auto* formation = fixture.Add<ScenForceFormation>();
    auto* subGroup = fixture.Add<ScenFormationSubGroup>();
    // The IDs are written as plain numbers so that renumbering a class fails here, before stored
    // scenarios stop matching.
    EXPECT_EQ(formation->GetClassID(), 99);
    EXPECT_EQ(subGroup->GetClassID(), 172);
    EXPECT_TRUE(subGroup->IsKindOf(ScenForceGroup::kClassID));
    EXPECT_STREQ(formation->GetClass().GetName(), "ScenForceFormation");
    EXPECT_STREQ(subGroup->GetClass().GetName(), "ScenFormationSubGroup");
}

TEST(AiClassLayout, AForceOwnsItsSchedulerAndSlippage) {
    ScenarioFixture fixture;
    auto* force = fixture.Add<ScenRealForce>();
    // Addresses are compared, so a reference to some other force would fail.
    EXPECT_EQ(&force->GetPlanScheduling().GetForce(), force);
    EXPECT_EQ(&force->GetPlanSlippage().GetForce(), force);
}

TEST(AiClassLayout, DeploymentStatesHaveTheirNames) {
    const char* names[] = {"Undeployed", "Taking Cover", "Deployed", "Dug In", "Entrenched", "Fortified"};
    // The state itself is the index, so the states must run from 0 to 5 in the order of the names.
    for (int32_t state = kDeploymentUndeployed; state <= kDeploymentFortified; ++state)
        EXPECT_STREQ(kDeploymentStateNames[state], names[state]);
    // Index 6 is one past the last state; the lookup must still answer.
    EXPECT_STREQ(kDeploymentStateNames[6], "");
}
