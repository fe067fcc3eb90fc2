#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first of the axis companies worn to 25 of its 250 men, defending where it stands; the other
// two, 500 and 1000 m away, are line companies of the same service.
class RemnantTest : public ::testing::Test {
protected:
    RemnantTest() {
        EstabForce::Figures figures;
        figures.personnel = 250;
        line = fixture.AddTemplate(figures);
        figures.targetClass = kTargetHard;
        armour = fixture.AddTemplate(figures);
        figures.targetClass = kTargetSoft;
        figures.combatClass = kCombatStatic;
        fixed = fixture.AddTemplate(figures);
        for (ScenRealForce* company : companies) {
            company->SetEstabForce(line);
            company->SetCount(100);
        }
        remnant->SetCount(25);
        task = fixture.AddTask(kTaskDefend, remnant);
        task->GetForceGroup()->SetForceAlone(remnant);
    }

    // Sets the generator so that the rating's draw is followed by the draw of the test.
    void SetDrawAfterRating(int32_t raw) {
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [raw](const std::vector<int32_t>& next) { return next[1] == raw; }));
        draws.ResetCount();
    }

    StaffFixture fixture;
    std::vector<ScenRealForce*> companies{fixture.GetAxis().companies.begin(),
                                          fixture.GetAxis().companies.end()};
    ScenRealForce* remnant = companies[0];
    EstabForce* line = nullptr;
    EstabForce* armour = nullptr;
    EstabForce* fixed = nullptr;
    ScenTask* task = nullptr;
    RandomDraws draws;
};
} // namespace

// With the two partners listed, the remnant joins the one listed last, its men with it.
TEST_F(RemnantTest, ARemnantMergesIntoTheLastLineForceOfItsServiceNearby) {
    SetDrawAfterRating(4095);
    EXPECT_TRUE(TaskDoctrine::CheckRemnant(*task));
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(companies[2]->GetCount(), 125);
    EXPECT_EQ(companies[1]->GetCount(), 100);
    EXPECT_EQ(remnant->GetCount(), 0);
}

// Without a partner and out of the enemy's fire the remnant is disbanded.
TEST_F(RemnantTest, ARemnantWithoutPartnerIsDisbanded) {
    companies[1]->SetEstabForce(armour);
    companies[2]->SetEstabForce(armour);
    SetDrawAfterRating(4095);
    EXPECT_TRUE(TaskDoctrine::CheckRemnant(*task));
    EXPECT_EQ(remnant->GetCount(), 0);
    EXPECT_EQ(companies[2]->GetCount(), 100);
}

// A draw below the force's rating keeps it; 26 men in good heart, a static force and the side's
// command force are never given up and draw nothing.
TEST_F(RemnantTest, OnlyAWornForceMayGoAndOnlyWhenTheDrawIsNotBelowItsRating) {
    SetDrawAfterRating(0);
    EXPECT_FALSE(TaskDoctrine::CheckRemnant(*task));
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(remnant->GetCount(), 25);

    draws.ResetCount();
    remnant->SetCount(26);
    remnant->SetMorale(FixedRaw(820));
    EXPECT_FALSE(TaskDoctrine::CheckRemnant(*task));
    EXPECT_EQ(draws.GetCount(), 0);

    companies[1]->SetEstabForce(fixed);
    companies[1]->SetCount(25);
    ScenTask* fixedTask = fixture.AddTask(kTaskDefend, companies[1]);
    fixedTask->GetForceGroup()->SetForceAlone(companies[1]);
    draws.ResetCount();
    EXPECT_FALSE(TaskDoctrine::CheckRemnant(*fixedTask));
    EXPECT_EQ(draws.GetCount(), 0);
}
