#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
class MissionFeasibilityTest : public StaffTest {
protected:
    ScenRealForce* company = axis.companies[0];

    int32_t TaskCount() { return fixture.GetScenarioDatabase().GetObjectCount(ScenTask::kClassID); }

    // Whether the force can carry out the plan, and the score it reports, from a score of 0.5.
    bool Judge(ScenMissionPlan& plan, CKepFloat& score, const ScenForceGroup* without = nullptr) {
        score = CKepFloat::FromRaw(2048);
        return StaffOf(company).CheckMissionFeasible(plan, *company, &score, without);
    }

    // A Hold of the headquarters' own at (400, 1000) for all of it. Its mission task stands apart,
    // as at a place chosen near the objective, or the plan would count as its own order and pass
    // untested.
    ScenMissionPlan* AddHeadquartersHold() {
        ScenMissionPlan* plan =
            fixture.AddOwnPlan(axis.hq, kTaskHold, {400, 1000}, 0, 600, ScenMissionPlan::kCurrent);
        ScenTask* mission = plan->GetMissionTask();
        mission->SetLocation({500, 1000});
        fixture.AddWholeGroup(axis.hq)->CopyTo(*mission->GetForceGroup());
        return plan;
    }

    // The headquarters' Current task in that Hold, whose formation gives the member a place in
    // the role.
    ScenTask* AddHoldWithPlaceFor(ScenRealForce* member, int32_t role) {
        ScenTask* task =
            StaffFixture::AddPlanTask(AddHeadquartersHold(), axis.hq, kTaskHold, {400, 1000}, 0, 600);
        task->SetStatus(kTaskCurrent);
        auto* formation = fixture.Add<ScenForceFormation>();
        task->SetFormation(formation);
        auto* place = fixture.Add<ScenFormationSubGroup>();
        place->SetRole(role);
        place->SetForceAlone(member);
        formation->AddSubGroup(place);
        return task;
    }

    // The member, with no task of its own, reports to the headquarters that it gives its part up,
    // scared.
    void ReportGivingUp(ScenTask& task, ScenRealForce* member) {
        ASSERT_EQ(member->GetCurrentTask(), nullptr);
        auto* report = fixture.Add<ScenAbandonMissionEvent>();
        report->SetForce(axis.hq);
        report->SetReportingForce(member);
        report->SetMissionPlan(task.GetMissionPlan());
        report->SetTask(&task);
        report->SetReason(kAbandonScared);
        report->Execute();
    }
};
} // namespace

// A Hold asks for no force ratio: it can always be carried out, score 1.0, without a draw. A Rest
// on ground only the enemy holds asks for 999.0: never, again without a draw, the score being the
// share of that ratio reached. A force that reports to the player can carry out anything, and its
// score is not written.
TEST_F(MissionFeasibilityTest, TheRatioATaskAsksForDecidesWithoutADrawFarFromTheBar) {
    ScenMissionPlan* hold = AddOwnPlan(company, kTaskHold, 0, 600, ScenMissionPlan::kCurrent);
    ScenMissionPlan* rest = AddOwnPlan(company, kTaskRest, 0, 600, ScenMissionPlan::kCurrent);
    rest->GetObjectiveTask()->SetLocation(MarkEnemyGround());
    RandomDraws draws;
    CKepFloat score;
    EXPECT_TRUE(Judge(*hold, score));
    EXPECT_EQ(score, CKepFloat(1));
    const int32_t holdDraws = draws.GetCount();
    draws.ResetCount();
    EXPECT_FALSE(Judge(*rest, score));
    EXPECT_LE(score, CKepFloat::FromRaw(1024));
    EXPECT_GT(score, CKepFloat());
    EXPECT_EQ(draws.GetCount(), holdDraws) << "only the situation's and the placement's own draws";

    company->SetReportsToPlayer(true);
    EXPECT_TRUE(Judge(*rest, score));
    EXPECT_EQ(score, CKepFloat::FromRaw(2048));
}

// Without a mission task the test runs on one made for it and deleted after, in that order; the
// objective's chosen position is forgotten with it.
TEST_F(MissionFeasibilityTest, ATemporaryMissionTaskIsMadeAndDeleted) {
    ScenMissionPlan* plan = AddOwnPlan(company, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
    const int32_t before = TaskCount();
    CKepFloat score;
    Judge(*plan, score);
    EXPECT_EQ(TaskCount(), before);
    EXPECT_EQ(plan->GetMissionTask(), nullptr);
    EXPECT_EQ(plan->GetObjectiveTask()->GetThirdPoint(), kNullLocation);
}

// The group left out is taken from the plan's own mission task for good.
TEST_F(MissionFeasibilityTest, TheGroupLeftOutStaysOutOfTheOwnMissionTask) {
    ScenMissionPlan* plan = AddHeadquartersHold();
    ScenTask* mission = plan->GetMissionTask();
    const CPtr<ScenForceGroup> without = new ScenForceGroup;
    without->SetForceAlone(axis.companies[1]);
    CKepFloat score;
    StaffOf(axis.hq).CheckMissionFeasible(*plan, *axis.hq, &score, without);
    EXPECT_FALSE(mission->GetForceGroup()->Contains(axis.companies[1]));
    EXPECT_TRUE(mission->GetForceGroup()->Contains(axis.companies[0]));
}

// A company that gives up its part of the headquarters' own task, from a place in the task's
// formation that is not a guard's, is weighed by whether the mission can go on without that place:
// the place is left out of the mission, whatever the company is doing now (here nothing). A Hold
// can always go on, so the task stays.
TEST_F(MissionFeasibilityTest, AMemberGivingUpIsWeighedWithoutItsPlaceInTheFormation) {
    ScenTask* task = AddHoldWithPlaceFor(axis.companies[1], kRoleLineFiller);
    const ScenTask* mission = task->GetMissionPlan()->GetMissionTask();
    ReportGivingUp(*task, axis.companies[1]);
    EXPECT_FALSE(mission->GetForceGroup()->Contains(axis.companies[1]));
    EXPECT_TRUE(mission->GetForceGroup()->Contains(axis.companies[0]));
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
}

// A guard giving up takes the task with it, unweighed, even a Hold that could go on.
TEST_F(MissionFeasibilityTest, AGuardGivingUpTakesTheTaskWithIt) {
    // Giving the task up may delete it; it is kept to be read.
    const CPtr<ScenTask> task = AddHoldWithPlaceFor(axis.companies[1], kRoleInSituGuard);
    ReportGivingUp(*task, axis.companies[1]);
    EXPECT_EQ(task->GetStatus(), kTaskAbandoned);
}

// The force's next look comes after six reassessment intervals of 20 minutes under an average
// commander: 120 minutes from now. A task that ends by then can never be recovered for, without a
// draw.
TEST_F(MissionFeasibilityTest, ATaskEndingByTheNextLookCannotBeRecoveredFor) {
    ScenMissionPlan* plan = AddOwnPlan(company, kTaskHold, 0, 120, ScenMissionPlan::kCurrent);
    RandomDraws draws;
    EXPECT_FALSE(StaffOf(company).CanRecoverInTime(*plan->GetObjectiveTask()));
    EXPECT_EQ(draws.GetCount(), 0);
}

// Two draws: the commander's steadiness (third rating), then the chance (5.0 - sort value) / 5.0.
TEST_F(MissionFeasibilityTest, RecoveryTakesTheCommandersSteadinessAndTheTasksWorth) {
    ScenMissionPlan* plan = AddOwnPlan(company, kTaskHold, 0, 600, ScenMissionPlan::kCurrent);
    ScenTask& task = *plan->GetObjectiveTask();
    auto* commander = fixture.Add<ScenCommander>();
    company->SetCommander(commander);
    // A draw given as -1 is any that lets the test go on to the next.
    struct Case {
        int32_t steadiness;
        int32_t sortValue;
        int32_t firstDraw;
        int32_t secondDraw;
        bool recovers;
    };
    const std::vector<Case> cases{{0, 0, 0, -1, true},           {0, 0, 1, -1, false},
                                  {4096, 5 * 4096, -1, 0, true}, {4096, 5 * 4096, -1, 1, false},
                                  {2048, 4096, -1, 3276, true},  {2048, 4096, -1, 3277, false},
                                  {2048, 4096, 2049, -1, false}};
    for (const Case& c : cases) {
        commander->SetRating3(CKepFloat::FromRaw(c.steadiness));
        task.SetPriority(CKepFloat::FromRaw(c.sortValue));
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(2, [&c](const std::vector<int32_t>& raw) {
            const bool first = c.firstDraw < 0 ? raw[0] <= c.steadiness : raw[0] == c.firstDraw;
            const bool second = c.secondDraw < 0 || raw[1] == c.secondDraw;
            return first && second;
        }));
        EXPECT_EQ(StaffOf(company).CanRecoverInTime(task), c.recovers)
            << c.steadiness << " " << c.sortValue << " " << c.firstDraw << " " << c.secondDraw;
        EXPECT_EQ(draws.GetCount(), c.firstDraw > c.steadiness ? 1 : 2);
    }
}

// A task reported impossible is dropped only when the report concerns a plan the force still
// holds and that plan holds the task; with no plan given (a move blocked by a blown bridge) or a
// plan given up, the force only re-plans.
TEST_F(MissionFeasibilityTest, ATaskIsDroppedOnlyForAPlanStillHeldThatHoldsIt) {
    struct Case {
        bool givePlan;
        bool planHeld;
        bool dropped;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        ScenRealForce* force = axis.companies[c.dropped ? 2 : c.givePlan ? 1 : 0];
        ScenMissionPlan* plan =
            fixture.AddOwnPlan(force, kTaskDefend, force->GetLocation(), 0, 600, ScenMissionPlan::kCurrent);
        const CPtr<ScenTask> task =
            StaffFixture::AddPlanTask(plan, force, kTaskDefend, force->GetLocation(), 0, 600);
        task->SetStatus(kTaskCurrent);
        if (!c.planHeld)
            OpPlanOf(force).RemoveMissionPlan(plan);
        StaffOf(force).VerifyTaskTarget(task, kAbandonNoValidRoute, force, c.givePlan ? plan : nullptr);
        EXPECT_EQ(task->GetStatus() == kTaskAbandoned, c.dropped) << c.givePlan << c.planHeld;
    }
}

// A Fire objective is never routed to: the fallback place comes from the side's picture around the
// force, as without a plan, within two cells of the coarse grid.
TEST_F(MissionFeasibilityTest, AFireObjectiveFallsBackToTheCellThePictureGives) {
    fixture.Axis().ResizeIntelGrids();
    ScenMissionPlan* fire = AddOwnPlan(company, kTaskFire, 0, 600, ScenMissionPlan::kCurrent);
    fire->GetObjectiveTask()->SetLocation({1900, 500});
    RandomDraws draws;
    KSRandom::SetState(1);
    const KSPoint<int32_t> withPlan = StaffOf(company).ChooseDefendPosition(fire);
    KSRandom::SetState(1);
    const KSPoint<int32_t> withoutPlan = StaffOf(company).ChooseDefendPosition(nullptr);
    EXPECT_EQ(withPlan, withoutPlan);
    EXPECT_LE((withPlan - company->GetLocation()).GetLength(), 3 * GetGridCellSize());
}

namespace {
// On open ground, where the way back to an objective can be routed and the enemy the side knows
// of is weighed.
class FeasibilityOnOpenGroundTest : public StaffTest {
protected:
    FeasibilityOnOpenGroundTest() : StaffTest(StaffFixture::Ground::Open) {
        fixture.AddWholeGroup(company)->CopyTo(*OpPlanOf(company).GetForceGroup());
        fixture.Axis().ResizeIntelGrids();
    }

    // The fallback place for a Defend objective at the point, and the place the picture gives
    // without a plan, from the same draws.
    std::pair<KSPoint<int32_t>, KSPoint<int32_t>> FallBackFor(const KSPoint<int32_t>& objective) {
        ScenMissionPlan* plan = AddOwnPlan(company, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
        plan->GetObjectiveTask()->SetLocation(objective);
        RandomDraws draws;
        KSRandom::SetState(1);
        const KSPoint<int32_t> withPlan = StaffOf(company).ChooseDefendPosition(plan);
        KSRandom::SetState(1);
        return {withPlan, StaffOf(company).ChooseDefendPosition(nullptr)};
    }

    ScenRealForce* company = axis.companies[0];
};
} // namespace

// The group's footprint is nothing on this ground, so the fallback stands 1500 m back along the
// route from the company at (400, 500) to the objective: 1500 / 118 = 12 route points (a straight
// and a diagonal step of 100 m cells average 118 m) before the route's end in the objective's
// cell. An objective nearer than 1500 m is not routed to: the picture gives the place (marked here
// by the null point).
TEST_F(FeasibilityOnOpenGroundTest, TheFallBackStandsTheFootprintAndMarginBackAlongTheRoute) {
    struct Case {
        KSPoint<int32_t> objective;
        KSPoint<int32_t> fallBack;
    };
    const std::vector<Case> cases{{{1950, 500}, {750, 550}},
                                  {{1900, 500}, {750, 550}},
                                  {{1900, 1900}, {750, 750}},
                                  {{1899, 500}, kNullLocation}};
    for (const Case& c : cases) {
        const auto [withPlan, withoutPlan] = FallBackFor(c.objective);
        const KSPoint<int32_t> expected = c.fallBack == kNullLocation ? withoutPlan : c.fallBack;
        EXPECT_EQ(withPlan, expected) << c.objective.GetX() << "," << c.objective.GetY();
        EXPECT_EQ(withPlan == withoutPlan, c.fallBack == kNullLocation);
    }
}

// A Delay 200 m short of the enemy's cell: the ground there is free, so the Delay asks for a ratio
// of 0.1, and the force reaches about a third of it. Beside the situation's two draws the plan takes
// exactly one chance: it is feasible when the fraction drawn is above 1.0 less the share reached.
// The share comes from the situation's own draws, so the states are walked until the chance has
// fallen on the bound (infeasible) and one above it (feasible).
TEST_F(FeasibilityOnOpenGroundTest, AForceShortOfItsRatioTakesOneChance) {
    const KSPoint<int32_t> enemy = MarkEnemyGround();
    ScenMissionPlan* plan = AddOwnPlan(company, kTaskDelay, 0, 600, ScenMissionPlan::kCurrent);
    plan->GetObjectiveTask()->SetLocation({enemy.GetX() - 200, enemy.GetY()});
    RandomDraws draws;
    bool onTheBound = false;
    bool aboveTheBound = false;
    for (int32_t state = 1; state < 1000000 && !(onTheBound && aboveTheBound); ++state) {
        KSRandom::SetState(state);
        KSRandom::Next();
        KSRandom::Next();
        const int32_t chance = KSRandom::Next().GetRaw();
        KSRandom::SetState(state);
        draws.ResetCount();
        CKepFloat score;
        const bool judged = StaffOf(company).CheckMissionFeasible(*plan, *company, &score, nullptr);
        ASSERT_EQ(draws.GetCount(), 3) << state;
        ASSERT_GT(score.GetRaw(), 1024) << state;
        ASSERT_LT(score.GetRaw(), 2048) << state;
        const int32_t bound = CKepFloat::kOne - score.GetRaw();
        ASSERT_EQ(judged, chance > bound) << state;
        onTheBound = onTheBound || chance == bound;
        aboveTheBound = aboveTheBound || chance == bound + 1;
    }
    EXPECT_TRUE(onTheBound);
    EXPECT_TRUE(aboveTheBound);
}
