#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanAssault.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanBombard.h"
#include "ai/plans/PlanCrossRiverAssault.h"
#include "ai/plans/PlanDefend.h"
#include "ai/plans/PlanDelay.h"
#include "ai/plans/PlanDenyCrossing.h"
#include "ai/plans/PlanDestroy.h"
#include "ai/plans/PlanFire.h"
#include "ai/plans/PlanHold.h"
#include "ai/plans/PlanOnCallSupport.h"
#include "ai/plans/PlanReorg.h"
#include "ai/plans/PlanRest.h"
#include "ai/plans/PlanSecure.h"
#include "ai/plans/PlanSecureCrossing.h"
#include "ai/plans/PlanWithdraw.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
TEST(PlanDoctrineDispatchTest, TaskTypesFindTheirDoctrinesAndTemplatesTheirAlternatives) {
    const std::map<int32_t, const PlanDoctrine*> byType{
        {kTaskMove, PlanAdvance::Instance()},
        {kTaskProbe, PlanAttack::Instance()},
        {kTaskAttack, PlanAttack::Instance()},
        {kTaskSecure, PlanSecure::Instance()},
        {kTaskSecureBridge, PlanSecureCrossing::Instance()},
        {kTaskDestroy, PlanDestroy::Instance()},
        {kTaskAssault, PlanAssault::Instance()},
        {kTaskCrossRiverAssault, PlanCrossRiverAssault::Instance()},
        {kTaskBombard, PlanBombard::Instance()},
        {kTaskOnCallSupport, PlanOnCallSupport::Instance()},
        {kTaskFire, PlanFire::Instance()},
        {kTaskHold, PlanHold::Instance()},
        {kTaskDefend, PlanDefend::Instance()},
        {kTaskDelay, PlanDelay::Instance()},
        {kTaskWithdraw, PlanWithdraw::Instance()},
        {kTaskRest, PlanRest::Instance()},
        {kTaskReorg, PlanReorg::Instance()},
        {kTaskConstructBridge, PlanDefend::Instance()},
        {kTaskDenyBridge, PlanDenyCrossing::Instance()},
    };
    for (int32_t type = -1; type <= 30; ++type) {
        SCOPED_TRACE(type);
        const auto found = byType.find(type);
        const PlanDoctrine* expected = found == byType.end() ? nullptr : found->second;
        EXPECT_EQ(PlanDoctrine::ForTaskType(type), expected);
        const bool differs = type == kTaskDestroy || (type >= kTaskDummyConstructFerry && type <= 24);
        if (!differs) {
            EXPECT_EQ(PlanDoctrine::ForTaskTypeAlt(type), expected);
        }
    }
    EXPECT_NE(PlanSecure::Instance(), nullptr);
    EXPECT_NE(static_cast<const PlanDoctrine*>(PlanSecureCrossing::Instance()),
              static_cast<const PlanDoctrine*>(PlanSecure::Instance()));
    EXPECT_EQ(PlanDoctrine::ForTaskTypeAlt(kTaskDestroy), PlanDelay::Instance());
    for (int32_t type : {21, 22, 23, 24})
        EXPECT_EQ(PlanDoctrine::ForTaskTypeAlt(type), PlanDefend::Instance()) << type;
}

class PlanDoctrineTest : public ::testing::Test {
protected:
    ScenMissionPlan* PlanFor(ScenRealForce* force, int32_t type, const KSPoint<int32_t>& at) {
        return fixture.AddPlan(force, type, at);
    }

    PlanningFixture fixture;
};

// The capability record names the doctrine: a column holding 6 plans as a delay, not a destroy.
TEST_F(PlanDoctrineTest, TheTemplatesColumnChoosesTheDoctrineOfATask) {
    EstabForce* estab = fixture.GetCompanyTemplate();
    EstabCapability capability = *estab->GetCapability(kTaskHold);
    capability.planDoctrineType = kTaskDestroy;
    estab->SetCapability(kTaskHold, capability);
    EXPECT_EQ(PlanDoctrine::ForEstabTaskType(kTaskHold, estab), PlanDelay::Instance());
    EXPECT_EQ(PlanDoctrine::ForEstabTaskType(kTaskHold, nullptr), PlanHold::Instance());
    ScenRealForce* company = fixture.AxisWith(2).subUnits[0];
    ScenMissionPlan* plan = PlanFor(company, kTaskHold, company->GetLocation());
    EXPECT_EQ(PlanDoctrine::ForTask(*plan->GetMissionTask()), PlanDelay::Instance());
    ScenTask* loose = fixture.AddTask(kTaskHold);
    EXPECT_EQ(PlanDoctrine::ForTask(*loose), PlanHold::Instance());
}

// Types 10-12 space like the Vee and types beyond 12 like the road column; an empty group still
// stands 300 m apart, half as much again.
TEST_F(PlanDoctrineTest, FormationSpacingIsTheLargestExtentAndHalfAgain) {
    PlanningFixture::Formation& six = fixture.AxisWith(6);
    ScenMissionPlan* plan = PlanFor(six.hq, kTaskDefend, six.hq->GetLocation());
    const PlanDoctrine& doctrine = *PlanDefend::Instance();
    const int32_t personnel = plan->GetCoreForceGroup()->GetValues()->personnel;
    ASSERT_EQ(personnel, 40 + 6 * 120 + 60);
    for (int32_t type : {kFormationLine, kFormationRoadColumn, kFormationVee}) {
        const EstabFormationEffects& effects = *fixture.GetRoot().GetFormationEffects(type);
        const int32_t extent = std::max({effects.GetTotalFrontage(personnel, true).GetRaw() >> 12,
                                         effects.GetTotalDepth(personnel, true).GetRaw() >> 12, 300});
        EXPECT_EQ(doctrine.GetFormationSpacing(*plan, type), extent + extent / 2) << type;
    }
    EXPECT_EQ(doctrine.GetFormationSpacing(*plan, kFormationNone),
              doctrine.GetFormationSpacing(*plan, kFormationVee));
    EXPECT_EQ(doctrine.GetFormationSpacing(*plan, 13),
              doctrine.GetFormationSpacing(*plan, kFormationRoadColumn));
    plan->GetCoreForceGroup()->Clear();
    EXPECT_EQ(doctrine.GetFormationSpacing(*plan, kFormationLine), 450);
}

TEST_F(PlanDoctrineTest, BasePhaseDurationsAreOneAndNoMinutes) {
    ScenRealForce* hq = fixture.AxisWith(2).hq;
    ScenMissionPlan* plan = PlanFor(hq, kTaskHold, hq->GetLocation());
    const ScenTask& task = *plan->GetMissionTask();
    const PlanDoctrine& doctrine = *PlanHold::Instance();
    EXPECT_EQ(doctrine.GetPhaseDurationA(task, plan, false, 2, nullptr, nullptr), KSDuration(1));
    EXPECT_EQ(doctrine.GetPhaseDurationB(task, plan, false, 2, nullptr, CKepFloat(1), nullptr),
              KSDuration(0));
}

// Clear daylight runs 08:00 to 17:59 on the fixture's days; the scenario ends at 06:00 of day 3.
TEST_F(PlanDoctrineTest, WorkStretchesOverTheWeatherPeriods) {
    struct Case {
        int32_t day;
        int32_t hour;
        int32_t work;
        bool skipClearDaylight;
        int32_t elapsed;
        KSDateTime end;
    };
    const CKepFloat rate = CKepFloat::FromRaw(1638);
    const Case cases[] = {
        // Night work that fits ends in its last minute.
        {0, 20, 60, true, 60, PlanningFixture::At(0, 20, 59)},
        // Skipping the light: the work waits for 18:00.
        {0, 10, 60, true, 540, PlanningFixture::At(0, 18, 59)},
        // Working in the light at 0.4: 60 x 4096 / 1638 = 150 minutes.
        {0, 10, 60, false, 150, PlanningFixture::At(0, 12, 29)},
        // 481 minutes of light give 192 worked; the other 108 go on from 18:00.
        {0, 10, 300, false, 588, PlanningFixture::At(0, 19, 47)},
        // The scenario ends first: the work ends with it.
        {2, 20, 2000, true, 601, PlanningFixture::At(3, 6)},
    };
    const PlanDoctrine& doctrine = *PlanHold::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        KSDateTime end;
        const KSDuration elapsed = doctrine.GetWeatherDelay(c.work, PlanningFixture::At(c.day, c.hour), end,
                                                            rate, c.skipClearDaylight);
        EXPECT_EQ(elapsed.GetMinutes(), c.elapsed);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(PlanDoctrineTest, WeatherChangesAreTheEdgesOfClearDaylight) {
    const ScenWeatherRegion& weather = fixture.GetWeather();
    EXPECT_EQ(weather.FindWeatherChange(PlanningFixture::At(0, 10, 30)), PlanningFixture::At(0, 18));
    EXPECT_EQ(weather.FindWeatherChange2(PlanningFixture::At(0, 10, 30)), PlanningFixture::At(1, 8));
    EXPECT_EQ(weather.FindWeatherChange2(PlanningFixture::At(0, 20)), PlanningFixture::At(1, 8));
    EXPECT_EQ(weather.FindWeatherChange(PlanningFixture::At(0, 20)), PlanningFixture::At(1, 18));
}

TEST(PlanDoctrineRatioTest, RatiosGiveChancesByStep) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 20},       {1024, 20},    {1025, 102},   {1352, 102},
                                                 {1353, 205},   {2048, 205},   {2049, 410},   {4096, 410},
                                                 {4097, 819},   {8192, 1229},  {8193, 2048},  {12289, 2867},
                                                 {28673, 3686}, {40960, 3686}, {40961, 4096}, {-5, 20}};
    for (const auto& [ratio, chance] : cases)
        EXPECT_EQ(PlanDoctrine::RatioToChance(CKepFloat::FromRaw(ratio)).GetRaw(), chance) << ratio;
}

// The doctrines that plan nothing answer at once, make no task and draw nothing.
TEST_F(PlanDoctrineTest, DestroyAndRiverAssaultPlansAreMadeWithoutSubTasks) {
    for (int32_t type : {kTaskDestroy, kTaskCrossRiverAssault}) {
        ScenRealForce* hq = fixture.AxisWith(4).hq;
        ScenMissionPlan* plan = PlanFor(hq, type, {4000, 7000});
        RandomDraws draws;
        const PlanDoctrine& doctrine = *PlanDoctrine::ForTaskType(type);
        EXPECT_EQ(doctrine.MakePlan(*plan), 0);
        EXPECT_EQ(doctrine.MakePlan(*plan), 0);
        EXPECT_EQ(doctrine.CheckTiming(*plan), 0);
        EXPECT_TRUE(plan->GetPlanTasks().empty());
        EXPECT_EQ(plan->GetCurrentTask(), plan->GetMissionTask());
        EXPECT_EQ(draws.GetCount(), 0);
    }
}

// Every doctrine's planning entry refuses a plan that lacks its mission or objective task, and
// makes nothing.
TEST_F(PlanDoctrineTest, APlanWithoutItsTasksIsRefused) {
    ScenRealForce* hq = fixture.AxisWith(1).hq;
    for (int32_t type = 0; type < kTaskTypeCount; ++type) {
        const PlanDoctrine* doctrine = PlanDoctrine::ForTaskType(type);
        if (!doctrine)
            continue;
        SCOPED_TRACE(type);
        ScenMissionPlan* withoutMission = PlanFor(hq, type, hq->GetLocation());
        withoutMission->SetMissionTask(nullptr);
        EXPECT_EQ(doctrine->CheckTiming(*withoutMission), 4);
        EXPECT_TRUE(withoutMission->GetPlanTasks().empty());
        ScenMissionPlan* withoutObjective = PlanFor(hq, type, hq->GetLocation());
        withoutObjective->SetObjectiveTask(nullptr);
        EXPECT_EQ(doctrine->CheckTiming(*withoutObjective), 4);
        EXPECT_TRUE(withoutObjective->GetPlanTasks().empty());
    }
}

TEST_F(PlanDoctrineTest, ProportionsShareTheBaseValue) {
    FormationWeights weights;
    weights.weight = CKepFloat(2);
    weights.eligibleA = 1;
    PlanHold::Instance()->InitProportions(weights, 0, CKepFloat(4));
    EXPECT_EQ(weights.eligibleA, 0);
    for (int32_t key = 0; key < kFormationKeyCount; ++key)
        EXPECT_EQ(weights.proportions.Get(key).GetRaw(), 2048) << key;
    // The defence: x, x, x, 0, x/4, 0 and 1.15x held to 1.0.
    weights.weight = CKepFloat(3);
    PlanDefend::Instance()->InitProportions(weights, 0, CKepFloat(2));
    const int32_t expected[] = {6144, 6144, 6144, 0, 1536, 0, 4096};
    for (int32_t key = 0; key < kFormationKeyCount; ++key)
        EXPECT_EQ(weights.proportions.Get(key).GetRaw(), expected[key]) << key;
    // The delay: x, x, 1.15x, 0, x, 1.15x, x; the advance: x, x, x, x, 1.5x, 2.0x, x; the assault:
    // x, x, 0.85x, 0, 1.15x, 0, 1.15x; the raised ones (and the assault's second) held to 1.0 only
    // when above it.
    struct RaisedCase {
        const PlanDoctrine* doctrine;
        int32_t base;
        int32_t divisor;
        std::array<int32_t, kFormationKeyCount> expected;
    };
    const RaisedCase raised[] = {
        {PlanDelay::Instance(), 2, 4, {2048, 2048, 2355, 0, 2048, 2355, 2048}},
        {PlanDelay::Instance(), 3, 2, {6144, 6144, 4096, 0, 6144, 4096, 6144}},
        {PlanAdvance::Instance(), 1, 4, {1024, 1024, 1024, 1024, 1536, 2048, 1024}},
        {PlanAdvance::Instance(), 2, 4, {2048, 2048, 2048, 2048, 3072, 4096, 2048}},
        {PlanAdvance::Instance(), 3, 2, {6144, 6144, 6144, 6144, 4096, 4096, 6144}},
        {PlanAssault::Instance(), 2, 4, {2048, 2048, 1741, 0, 2355, 0, 2355}},
        {PlanAssault::Instance(), 3, 2, {6144, 4096, 5223, 0, 4096, 0, 4096}},
    };
    for (const RaisedCase& c : raised) {
        weights.weight = CKepFloat(c.base);
        weights.eligibleA = 1;
        c.doctrine->InitProportions(weights, 0, CKepFloat(c.divisor));
        EXPECT_EQ(weights.eligibleA, 0);
        for (int32_t key = 0; key < kFormationKeyCount; ++key)
            EXPECT_EQ(weights.proportions.Get(key).GetRaw(), c.expected[static_cast<size_t>(key)])
                << c.base << " " << key;
    }
}
} // namespace

namespace {
class PlanTimingTest : public PlanDoctrineSuite {
protected:
    // The four-company headquarters' Defend where it stands, its timing checked at the hour with the
    // draw given; the plan's tasks.
    std::vector<SubTask> CheckTimingAt(int32_t hour, int32_t minute, int32_t draw) {
        fixture.SetNowAt(0, hour, minute);
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskDefend, hq->GetLocation());
        RandomDraws::SetNextDraw(draw);
        EXPECT_EQ(PlanDefend::Instance()->CheckTiming(*plan), 0);
        return SubTasksOf(*plan);
    }

    ScenRealForce* hq = fixture.AxisWith(4).hq;
};

// In clear daylight at 09:00 the rest chance of the quiet headquarters is its commander scale, 0.896
// (3669): a draw of 3669 rests it from the next minute until 17:48 (the light changes at 18:00, less
// 12 minutes for that scale) instead of planning the defence; 3670 plans it, and the defence then
// draws its facing (no enemy known) as its support is planned.
TEST_F(PlanTimingTest, AForceDueARestInClearDaylightRestsInsteadOfPlanning) {
    EXPECT_EQ(CheckTimingAt(9, 0, 3669), (std::vector<SubTask>{{kTaskRest, 15, 1, 528, hq->GetLocation()}}));
    EXPECT_TRUE(hq->IsResting());
    RandomDraws draws;
    const std::vector<SubTask> planned = CheckTimingAt(9, 0, 3670);
    EXPECT_EQ(planned, (std::vector<SubTask>{{kTaskDefend, 15, 1, ToEnd(), hq->GetLocation()}}));
    EXPECT_EQ(draws.GetCount(), 2);
}

// The rest is only weighed while the light holds for more than an hour: at 17:00 it is, at 17:01
// the force plans without a draw for it (the one draw left is the defence's facing).
TEST_F(PlanTimingTest, NoRestIsWeighedInTheLastHourOfTheLight) {
    EXPECT_EQ(CheckTimingAt(17, 0, 0).front().type, kTaskRest);
    RandomDraws draws;
    EXPECT_EQ(CheckTimingAt(17, 1, 0).front().type, kTaskDefend);
    EXPECT_EQ(draws.GetCount(), 1);
}
} // namespace
