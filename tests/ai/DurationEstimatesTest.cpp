#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
const KSPoint<int32_t> kNone = kNullLocation;

// A group of the head count whose slowest members go the rate at Max and Normal; one armoured
// vehicle for every five men makes its ratio class 1.
ForceGroupValues Group(int32_t personnel, int32_t rate, bool armoured = false) {
    ForceGroupValues values;
    values.personnel = personnel;
    values.afvHeld = armoured ? personnel / 5 : 0;
    values.slowestMoveRate = {CKepFloat(rate), CKepFloat(rate)};
    return values;
}

class DurationEstimates : public testing::Test {
protected:
    ScenarioFixture fixture;
    ScenRealForce* force = fixture.AddForce(nullptr, 100);
};
} // namespace

TEST_F(DurationEstimates, EchelonTimesByHeadCountAndShare) {
    const struct {
        int32_t personnel, minutes;
    } cases[] = {{80000, 180}, {40000, 120}, {20000, 90}, {6000, 60},
                 {1000, 45},   {300, 30},    {60, 20},    {10, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(EstimateEchelonDuration(Group(c.personnel, 10), CKepFloat(1)).GetMinutes(), c.minutes);
    EXPECT_EQ(EstimateEchelonDuration(Group(2000, 10), CKepFloat::FromRaw(2048)).GetMinutes(), 45);
}

// A platoon or section has no echelons below it to wait for: 2 minutes, and the floor of 5.
TEST_F(DurationEstimates, ASmallGroupsTaskTakesTheLeastTime) {
    for (int32_t minute : {0, 60}) {
        fixture.SetNow(minute);
        EXPECT_EQ(EstimateTaskDuration(*force, Group(40, 10), CKepFloat(1)).GetMinutes(), 5);
        EXPECT_EQ(EstimateTaskDuration(*force, Group(10, 10), CKepFloat(1)).GetMinutes(), 5);
    }
}

// An army group waits 545 minutes of echelons, a fifth of it 108. A worn force without cohesion
// or effectiveness under no commander scales it by 1.25 x 1.25 x 1.05 x 1.02 (raw 6852): 180
// minutes; before the start by a quarter of that (raw 1713, well above the least 0.25): 45.
TEST_F(DurationEstimates, BeforeTheStartATaskTakesAQuarter) {
    force->SetCohesion(CKepFloat());
    force->SetBaseEffectiveness(CKepFloat());
    force->SetFatigue(CKepFloat::FromRaw(3686));
    fixture.SetNow(1);
    EXPECT_EQ(EstimateTaskDuration(*force, Group(80000, 10), CKepFloat(1)).GetMinutes(), 180);
    fixture.SetNow(0);
    EXPECT_EQ(EstimateTaskDuration(*force, Group(80000, 10), CKepFloat(1)).GetMinutes(), 45);
}

// The march: A to B when both are known; else short of C by the deployment depth, with a margin of
// at least 500 metres (2500 for ratio class 1); else the default distance.
TEST_F(DurationEstimates, MarchDistanceByTheKnownPoints) {
    const ForceGroupValues company = Group(100, 25);
    const CKepFloat whole(1);
    const KSDuration twoKilometres = EstimateMoveDuration(company, whole, true, {0, 0}, {0, 2000}, kNone);
    EXPECT_EQ(EstimateMoveDuration(company, whole, true, {0, 0}, {0, 2000}, {9000, 9000}), twoKilometres);
    EXPECT_EQ(EstimateMoveDuration(company, whole, true, kNone, {0, 3000}, {0, 2000}),
              EstimateMoveDuration(company, whole, true, kNone, kNone, kNone));
    // The company's deployment depth is 500 metres: C at 1000 leaves 500, plus the 500 margin.
    EXPECT_EQ(EstimateMoveDuration(company, whole, true, {0, 0}, kNone, {0, 1000}),
              EstimateMoveDuration(company, whole, true, {0, 0}, {0, 1000}, kNone));
    const ForceGroupValues armour = Group(100, 25, true);
    EXPECT_EQ(EstimateMoveDuration(armour, whole, true, {0, 0}, kNone, {0, 1000}),
              EstimateMoveDuration(armour, whole, true, {0, 0}, {0, 2500}, kNone));
}

TEST_F(DurationEstimates, ExactMarchAndDeploymentTimes) {
    // 25 km/h x 0.4 is 9.9976 km/h (raw 40950): 2 km take 0.2 hours (raw 819), 11.997 minutes
    // (raw 49140), 11 once truncated.
    EXPECT_EQ(EstimateMoveDuration(Group(100, 25), CKepFloat(1), true, {0, 0}, {0, 2000}, kNone).GetMinutes(),
              11);
}

TEST_F(DurationEstimates, DeploymentNeverTakesLessThanAQuarterHour) {
    EXPECT_EQ(EstimateDeploymentDuration(Group(100, 25), CKepFloat(1), {0, 0}, {0, 10}, {0, 10}).GetMinutes(),
              15);
    EXPECT_EQ(EstimateDeploymentDuration(Group(100, 50), CKepFloat(1), kNone, kNone, kNone).GetMinutes(), 15);
}

// A group that cannot move takes 9999 minutes rather than dividing by nothing.
TEST_F(DurationEstimates, AGroupThatCannotMoveNeverArrives) {
    const ForceGroupValues still = Group(100, 0);
    EXPECT_EQ(EstimateMoveDuration(still, CKepFloat(1), true, {0, 0}, {0, 2000}, kNone).GetMinutes(), 9999);
    EXPECT_EQ(EstimateDeploymentDuration(still, CKepFloat(1), {0, 0}, {0, 2000}, {0, 4000}).GetMinutes(),
              9999);
}

TEST_F(DurationEstimates, CompletionTimeWithOrWithoutAMilestone) {
    const ForceGroupValues battalion = Group(400, 20);
    const KSDateTime start = ScenarioFixture::AtMinute(30);
    KSDateTime milestone;
    const KSDuration total = EstimateTaskCompletionTime(*force, battalion, CKepFloat(1), start, &milestone,
                                                        false, {0, 0}, kNone, {0, 5000});
    EXPECT_EQ(EstimateTaskCompletionTime(*force, battalion, CKepFloat(1), start, nullptr, false, {0, 0},
                                         kNone, {0, 5000}),
              total);
    const KSDuration orders = EstimateEchelonDuration(battalion, CKepFloat(1));
    const KSDuration task = EstimateTaskDuration(*force, battalion, CKepFloat(1));
    const KSDuration march = EstimateMoveDuration(battalion, CKepFloat(1), false, {0, 0}, kNone, {0, 5000});
    const KSDuration deployment =
        EstimateDeploymentDuration(battalion, CKepFloat(1), {0, 0}, kNone, {0, 5000});
    // 30 minutes of orders: 20, 20 and 30.
    EXPECT_EQ(total.GetMinutes(), march.GetMinutes() + 70 + deployment.GetMinutes() + 5 * task.GetMinutes());
    EXPECT_EQ(milestone, start + KSDuration(40 + 3 * task.GetMinutes() + march.GetMinutes()));
    // Hasty: the first two stages halved, the last to two thirds.
    const KSDuration hasty = EstimateTaskCompletionTime(*force, battalion, CKepFloat(1), start, nullptr, true,
                                                        {0, 0}, kNone, {0, 5000});
    const KSDuration hastyMarch =
        EstimateMoveDuration(battalion, CKepFloat(1), true, {0, 0}, kNone, {0, 5000});
    EXPECT_EQ(hasty.GetMinutes(),
              hastyMarch.GetMinutes() + 10 + 10 + 20 + deployment.GetMinutes() + 5 * task.GetMinutes());
}

TEST_F(DurationEstimates, ACompanysReassessmentIntervalIsTwentyMinutes) {
    EstabForce::Figures figures;
    figures.echelon = 6;
    force->SetEstabForce(fixture.AddTemplate(figures));
    EXPECT_EQ(GetEchelonReassessInterval(*force).GetMinutes(), 20);
    figures.echelon = 2;
    force->SetEstabForce(fixture.AddTemplate(figures));
    EXPECT_EQ(GetEchelonReassessInterval(*force).GetMinutes(), 100);
}
