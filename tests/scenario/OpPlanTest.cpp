/*
 * Checks how a ScenOpPlan keeps its list of mission plans: linking, lookup by task, counting,
 * choosing the next mission, storing and deleting. The tests share a fixture with a scenario
 * database and one op plan that starts empty, and most fill it through AddPlan. Results depend on
 * the order in which plans are added and on the clock set with SetNow, so moving a line can change
 * what a test proves.
 */
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ReopenedDatabase.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class OpPlanTest : public ::testing::Test {
protected:
    // A mission plan of the status whose objective task starts so many minutes after the start.
    ScenMissionPlan* AddPlan(int32_t status, int32_t startMinute = 0) {
        ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskSecure, -1);
        plan->SetStatus(status);
        // The start time belongs to the objective task, not to the plan itself; the choice of the
        // next mission depends on it.
        plan->GetObjectiveTask()->SetStartMinutes(ScenarioFixture::AtMinute(startMinute));
        // Goes to whatever opPlan points to at the time of the call, which the storing test uses
        // by swapping the pointer.
        opPlan->AddMissionPlan(plan);
        return plan;
    }

    // Must be declared before opPlan, whose initialiser already uses it.
    ScenarioFixture fixture;
    ScenOpPlan* opPlan = fixture.Add<ScenOpPlan>();
};
} // namespace

TEST_F(OpPlanTest, AnOpPlanIsMadeAtTheCurrentTime) {
    fixture.SetNow(75);
    // The fixture's own op plan was made before the clock moved, so a new one is needed to see
    // minute 75.
    EXPECT_EQ(fixture.Add<ScenOpPlan>()->GetTime(), ScenarioFixture::AtMinute(75));
}

TEST_F(OpPlanTest, AddedPlansLinkBackAndAreFoundByTheirTasks) {
    ScenMissionPlan* first = AddPlan(ScenMissionPlan::kFuture);
    ScenMissionPlan* second = AddPlan(ScenMissionPlan::kFuture);
    ScenTask* order = fixture.AddTask(kTaskSecure);
    // Only the second plan gets a boss task. FindMissionPlanByTask goes by the boss task and
    // FindMissionPlanBySecondTask by the objective task, so each lookup is also tried with the
    // other kind and must find nothing.
    second->SetBossTask(order);
    EXPECT_EQ(first->GetOpPlan(), opPlan);
    EXPECT_TRUE(opPlan->HasMissionPlan(second));
    EXPECT_EQ(opPlan->FindMissionPlanByTask(order), second);
    EXPECT_EQ(opPlan->FindMissionPlanByTask(first->GetObjectiveTask()), nullptr);
    EXPECT_EQ(opPlan->FindMissionPlanBySecondTask(first->GetObjectiveTask()), first);
    EXPECT_EQ(opPlan->FindMissionPlanBySecondTask(order), nullptr);
    // Starts with an entry in it to show that GetBossTasks drops earlier contents. The first plan
    // has no boss task and adds no null entry, which leaves one.
    std::vector<CPtr<ScenTask>> tasks = {first->GetObjectiveTask()};
    opPlan->GetBossTasks(tasks);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].Get(), order);
}

TEST_F(OpPlanTest, RemovingAPlanNotListedChangesNothingButCounts) {
    ScenMissionPlan* listed = AddPlan(ScenMissionPlan::kFuture);
    ScenMissionPlan* other = fixture.AddMissionPlan(kTaskSecure, -1);
    int32_t changes = opPlan->GetChangeCounter();
    opPlan->RemoveMissionPlan(other);
    EXPECT_EQ(opPlan->GetMissionPlans().size(), 1u);
    // The counter goes up by one for each call, even when nothing was removed.
    EXPECT_EQ(opPlan->GetChangeCounter(), ++changes);
    opPlan->RemoveMissionPlan(listed);
    EXPECT_TRUE(opPlan->GetMissionPlans().empty());
    EXPECT_EQ(opPlan->GetChangeCounter(), ++changes);
    // Removal leaves the plan's link to the op plan in place, so GetOpPlan does not prove that a
    // plan is still listed.
    EXPECT_EQ(listed->GetOpPlan(), opPlan);
}

TEST_F(OpPlanTest, CurrentAndAbandonedMissionsAreActive) {
    for (const int32_t status :
         {ScenMissionPlan::kCompleted, ScenMissionPlan::kCurrent, ScenMissionPlan::kFuture,
          ScenMissionPlan::kSuspended, ScenMissionPlan::kAbandoned, ScenMissionPlan::kCurrent})
        AddPlan(status);
    // Two current plans and one abandoned make 3.
    EXPECT_EQ(opPlan->CountActiveMissionPlans(), 3);
}

// Only future missions that start after now and before the end of the scenario plus a minute; the
// first of two that start together.
TEST_F(OpPlanTest, TheNextMissionIsTheFutureOneStartingSoonest) {
    fixture.SetNow(100);
    // The length of the scenario in minutes plus one, which is the first start that is too late.
    const int32_t pastEnd = ScenarioFixture::kEndMinute - ScenarioFixture::kStartMinute + 1;
    AddPlan(ScenMissionPlan::kFuture, 100);
    AddPlan(ScenMissionPlan::kFuture, pastEnd);
    AddPlan(ScenMissionPlan::kCurrent, 110);
    // Each plan fails one condition: 100 is not after now, pastEnd is not before the limit, and
    // the one at 110 is already current.
    EXPECT_EQ(opPlan->FindNextMissionPlan(), nullptr);
    ScenMissionPlan* later = AddPlan(ScenMissionPlan::kFuture, 300);
    EXPECT_EQ(opPlan->FindNextMissionPlan(), later);
    ScenMissionPlan* soonest = AddPlan(ScenMissionPlan::kFuture, 101);
    AddPlan(ScenMissionPlan::kFuture, 101);
    EXPECT_EQ(opPlan->FindNextMissionPlan(), soonest);
}

TEST_F(OpPlanTest, AnOpPlanReadsBackAsStored) {
    fixture.SetNow(42);
    auto* stored = fixture.Add<ScenOpPlan>();
    ScenRealForce* force = fixture.AddForce(nullptr);
    auto* group = fixture.Add<ScenForceGroup>();
    stored->SetForce(force);
    stored->SetForceGroup(group);
    // AddPlan fills opPlan, so the pointers trade places while the two missions are added;
    // otherwise stored would be written with an empty list.
    std::swap(stored, opPlan);
    ScenMissionPlan* first = AddPlan(ScenMissionPlan::kFuture);
    ScenMissionPlan* second = AddPlan(ScenMissionPlan::kCurrent);
    std::swap(stored, opPlan);
    ReopenedDatabase reopened(fixture.GetScenarioDatabase());
    const ScenOpPlan* read = reopened.Load(stored);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetForce()->GetObjectID(), force->GetObjectID());
    EXPECT_EQ(read->GetForceGroup()->GetObjectID(), group->GetObjectID());
    EXPECT_EQ(read->GetTime(), ScenarioFixture::AtMinute(42));
    ASSERT_EQ(read->GetMissionPlans().size(), 2u);
    EXPECT_EQ(read->GetMissionPlans()[0].GetObjectID(), first->GetObjectID());
    EXPECT_EQ(read->GetMissionPlans()[1].Get()->GetStatus(), second->GetStatus());
    EXPECT_EQ(read->CountActiveMissionPlans(), 1);
}

TEST_F(OpPlanTest, DeletingTakesItsMissionsAndGroupAlong) {
    ScenMissionPlan* plan = AddPlan(ScenMissionPlan::kFuture);
    auto* group = fixture.Add<ScenForceGroup>();
    opPlan->SetForceGroup(group);
    CKepDatabase& database = fixture.GetScenarioDatabase();
    // The IDs are read before Delete, since the objects must not be used after it.
    const int32_t planID = plan->GetObjectID();
    const int32_t groupID = group->GetObjectID();
    const int32_t opPlanID = opPlan->GetObjectID();
    opPlan->Delete();
    EXPECT_EQ(database.LoadByID(ScenMissionPlan::kClassID, planID), nullptr);
    EXPECT_EQ(database.LoadByID(ScenForceGroup::kClassID, groupID), nullptr);
    EXPECT_EQ(database.LoadByID(ScenOpPlan::kClassID, opPlanID), nullptr);
}

// A damaged file's list may name a plan that is gone: it counts as absent.
TEST_F(OpPlanTest, APlanThatCannotBeLoadedCountsAsAbsent) {
    ScenMissionPlan* plan = AddPlan(ScenMissionPlan::kCurrent);
    // Deleted directly, without RemoveMissionPlan, so the op plan's list still names it.
    AddPlan(ScenMissionPlan::kCurrent)->Delete();
    EXPECT_EQ(opPlan->CountActiveMissionPlans(), 1);
    // Searching for a null task must not match the entry whose plan is gone.
    EXPECT_EQ(opPlan->FindMissionPlanBySecondTask(nullptr), nullptr);
    EXPECT_EQ(opPlan->FindMissionPlanBySecondTask(plan->GetObjectiveTask()), plan);
    std::vector<CPtr<ScenTask>> tasks;
    opPlan->GetBossTasks(tasks);
    EXPECT_TRUE(tasks.empty());
    EXPECT_NO_THROW(opPlan->Delete());
}
