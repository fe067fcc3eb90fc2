#include "ai/planning/ForceRating.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {

// A company of the staff fixture under a Defend task, led by a commander of the test's ratings.
class ForceRatingTest : public ::testing::Test {
protected:
    ForceRatingTest() {
        company->SetCommander(commander);
        company->SetMorale(FixedRaw(3686));
        company->SetAggro(FixedRaw(1229));
        company->SetCohesion(FixedRaw(2458));
        commander->SetRating1(FixedRaw(3277));
        commander->SetRating2(FixedRaw(1638));
        commander->SetRating3(FixedRaw(819));
        task->SetAggression(FixedRaw(2867));
        task->SetCasualtyLevel(FixedRaw(410));
    }

    // The company's plan, with a mission task of the type, holds the company's task.
    void GiveMission(int32_t missionType) {
        ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskDefend, missionType);
        plan->AddTask(task);
        company->SetCurrentTask(task);
    }

    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenCommander* commander = fixture.Add<ScenCommander>();
    ScenTask* task = fixture.AddSideTask(fixture.Axis(), kTaskDefend, company, company->GetLocation());
    RandomDraws draws;
};

TEST_F(ForceRatingTest, AMissingTaskRatesHalfWithoutADraw) {
    EXPECT_EQ(GetForceRating(nullptr), FixedRaw(2048));
    EXPECT_EQ(draws.GetCount(), 0);
}

// Morale, aggressiveness, cohesion, the three commander's ratings, aggression, casualty level and
// the draw: (3686 + 1229 + 2458 + 819 + 1638 + 3277 + 2867 + 410 + 1024) / 9 = 1934.
TEST_F(ForceRatingTest, TheRatingIsTheMeanOfNineValuesWithOneDraw) {
    RandomDraws::SetNextDraw(1024);
    EXPECT_EQ(GetForceRating(task), FixedRaw(1934));
    EXPECT_EQ(draws.GetCount(), 1);
}

// The group's means take the force's place: 400 + 800 + 1200 in place of 3686 + 1229 + 2458.
TEST_F(ForceRatingTest, TheSituationRatingTakesTheGroupsMeans) {
    ForceGroupValues& values = *task->GetForceGroupValues(false);
    values.ratings[ForceGroupValues::kMorale] = FixedRaw(400);
    values.ratings[ForceGroupValues::kAggression] = FixedRaw(800);
    values.ratings[ForceGroupValues::kCohesion] = FixedRaw(1200);
    RandomDraws::SetNextDraw(1024);
    EXPECT_EQ(GetForceRatingInSituation(*task),
              FixedRaw((400 + 800 + 1200 + 819 + 1638 + 3277 + 2867 + 410 + 1024) / 9));
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(GetGroupRating(*company, values), FixedRaw((400 + 800 + 1200 + 819 + 1638 + 3277) / 7));
    EXPECT_EQ(draws.GetCount(), 2);
}

// Commander's determination, training, fatigue, cohesion and morale: all 1.0 gives 0.3072 held to
// 0.5, all 0 gives 3.63 held to 2.0, all 0.5 leaves only the fatigue's 1.25.
TEST_F(ForceRatingTest, TheCommandersTimeScaleIsHeldWithinHalfAndDoubleWithoutADraw) {
    ForceGroupValues values;
    struct Case {
        int32_t rating;
        CKepFloat scale;
    };
    for (const Case& c : {Case{4096, FixedRaw(2048)}, Case{0, CKepFloat(2)}, Case{2048, FixedRaw(5120)}}) {
        commander->SetRating3(FixedRaw(c.rating));
        for (const auto rating : {ForceGroupValues::kTraining, ForceGroupValues::kFatigue,
                                  ForceGroupValues::kCohesion, ForceGroupValues::kMorale})
            values.ratings[rating] = FixedRaw(c.rating);
        EXPECT_EQ(ScaleByCommander(*company, values), c.scale) << c.rating;
    }
    EXPECT_EQ(draws.GetCount(), 0);
}

TEST_F(ForceRatingTest, AForceBelowAFifthOfItsCohesionIsWornUnlessItAttacks) {
    company->SetCohesion(FixedRaw(818));
    EXPECT_TRUE(IsForceWorn(*task));
    EXPECT_FALSE(IsForceCapable(*task));
    company->SetCohesion(FixedRaw(819));
    EXPECT_FALSE(IsForceWorn(*task));
    EXPECT_TRUE(IsForceCapable(*task));

    company->SetCohesion(FixedRaw(100));
    GiveMission(kTaskAttack);
    EXPECT_FALSE(IsForceWorn(*task));
    EXPECT_FALSE(IsForceCapable(*task));
}

// With cohesion enough, a force is worn when every guard of its formation that reacts at all is
// reorganising, and at least one is.
TEST_F(ForceRatingTest, AForceWhoseReactingGuardsAllReorganiseIsWorn) {
    company->SetCohesion(CKepFloat(1));
    ScenForceSituation& situation = task->GetSituation(false);
    struct Case {
        int32_t guards, reorging, quiet;
        bool worn;
    };
    for (const Case& c :
         {Case{3, 1, 2, true}, Case{3, 0, 3, false}, Case{3, 1, 1, false}, Case{0, 0, 0, false}}) {
        situation.guardCount = c.guards;
        situation.reorgingCount = c.reorging;
        situation.notReactingCount = c.quiet;
        EXPECT_EQ(IsForceWorn(*task), c.worn) << c.guards << " " << c.reorging << " " << c.quiet;
    }
    // A routing guard that does not react counts as quiet as well as routing.
    situation.Reset();
    company->SetRoutStatus(kRoutRouting);
    situation.CountGuard(*company);
    company->SetReactionStatus(kReactionReorging);
    situation.CountGuard(*company);
    EXPECT_EQ(situation.notReactingCount, 1);
    EXPECT_EQ(situation.reorgingCount, 1);
    EXPECT_EQ(situation.routingCount, 2);
}

// 100 men at the start and 80 now lose 20. A casualty level of 0.25 allows 25 men; an average
// commander (1.0) and rating (1.25) leave them; a Defend task where the enemy has 80 against the
// 80 men takes 0.75 of them: 18.
TEST_F(ForceRatingTest, TheCasualtyLimitNarrowsWhereTheEnemyMatchesTheGroup) {
    task->SetStartStrength(100);
    company->SetCount(80);
    task->SetCasualtyLevel(FixedRaw(1024));
    commander->SetRating3(FixedRaw(2048));
    EXPECT_FALSE(TaskDoctrine::IsCasualtyLimitExceeded(*task, FixedRaw(2048)));
    company->GetSideIntel()->SetSize(20, 20);
    company->GetSideIntel()->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(company->GetLocation()), 80);
    task->GetForceGroupValues(true);
    EXPECT_TRUE(TaskDoctrine::IsCasualtyLimitExceeded(*task, FixedRaw(2048)));
    task->SetTaskType(kTaskHold);
    EXPECT_FALSE(TaskDoctrine::IsCasualtyLimitExceeded(*task, FixedRaw(2048)));
}

// A group whose men are all gone is matched by any enemy rather than divided by nothing: 100 men
// lost against a tolerance of 100 x 0.75.
TEST_F(ForceRatingTest, AGroupWithoutMenCountsAsMatchedByTheEnemy) {
    task->SetStartStrength(100);
    company->SetCount(0);
    task->SetCasualtyLevel(CKepFloat(1));
    commander->SetRating3(FixedRaw(2048));
    EXPECT_TRUE(TaskDoctrine::IsCasualtyLimitExceeded(*task, FixedRaw(2048)));
    task->SetCasualtyLevel(CKepFloat(2));
    EXPECT_FALSE(TaskDoctrine::IsCasualtyLimitExceeded(*task, FixedRaw(2048)));
}

// The situation draws the rating's one draw, then the ratios' one. Without enemy in its cells the
// first ratio is 20.0 times 0.7 + 0.6 x the rating 1934 (4027) times 0.9 + 0.2 x the second draw.
TEST_F(ForceRatingTest, TheSituationRatesTheForceThenDrawsForItsRatios) {
    fixture.SetNow(1);
    int32_t second = 0;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(2, [&second](const std::vector<int32_t>& next) {
        second = next[1];
        return next[0] == 1024;
    }));
    const ScenForceSituation& situation = task->GetSituation(true);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(situation.forceRating, FixedRaw(1934));
    const CKepFloat chance = FixedRaw(3686 + (820 * second) / 4096);
    EXPECT_EQ(situation.forceRatioA, CKepFloat(20) * (FixedRaw(4027) * chance));
    EXPECT_FALSE(situation.lossLimitExceeded);
}
} // namespace
