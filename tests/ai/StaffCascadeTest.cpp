/*
 * Plays the sample battle for 120 game minutes, then counts the forces on the map and those with
 * both a current plan and a current task; the two counts must match.
 */
#include "foundation/KSRandom.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
// A force without an op plan counts as holding none; empty entries are skipped, and one current
// plan is enough.
bool HoldsCurrentPlan(const ScenRealForce& force) {
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return false;
    for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (entry.Get() && entry.Get()->GetStatus() == ScenMissionPlan::kCurrent)
            return true;
    return false;
}

// The side's orders reach every force of the fixture battle within two hours: each holds a current
// plan and a current task.
TEST(StaffCascade, EveryForceOfTheBattleHoldsAPlanAndATask) {
    SampleBattleFixture battle;
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    // Seeded before the game starts, so that the random draws repeat from run to run.
    KSRandom::Seed(7);
    ASSERT_TRUE(root.StartGame());
    for (int32_t minute = 0; minute < 120; ++minute) {
        // Due events run before the clock moves, so those of the starting minute are not missed.
        RunDueEvents(root);
        root.AdvanceMinute();
    }
    int32_t forces = 0;
    int32_t planned = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        for (const CKepIDPtr<ScenRealForce>& entry : side->GetForces()) {
            const ScenRealForce* force = entry.Get();
            // Forces off the map enter neither count.
            if (!force || !force->IsOnMap())
                continue;
            ++forces;
            const ScenTask* task = force->GetCurrentTask();
            if (HoldsCurrentPlan(*force) && task && task->GetStatus() == kTaskCurrent)
                ++planned;
        }
    // Without this check a battle with no force on the map would pass as 0 == 0.
    EXPECT_GT(forces, 0);
    EXPECT_EQ(planned, forces);
}
} // namespace
