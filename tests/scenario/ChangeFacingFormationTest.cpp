/*
 * Runs facing and formation change events directly on one force and reads back its cohesion, which
 * both kinds of turn can lower. A test sets the force's state, gives the event its force and new
 * value, calls Execute and then compares. Cohesion is compared as raw fixed point, where 4096 is
 * one, so rounding shows to the last unit.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/events/ScenChangeFormationEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
class ChangeFacingFormationTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the fixture is ready to add the force.
    ChangeFacingFormationTest() { force = fixture.AddForce(nullptr, 100); }

    ScenarioFixture fixture;
    ScenRealForce* force = nullptr;
};
} // namespace

// Only a force deployed or dug in pays for the turn, a tenth of its cohesion, truncated.
TEST_F(ChangeFacingFormationTest, ADeployedForceLosesCohesionTurning) {
    // The remainder is what gets truncated, not the loss: nine tenths of 2048 is 1843.2, giving
    // 1843, while taking off a truncated tenth of 204 would leave 1844.
    const struct {
        int32_t deployment;
        int32_t cohesion;
        int32_t after;
    } cases[] = {{kDeploymentDeployed, 4096, 3686},    {kDeploymentFortified, 4096, 3686},
                 {kDeploymentDeployed, 0, 0},          {kDeploymentDeployed, 2048, 1843},
                 {kDeploymentTakingCover, 4096, 4096}, {kDeploymentUndeployed, 2048, 2048}};
    for (const auto& each : cases) {
        // All cases share one force, so deployment and cohesion are set anew before each event.
        force->SetDeployment(each.deployment);
        force->SetCohesion(CKepFloat::FromRaw(each.cohesion));
        auto* event = fixture.Add<ScenChangeFacingEvent>();
        event->SetForce(force);
        event->SetFacing(CKepFloat::FromRaw(3217));
        event->Execute();
        EXPECT_EQ(force->GetFacing(), CKepFloat::FromRaw(3217));
        EXPECT_EQ(force->ReadCohesion().GetRaw(), each.after) << each.deployment << " " << each.cohesion;
        event->Remove();
    }
}

TEST_F(ChangeFacingFormationTest, AForceReformsWithALossUnlessItReorganises) {
    const struct {
        int32_t taskType;
        int32_t after;
    } cases[] = {{kTaskMove, 1843}, {kTaskReorg, 2048}};
    for (const auto& each : cases) {
        // The task type alone decides the loss: from 2048, moving leaves 1843 and reorganising
        // leaves 2048.
        ScenTask* task = fixture.AddTask(each.taskType, force);
        force->SetCurrentTask(task);
        force->SetCohesion(CKepFloat::FromRaw(2048));
        auto* event = fixture.Add<ScenChangeFormationEvent>();
        event->SetForce(force);
        event->SetFormation(kFormationInSitu);
        event->Execute();
        EXPECT_EQ(force->GetFormation(), kFormationInSitu);
        EXPECT_EQ(force->ReadCohesion().GetRaw(), each.after) << each.taskType;
        event->Remove();
    }
}

TEST_F(ChangeFacingFormationTest, AnEventWithoutItsForceDoesNothing) {
    // The fixture's force is given to neither event; its unchanged cohesion shows that they don't
    // reach it.
    force->SetCohesion(CKepFloat::FromRaw(2048));
    auto* facing = fixture.Add<ScenChangeFacingEvent>();
    facing->SetFacing(CKepFloat(1));
    facing->Execute();
    auto* formation = fixture.Add<ScenChangeFormationEvent>();
    formation->Execute();
    EXPECT_EQ(force->ReadCohesion().GetRaw(), 2048);
}
