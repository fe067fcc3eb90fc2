#include "ai/planning/FormationType.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanAssault.h"
#include "ai/plans/PlanHold.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// The 20.12 chance that takes the option in hand: 0.6 x 0.85 for a commander rated 0, 1.2 x 0.85
// for one rated 1.0.
constexpr int32_t kLowestChoiceChance = 2089;
constexpr int32_t kAbove = -1;
constexpr int32_t kWithin = -2;

class PlanFormationChoiceTest : public ::testing::Test {
protected:
    // The mission task of a plan of the formation's headquarters for a task of the type at the point.
    ScenTask& TaskOf(PlanningFixture::Formation& formation, int32_t type, const KSPoint<int32_t>& at) {
        return *fixture.AddPlan(formation.hq, type, at)->GetMissionTask();
    }

    // Limits the formations the headquarters' template lets its plans choose for the task type.
    void SetPlanFormations(int32_t type, uint16_t first, uint16_t second) {
        EstabForce* estab = fixture.AxisWith(1).hq->GetEstabForce();
        EstabCapability capability = *estab->GetCapability(type);
        capability.firstFormations = first;
        capability.secondFormations = second;
        estab->SetCapability(type, capability);
    }

    // The candidates of a Hold in score order, as the choice ranks them: the doctrine's targets,
    // with the task's own frontage and depth per head.
    std::vector<FormationOption> Ranked(ScenTask& task) {
        std::vector<int32_t> formations;
        task.GetSubjectForce()
            ->GetEstabForce()
            ->GetCapability(task.GetTaskType())
            ->GetSecondaryFormations(formations);
        CriterionValues weights;
        PlanHold::Instance()->GetCriterionWeights(task, weights);
        const CKepFloat personnel(task.GetForceGroupValues(false)->personnel);
        weights[3] = CKepFloat(task.GetFrontage()) / personnel;
        weights[4] = CKepFloat(task.GetDepth()) / personnel;
        std::vector<FormationOption> options;
        for (int32_t formation : formations) {
            if (formation == kFormationInSitu || formation == kFormationNone)
                continue;
            FormationOption option;
            option.formationType = formation;
            PlanHold::Instance()->ScoreFormation(task, option, CKepFloat(), weights);
            options.push_back(option);
        }
        std::stable_sort(
            options.begin(), options.end(),
            [](const FormationOption& a, const FormationOption& b) { return a.score < b.score; });
        return options;
    }

    PlanningFixture fixture;
};

// The headquarters' group holds line companies, and the wood lies within 300 m.
TEST_F(PlanFormationChoiceTest, AnAssaultIntoTheWoodGoesInSuccessiveLinesWithoutADraw) {
    ScenTask& task = TaskOf(fixture.AxisWith(2), kTaskAssault, {3450, 3450});
    ASSERT_GT(task.GetForceGroupValues(false)->lineCount, 0);
    RandomDraws draws;
    EXPECT_EQ(PlanAssault::Instance()->ChooseFormation(task, nullptr, kFormationUnspecified, {}),
              kFormationSuccessiveLines);
    EXPECT_EQ(draws.GetCount(), 0);
}

// What the removals leave decides alone: one candidate is taken, none gives the current formation
// (below Unspecified) or Unspecified. The base choice is asked, also of the move doctrine, whose own
// first draws whether to march in road column.
TEST_F(PlanFormationChoiceTest, ALoneOrMissingCandidateIsAnsweredBeforeAnyDraw) {
    struct Case {
        int32_t type;
        uint16_t mask;
        int32_t current;
        int32_t expected;
    };
    const Case cases[] = {
        {kTaskMove, (1 << kFormationRoadColumn) | (1 << kFormationLine), kFormationUnspecified,
         kFormationLine},
        {kTaskMove, (1 << kFormationRoadColumn) | (1 << kFormationNone), kFormationArrowhead,
         kFormationArrowhead},
        {kTaskHold, (1 << kFormationInSitu) | (1 << kFormationNone), kFormationUnspecified,
         kFormationUnspecified},
        {kTaskHold, (1 << kFormationInSitu) | (1 << kFormationNone), kFormationNone, kFormationUnspecified},
        {kTaskHold, (1 << kFormationInSitu) | (1 << kFormationNone), kFormationMob, kFormationMob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetPlanFormations(c.type, c.mask, c.mask);
        ScenTask& task = TaskOf(fixture.AxisWith(1), c.type, {4000, 1500});
        RandomDraws draws;
        EXPECT_EQ(
            PlanDoctrine::ForTaskType(c.type)->PlanDoctrine::ChooseFormation(task, nullptr, c.current, {}),
            c.expected);
        EXPECT_EQ(draws.GetCount(), 0);
    }
}

// One draw is thrown away, then each option in score order is taken with a draw at most p.
TEST_F(PlanFormationChoiceTest, TheCommanderDecidesHowOftenTheBestFormationIsTaken) {
    struct Case {
        int32_t companies;
        std::vector<int32_t> draws;
        size_t chosen;
        int32_t count;
    };
    // Draws after the thrown-away one: an exact fraction, kAbove any draw above the chance, kWithin
    // any at or below it.
    const Case cases[] = {
        {4, {4095}, 0, 2},
        {1, {kLowestChoiceChance}, 0, 2},
        {1, {kLowestChoiceChance + 1, kWithin}, 1, 3},
        {1, {kAbove, kAbove, kAbove, kAbove, kAbove, kAbove}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companies);
        ScenTask& task = TaskOf(fixture.AxisWith(c.companies), kTaskHold, {4000, 1500});
        const std::vector<FormationOption> ranked = Ranked(task);
        ASSERT_EQ(ranked.size(), 6U);
        RandomDraws draws;
        const int32_t count = static_cast<int32_t>(c.draws.size()) + 1;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(count, [&](const auto& made) {
            for (size_t index = 0; index < c.draws.size(); ++index) {
                const int32_t wanted = c.draws[index];
                const int32_t draw = made[index + 1];
                const bool fits = wanted == kAbove    ? draw > kLowestChoiceChance
                                  : wanted == kWithin ? draw <= kLowestChoiceChance
                                                      : draw == wanted;
                if (!fits)
                    return false;
            }
            return true;
        }));
        CriterionValues multipliers{};
        multipliers[0] = CKepFloat(1);
        EXPECT_EQ(PlanHold::Instance()->ChooseFormation(task, nullptr, kFormationUnspecified, multipliers),
                  ranked[c.chosen].formationType);
        EXPECT_EQ(draws.GetCount(), c.count);
    }
}

TEST_F(PlanFormationChoiceTest, TheCurrentFormationsScoreIsHalved) {
    ScenTask& task = TaskOf(fixture.AxisWith(4), kTaskHold, {4000, 1500});
    const std::vector<FormationOption> ranked = Ranked(task);
    const FormationOption& runnerUp = ranked[1];
    ASSERT_LT(runnerUp.score.GetRaw() / 2, ranked[0].score.GetRaw());
    CriterionValues multipliers{};
    multipliers[0] = CKepFloat(1);
    RandomDraws draws;
    EXPECT_EQ(PlanHold::Instance()->ChooseFormation(task, nullptr, runnerUp.formationType, multipliers),
              runnerUp.formationType);
}

// Targets equal to the Vee's own values score 0; leaving the base target out averages four.
TEST_F(PlanFormationChoiceTest, ScoresAreTheMeanDeviationOfTheCountedCriteria) {
    ScenTask& task = TaskOf(fixture.AxisWith(2), kTaskHold, {4000, 1500});
    const EstabFormationEffects& vee = *fixture.GetRoot().GetFormationEffects(kFormationVee);
    const int32_t personnel = task.GetForceGroupValues(false)->personnel;
    const CriterionValues own{vee.GetFirstFactor(0), vee.GetTimingFactor(), CKepFloat::FromRaw(4096),
                              vee.GetFrontage(personnel, true), vee.GetDepth(personnel, true)};
    ASSERT_EQ(vee.GetFlag(0), 0);
    FormationOption option;
    option.formationType = kFormationVee;
    PlanHold::Instance()->ScoreFormation(task, option, CKepFloat(), own);
    EXPECT_EQ(option.score.GetRaw(), 0);
    CriterionValues doubled = own;
    doubled[0] = own[0] * CKepFloat(2);
    PlanHold::Instance()->ScoreFormation(task, option, CKepFloat(), doubled);
    EXPECT_EQ(option.deviations[0].GetRaw(), 2048);
    EXPECT_EQ(option.score.GetRaw(), 2048 / 5);
    doubled[1] = CKepFloat();
    PlanHold::Instance()->ScoreFormation(task, option, CKepFloat(), doubled);
    EXPECT_EQ(option.score.GetRaw(), 2048 / 4);
    // An empty target of frontage or depth is left out, not divided by.
    doubled[3] = CKepFloat();
    doubled[4] = CKepFloat();
    PlanHold::Instance()->ScoreFormation(task, option, CKepFloat(), doubled);
    EXPECT_EQ(option.score.GetRaw(), 2048 / 2);
}

// A commander rated 1.0 takes the best option, so the targets alone decide. Under threat (a force
// ratio below 2.0) the direction counts double, the base value half and the class one and a half,
// as the same multipliers would make them. With the task's frontage and depth stated as 1000 m for
// its 520 men, between Mob and Line that turns the choice from Mob (a mean deviation of 0.81
// against 0.92) to Line (1.00 against 1.08). A headquarters waiting for its H-hour weighs the base
// value one and a half.
TEST_F(PlanFormationChoiceTest, ThreatAndWaitingShiftTheTargets) {
    SetPlanFormations(kTaskHold, (1 << kFormationMob) | (1 << kFormationLine),
                      (1 << kFormationMob) | (1 << kFormationLine));
    ScenTask& task = TaskOf(fixture.AxisWith(4), kTaskHold, {4000, 1500});
    ASSERT_EQ(task.GetForceGroupValues(false)->personnel, 520);
    task.SetFrontage(1000);
    task.SetDepth(1000);
    ScenForceSituation situation(task);
    const auto choose = [&](const CriterionValues& multipliers) {
        RandomDraws draws;
        return PlanHold::Instance()->ChooseFormation(task, &situation, kFormationUnspecified, multipliers);
    };
    const CKepFloat none;
    const CKepFloat one(1);
    situation.forceRatioA = CKepFloat(3);
    const int32_t safe = choose({});
    EXPECT_EQ(safe, choose({one, one, one, none, none}));
    situation.forceRatioA = CKepFloat(1);
    const int32_t threatened = choose({});
    EXPECT_EQ(threatened,
              choose({CKepFloat(2), CKepFloat::FromRaw(2048), CKepFloat::FromRaw(6144), none, none}));
    EXPECT_EQ(safe, kFormationMob);
    EXPECT_EQ(threatened, kFormationLine);
    situation.forceRatioA = CKepFloat(3);
    task.SetHHourMinutes(task.GetStartTime() + KSDuration(60));
    ASSERT_TRUE(task.IsHHourAfterStart());
    EXPECT_EQ(choose({}), choose({one, CKepFloat::FromRaw(6144), one, none, none}));
}

TEST(PlanDirectionClassTest, HeadingsFallIntoFourClasses) {
    // Bearings in 20.12 radians: ahead, a quarter turn either way and behind.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {1229, 0},  {6434, 1},
                                                 {12868, 3}, {-6434, 2}, {-12868, 3}};
    for (const auto& [heading, directionClass] : cases)
        EXPECT_EQ(PlanDoctrine::GetDirectionClass(CKepFloat::FromRaw(heading)), directionClass) << heading;
}

// The draws all fail here, so the first candidate in order is the choice: the one that faces the
// threat best, or for an undetermined direction the lowest type.
TEST_F(PlanFormationChoiceTest, AThreatFromASideRanksFormationsByHowTheyFaceIt) {
    struct Case {
        int32_t directionClass;
        int32_t expected;
    };
    const Case cases[] = {
        {0, kFormationLine}, {3, kFormationVee}, {-1, kFormationRoadColumn}, {7, kFormationRoadColumn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directionClass);
        ScenTask& task = TaskOf(fixture.AxisWith(4), kTaskMove, {4000, 1500});
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(6, [](const auto& made) {
            return std::all_of(made.begin() + 1, made.end(), [](int32_t draw) { return draw > 3727; });
        }));
        EXPECT_EQ(PlanAdvance::Instance()->ChooseFormationByDirection(task, c.directionClass, false),
                  c.expected);
        EXPECT_EQ(draws.GetCount(), 6);
    }
}

TEST_F(PlanFormationChoiceTest, AnEmptyMaskLeavesTheVeeAfterOneDraw) {
    SetPlanFormations(kTaskMove, 0, 0);
    ScenTask& task = TaskOf(fixture.AxisWith(1), kTaskMove, {4000, 1500});
    RandomDraws draws;
    EXPECT_EQ(PlanAdvance::Instance()->ChooseFormationByDirection(task, 0, false), kFormationVee);
    EXPECT_EQ(PlanAdvance::Instance()->ChooseFormationByDirection(task, 2, true), kFormationVee);
    EXPECT_EQ(draws.GetCount(), 2);
}
} // namespace
