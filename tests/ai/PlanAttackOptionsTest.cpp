#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/PlanAttack.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Attacks of the fixture's headquarters on open ground: the one-company HQ at (2000, 1500)
// attacks southwards, away from the river and the wood.
class PlanAttackOptionsTest : public PlanDoctrineSuite {
protected:
    const PlanAttack& planner = *PlanAttack::Instance();

    KSDateTime Now() { return fixture.GetRoot().GetCurrentTime(); }

    // A plan of the HQ against the point, its situation already taken so that the draws counted
    // are the planners' own.
    ScenMissionPlan& PlanOf(ScenRealForce* hq, const KSPoint<int32_t>& objective,
                            int32_t type = kTaskAttack) {
        ScenMissionPlan& plan = *fixture.AddPlan(hq, type, objective);
        plan.GetMissionTask()->GetSituation(false);
        return plan;
    }
    ScenMissionPlan& SouthwardPlan(int32_t distance) {
        ScenRealForce* hq = fixture.AxisWith(1).hq;
        return PlanOf(hq, {hq->GetLocation().GetX(), hq->GetLocation().GetY() + distance});
    }
    static ForceGroupValues& ValuesOf(ScenMissionPlan& plan) {
        return *plan.GetMissionTask()->GetForceGroupValues(false);
    }

    // Three generated options with the assault distance, from a minute from now to the latest end.
    int32_t Generate(ScenMissionPlan& plan, std::vector<AttackOption>& options, int32_t assaultDistance,
                     int32_t minutes = 600) {
        options.assign(3, AttackOption());
        return planner.GenerateAttackOptions(plan, options, assaultDistance, Now() + KSDuration(1),
                                             Now() + KSDuration(minutes), kCommittedShare);
    }

    ScenTask& AddReorg(ScenMissionPlan& plan, int32_t start, int32_t end) {
        ScenRealForce* hq = plan.GetMissionTask()->GetSubjectForce();
        ScenTask& reorg = *hq->GetPlanScheduling().CreateTask(hq, kTaskReorg, &plan, 0);
        reorg.SetStartMinutes(Now() + KSDuration(start));
        reorg.SetEndMinutes(Now() + KSDuration(end));
        return reorg;
    }

    struct AssaultResult {
        int32_t code = 0;
        CKepPtr<ScenTask> task;
        AttackOption option;
        bool inPlace = false;
        bool dropReorg = false;
    };
    AssaultResult Assault(ScenMissionPlan& plan, ScenTask* reorg = nullptr) {
        AssaultResult result;
        result.code =
            planner.PlanAssault(plan, result.task, reorg, result.option, result.inPlace, result.dropReorg);
        return result;
    }
};

TEST_F(PlanAttackOptionsTest, TheFirstAxisIsAStraightRouteBelowThreeKilometres) {
    for (const auto& [distance, kind] : {std::pair{2999, 4}, std::pair{3000, 2}}) {
        std::vector<AttackOption> options;
        ScenMissionPlan& plan = SouthwardPlan(distance);
        Generate(plan, options, 1000);
        EXPECT_EQ(options[0].GetRouteKind(), kind) << distance;
        // The infantry, slow and without armour, seek cover on the other axes within 4 km.
        EXPECT_EQ(options[1].GetRouteKind(), 3) << distance;
        EXPECT_EQ(options[2].GetRouteKind(), 3) << distance;
        plan.GetMissionTask()->Delete();
    }
}

TEST_F(PlanAttackOptionsTest, WithoutThreatTheFormingUpPointLiesTheAssaultDistanceBeforeTheObjective) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    const int32_t step = PlanDoctrine::GetRouteStep();
    ASSERT_EQ(step, 118);
    RandomDraws draws;
    std::vector<AttackOption> options;
    ASSERT_EQ(Generate(plan, options, 1000), 0);
    // No threat anywhere: no draw for the forming-up point, none for anything else.
    EXPECT_EQ(draws.GetCount(), 0);
    for (const AttackOption& option : options) {
        ASSERT_FALSE(option.IsRejected()) << option.GetIndex();
        const KSRouteOutput& axis = option.GetRoute();
        const int32_t pointsBack = (1000 + step - 1) / step;
        EXPECT_EQ(option.GetFormingUpPoint(), axis.GetWayPoints()[axis.GetPointCount() - pointsBack - 1]);
        EXPECT_EQ(option.GetExposure(), 0);
        EXPECT_EQ(option.GetTotalDuration(),
                  option.GetApproachDuration() + option.GetFormUpDuration() + option.GetAssaultDuration());
        EXPECT_EQ(option.GetFormUpStart(), option.GetApproachStart() + option.GetApproachDuration());
        EXPECT_EQ(option.GetAssaultStart(), option.GetFormUpStart() + option.GetFormUpDuration());
        // Untimed, the assault ends with the last minute of the window.
        EXPECT_EQ(option.GetAssaultStart() + option.GetAssaultDuration(), Now() + KSDuration(601));
    }
    // The later axes are pushed aside by the circles of the earlier ones.
    EXPECT_NE(options[1].GetFormingUpPoint(), options[0].GetFormingUpPoint());
    EXPECT_NE(options[2].GetFormingUpPoint(), options[1].GetFormingUpPoint());
}

// A forming-up point may lie any distance back from the objective.
constexpr int32_t kAnyDistance = std::numeric_limits<int32_t>::max();

TEST_F(PlanAttackOptionsTest, AThreatenedPointDrawsOnceAndIsPassedOverUntilTheThreatIsTolerable) {
    // A route due south in 100 m steps under enemy fire (50 a cell on this open ground) from y 4800
    // to 5999; the sum around a point takes its own cell and the one north of it. The search starts
    // 1000 m (nine points) before the end, at y 5650, which sums 100.
    ScenRealForce* hq = fixture.AxisWith(1).hq;
    ScenMissionPlan& plan = SouthwardPlan(5000);
    ScenSideIntel& intel = *hq->GetSideIntel();
    for (int32_t y = 4800; y < 6000; y += PlanningFixture::kGridCell)
        intel.AddAt(ScenSideIntel::kReachFireA, GridLoc(KSPoint<int32_t>(2050, y)), 100);
    AttackOption option;
    for (int32_t y = 1550; y <= 6550; y += 100)
        option.GetRoute().GetWayPoints().push_back({2050, y});
    RandomDraws draws;
    const ForceGroupValues& values = ValuesOf(plan);
    planner.PlaceFormingUpPoint(*hq, option, values, 10, CKepFloat(), 1, KSDuration(20), 1000, 1,
                                kAnyDistance);
    EXPECT_EQ(draws.GetCount(), 9);
    EXPECT_EQ(option.GetFormingUpPoint(), KSPoint<int32_t>(2050, 4750));
    EXPECT_EQ(option.GetFormingUpThreat(), 0);
    // A bold enough force forms up at the first point, under 100 for 20 minutes.
    draws.ResetCount();
    planner.PlaceFormingUpPoint(*hq, option, values, 10, CKepFloat(100000), 1, KSDuration(20), 1000, 1,
                                kAnyDistance);
    EXPECT_EQ(draws.GetCount(), 1);
    EXPECT_EQ(option.GetFormingUpPoint(), KSPoint<int32_t>(2050, 5650));
    EXPECT_EQ(option.GetFormingUpThreat(), 2000);
    // With its units 1500 m from the objective the attack forms up no farther back, threatened or not.
    draws.ResetCount();
    planner.PlaceFormingUpPoint(*hq, option, values, 10, CKepFloat(), 1, KSDuration(20), 1000, 1, 1500);
    EXPECT_EQ(draws.GetCount(), 7);
    EXPECT_EQ(option.GetFormingUpPoint(), KSPoint<int32_t>(2050, 5050));
    EXPECT_EQ(option.GetFormingUpThreat(), 1000);
}

TEST_F(PlanAttackOptionsTest, TheAssaultBeginsFartherOutForArmourAndAgainstAStrongEnemy) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    const KSPoint<int32_t> objective(2000, 1900);
    ForceGroupValues values = ValuesOf(PlanOf(hq, objective));
    const int32_t depth = GetBodyDepth(GetCommittedMen(values, kCommittedShare));
    const int32_t extra = ToInt(CKepFloat(depth / 2) * FixedRaw(6144));
    EXPECT_EQ(planner.GetAssaultDistance(*hq, objective, values), depth + extra + 500);
    // Armour: half the depth and 1000 m more, 1500 m when it moves faster than 6 km/h.
    values.afvHeld = values.personnel;
    values.slowestMoveRate[1] = FixedRaw(24576);
    EXPECT_EQ(planner.GetAssaultDistance(*hq, objective, values), depth / 2 + extra + 1000);
    values.slowestMoveRate[1] = FixedRaw(24577);
    EXPECT_EQ(planner.GetAssaultDistance(*hq, objective, values), depth / 2 + extra + 1500);
    // 2000 enemy on the objective: a quarter of their frontage and depth when that is more.
    ScenSideIntel& intel = *hq->GetSideIntel();
    intel.AddAt(ScenSideIntel::kEnemyPersonnel, GridLoc(objective), 2000);
    intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(objective), 2000);
    const int32_t enemy = (GetBodyFrontage(2000) + GetBodyDepth(2000)) / 4;
    ASSERT_GT(enemy, extra);
    EXPECT_EQ(planner.GetAssaultDistance(*hq, objective, values), depth / 2 + enemy + 1500);
}

TEST_F(PlanAttackOptionsTest, AnAxisShorterThanTheAssaultDistanceFormsUpWhereTheHqStands) {
    ScenMissionPlan& plan = SouthwardPlan(2000);
    std::vector<AttackOption> options;
    ASSERT_EQ(Generate(plan, options, 100000), 0);
    const AttackOption& option = options[0];
    EXPECT_EQ(option.GetFormingUpPoint(), fixture.AxisWith(1).hq->GetLocation());
    EXPECT_EQ(option.GetApproachDuration(), KSDuration(0));
    EXPECT_EQ(option.GetApproachThreat(), 0);
    EXPECT_EQ(option.GetApproachStart(), option.GetFormUpStart());
    EXPECT_EQ(option.GetFinalRoute().GetPointCount(), option.GetRoute().GetPointCount());
}

TEST_F(PlanAttackOptionsTest, AnAxisLongerThanTheWindowMissesByItsTravelAndFifteenMinutes) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    std::vector<AttackOption> options;
    EXPECT_EQ(Generate(plan, options, 1000, 30), kAbandonLackOfTime);
    const ForceGroupValues& values = ValuesOf(plan);
    const CKepFloat speed = GetEchelonScaledValue(GetCommittedMen(values, kCommittedShare), 1) *
                            GetSlowestSpeed(values, kMoveRateMax);
    for (const AttackOption& option : options) {
        EXPECT_TRUE(option.IsRejected());
        EXPECT_EQ(option.GetRejectionReason(), kAbandonLackOfTime);
        // The window runs from a minute from now to the thirtieth minute, both included: 30.
        EXPECT_EQ(option.GetShortfall(),
                  option.GetRoute().GetDuration(speed) - KSDuration(30) + KSDuration(15));
    }
}

TEST_F(PlanAttackOptionsTest, NothingToGenerateFailsWithTheOtherReason) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    std::vector<AttackOption> none;
    EXPECT_EQ(
        planner.GenerateAttackOptions(plan, none, 1000, Now(), Now() + KSDuration(600), kCommittedShare),
        PlanAttack::kOptionFailure);
    // An option without an axis gets no forming-up point.
    AttackOption bare;
    planner.PlaceFormingUpPoint(*fixture.AxisWith(1).hq, bare, ValuesOf(plan), 1, CKepFloat(), 1,
                                KSDuration(20), 1000, 1, kAnyDistance);
    EXPECT_EQ(bare.GetFormingUpPoint(), kNullLocation);
    plan.SetMissionTask(nullptr);
    std::vector<AttackOption> options(3);
    EXPECT_EQ(
        planner.GenerateAttackOptions(plan, options, 1000, Now(), Now() + KSDuration(600), kCommittedShare),
        PlanAttack::kOptionFailure);
    AssaultResult result = Assault(plan);
    EXPECT_EQ(result.code, PlanAttack::kOptionFailure);
    EXPECT_FALSE(result.task);
}

TEST_F(PlanAttackOptionsTest, AnAxisThroughAnotherAttackIsRejectedButTimeIsTheReasonGiven) {
    // The two-company HQ forms up on the one-company HQ's straight way south (the first axis
    // under 3 km takes no circles to keep clear of it).
    ScenRealForce* other = fixture.AxisWith(2).hq;
    ScenMissionPlan& otherPlan = PlanOf(other, {2000, 6000});
    ScenTask& formUp = *other->GetPlanScheduling().CreateTask(other, kTaskReorg, &otherPlan, 0);
    otherPlan.GetCoreForceGroup()->CopyTo(*formUp.GetForceGroup());
    formUp.SetLocation({2000, 3000});
    formUp.SetFrontage(800);
    formUp.SetDepth(400);
    formUp.SetPlanTaskType(PlanAttack::kFormUpTask);
    std::vector<AttackOption> options;
    ScenMissionPlan& plan = SouthwardPlan(2900);
    EXPECT_EQ(Generate(plan, options, 1000), 0);
    EXPECT_TRUE(options[0].IsRejected());
    EXPECT_EQ(options[0].GetRejectionReason(), PlanAttack::kCrossesFriendlyAttack);

    // With only the straight axis's travel time to spare, the others fail for time, and time
    // is the reason given.
    const ForceGroupValues& values = ValuesOf(plan);
    const CKepFloat speed = GetEchelonScaledValue(GetCommittedMen(values, kCommittedShare), 1) *
                            GetSlowestSpeed(values, kMoveRateMax);
    const int32_t travel = options[0].GetRoute().GetDuration(speed).GetMinutes();
    EXPECT_EQ(Generate(plan, options, 1000, travel), kAbandonLackOfTime);
    EXPECT_EQ(options[0].GetRejectionReason(), PlanAttack::kCrossesFriendlyAttack);
    EXPECT_EQ(options[1].GetRejectionReason(), kAbandonLackOfTime);
    EXPECT_EQ(options[2].GetRejectionReason(), kAbandonLackOfTime);
}

// Three forming-up places of another attack, each 2200 m wide, close a cup round the near side of
// the one-company HQ's objective 5 km south: every axis kept clear of them comes round to the
// objective from its far side and would form up there. The direct axis, straight through the other
// attack, forms up short of the objective, and the bent axes give way to it.
TEST_F(PlanAttackOptionsTest, AxesBentRoundTheObjectiveGiveWayToTheDirectAxis) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    ScenRealForce* hq = plan.GetMissionTask()->GetSubjectForce();
    const KSPoint<int32_t> objective = plan.GetMissionTask()->GetLocation();
    ScenRealForce* other = fixture.AxisWith(2).hq;
    ScenMissionPlan& otherPlan = PlanOf(other, objective);
    for (const auto& [dx, dy] : {std::pair{0, -1500}, std::pair{-1500, 0}, std::pair{1500, 0}}) {
        ScenTask& formUp = *other->GetPlanScheduling().CreateTask(other, kTaskReorg, &otherPlan, 0);
        otherPlan.GetCoreForceGroup()->CopyTo(*formUp.GetForceGroup());
        formUp.SetLocation({objective.GetX() + dx, objective.GetY() + dy});
        formUp.SetFrontage(2200);
        formUp.SetDepth(200);
        formUp.SetPlanTaskType(PlanAttack::kFormUpTask);
    }
    std::vector<AttackOption> options;
    ASSERT_EQ(Generate(plan, options, 1000), 0);
    ASSERT_GT(options.size(), 3u);
    const KSPoint<int32_t> from = hq->GetLocation();
    for (const AttackOption& option : options) {
        const bool beyond = IsBeyondObjective(option.GetFormingUpPoint(), objective, from);
        EXPECT_EQ(option.IsRejected(), option.GetIndex() < 3) << option.GetIndex();
        EXPECT_TRUE(option.IsRejected() || !beyond) << option.GetIndex();
    }
    EXPECT_EQ(options.back().GetRouteKind(), AttackOption::kDirectRouteKind);
}

// Scores of options made by hand for the four-company HQ, whose commander is rated 1.0: no spread
// of the weights, speed weighed up by 1.2 and safety down to 0.8.
class PlanAttackScoringTest : public PlanAttackOptionsTest {
protected:
    ScenMissionPlan& plan = PlanOf(fixture.AxisWith(4).hq, {2000, 1900});

    static AttackOption OptionOf(int32_t index, int32_t exposure, int32_t total) {
        AttackOption option;
        option.SetIndex(index);
        option.SetReferencedInt(exposure);
        option.SetTotalDuration(KSDuration(total));
        return option;
    }

    // The safety and speed terms of the option's score: the surprise term, worked out from the
    // fourth draw the scoring takes, is left out.
    int32_t ScoreWithoutSurprise(AttackOption& option, int32_t units, int32_t shortest, int32_t longest) {
        const int32_t state = KSRandom::GetState();
        for (int32_t i = 0; i < 3; ++i)
            KSRandom::Next();
        const CKepFloat draw = KSRandom::Next();
        KSRandom::SetState(state);
        planner.ScoreOption(plan, option, units, KSDuration(shortest), KSDuration(longest));
        int32_t score = 0;
        option.ReadValueMember(score);
        const CKepFloat surprise =
            option.GetIndex() == 0
                ? FixedInterpolate(draw, CKepFloat(), FixedRaw(2048))
                : FixedRaw(WeightedSurprise()) * FixedInterpolate(draw, FixedRaw(2048), FixedRaw(4096));
        return score - surprise.GetRaw();
    }
    int32_t WeightedSurprise() { return plan.GetMissionTask()->IsHHourAfterStart() ? 2048 : 819; }
};

TEST_F(PlanAttackScoringTest, EveryScoredOptionTakesFourDrawsEvenWithoutSpread) {
    std::vector<AttackOption> options{OptionOf(0, 0, 60), OptionOf(1, 0, 60), OptionOf(2, 0, 60)};
    options[2].SetRejected(true);
    RandomDraws draws;
    planner.ScoreOptions(plan, options, ValuesOf(plan));
    EXPECT_EQ(draws.GetCount(), 8);
    int32_t score = 0;
    EXPECT_EQ(options[2].ReadValueMember(score), 0);
    EXPECT_GT(options[0].ReadValueMember(score), 0);
}

TEST_F(PlanAttackScoringTest, SafetyAndSpeedWeighTheExposureAndTheTime) {
    RandomDraws draws;
    struct Case {
        int32_t exposure;
        int32_t total;
        int32_t expected;
    };
    // Safety 0.6 x 0.8 = 1966 raw, speed 0.2 x 1.2 = 982. Exposure half the units: x 0.75;
    // twice the units: x 0.3 (1229). The slowest of 60 and 120 minutes: speed x 0.5.
    const Case cases[] = {
        {0, 60, 1966 + 982}, {15, 60, 1474 + 982}, {60, 60, 589 + 982}, {0, 120, 1966 + 491}};
    for (const Case& entry : cases) {
        AttackOption option = OptionOf(1, entry.exposure, entry.total);
        EXPECT_EQ(ScoreWithoutSurprise(option, 30, 60, 120), entry.expected)
            << entry.exposure << " " << entry.total;
    }
    // The direct axis's surprise ignores the weight: at most 0.5.
    AttackOption direct = OptionOf(0, 0, 60);
    EXPECT_EQ(ScoreWithoutSurprise(direct, 30, 60, 60), 1966 + 982);
}

TEST_F(PlanAttackScoringTest, ATimedAttackWeighsSurpriseFirst) {
    ScenTask& mission = *plan.GetMissionTask();
    mission.SetHHourMinutes(mission.GetStartTime() + KSDuration(60));
    RandomDraws draws;
    AttackOption option = OptionOf(2, 0, 60);
    // Safety 0.4 x 0.8 = 1310, speed 0.1 x 1.2 = 491.
    EXPECT_EQ(ScoreWithoutSurprise(option, 30, 60, 60), 1310 + 491);
}

TEST_F(PlanAttackScoringTest, AnApproachIsSafeWithinAThirdOfTheUnits) {
    const std::pair<int32_t, bool> cases[] = {{-5, true}, {0, true}, {10, true}, {11, false}};
    for (const auto& [threat, safe] : cases) {
        AttackOption option = OptionOf(1, 0, 60);
        option.SetApproachThreat(threat);
        planner.ScoreOption(plan, option, 30, KSDuration(60), KSDuration(60));
        EXPECT_EQ(option.IsSafeApproach(), safe) << threat;
    }
    AttackOption few = OptionOf(1, 0, 60);
    planner.ScoreOption(plan, few, 2, KSDuration(60), KSDuration(60));
    EXPECT_FALSE(few.IsSafeApproach());
    plan.GetMissionTask()->SetMoveRate(kMoveRateMax);
    AttackOption fast = OptionOf(1, 0, 60);
    planner.ScoreOption(plan, fast, 30, KSDuration(60), KSDuration(60));
    EXPECT_FALSE(fast.IsSafeApproach());
}

TEST_F(PlanAttackOptionsTest, TheAssaultTaskTakesTheMissionsLimitsABandBolderForAnAttack) {
    struct Case {
        int32_t type;
        int32_t band;
        int32_t expected;
    };
    const Case cases[] = {{kTaskAttack, 2, 1}, {kTaskAttack, 0, 0}, {kTaskProbe, 2, 3}, {kTaskProbe, 4, 4}};
    for (const Case& entry : cases) {
        ScenRealForce* hq = fixture.AxisWith(1).hq;
        const KSPoint<int32_t> objective(hq->GetLocation().GetX(), hq->GetLocation().GetY() + 4000);
        ScenMissionPlan& plan = PlanOf(hq, objective, entry.type);
        ScenTask& mission = *plan.GetMissionTask();
        mission.SetCasualtyLevel(kTaskLossesBands.GetMidValue(entry.band));
        mission.SetAggression(kTaskAggressionBands.GetMidValue(entry.band));
        mission.SetFormationType(8);
        const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
        ASSERT_EQ(result.code, 0);
        const ScenTask& assault = *result.task;
        EXPECT_EQ(kTaskLossesBands.FindBand(assault.GetCasualtyLevel()), entry.expected);
        EXPECT_EQ(assault.GetCasualtyLevel(), kTaskLossesBands.GetMidValue(entry.expected));
        EXPECT_EQ(kTaskAggressionBands.FindBand(assault.GetAggression()), entry.expected);
        EXPECT_EQ(assault.GetTaskType(), kTaskAssault);
        EXPECT_EQ(assault.GetPlanTaskType(), PlanAttack::kAssaultTask);
        EXPECT_EQ(assault.GetLocation(), objective);
        EXPECT_EQ(assault.GetMoveRate(), kMoveRateMax);
        EXPECT_EQ(assault.GetRouteType(), kRouteShortest);
        EXPECT_EQ(assault.GetPriority().GetRaw(), 20480);
        EXPECT_EQ(assault.GetFormationType(), 8);
        EXPECT_FALSE(assault.GetFullDepth());
        // Untimed: from a minute from now to the minute before the reorganisation.
        EXPECT_EQ(assault.GetStartTime(), Now() + KSDuration(1));
        EXPECT_EQ(assault.GetEndTime(), Now() + KSDuration(599));
        // Three options generated, the best taken, faced from its start at the objective.
        EXPECT_FALSE(assault.GetAutoFacing());
        EXPECT_EQ(assault.GetFacing(),
                  result.option.GetFinalRoute().GetWayPoints().front().BearingTo(objective));
        mission.Delete();
    }
}

TEST_F(PlanAttackOptionsTest, TheChosenOptionIsTheBestScoredOfTheGeneratedOnes) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    ScenTask& reorg = AddReorg(plan, 600, 660);
    RandomDraws draws;
    const int32_t state = KSRandom::GetState();
    const AssaultResult result = Assault(plan, &reorg);
    ASSERT_EQ(result.code, 0);
    EXPECT_FALSE(result.inPlace);
    EXPECT_FALSE(result.dropReorg);
    // Three survivors, each scored with four draws.
    EXPECT_EQ(draws.GetCount(), 12);

    KSRandom::SetState(state);
    std::vector<AttackOption> options;
    const ForceGroupValues& values = ValuesOf(plan);
    const int32_t distance = planner.GetAssaultDistance(*plan.GetMissionTask()->GetSubjectForce(),
                                                        plan.GetMissionTask()->GetLocation(), values);
    ASSERT_EQ(Generate(plan, options, distance, 599), 0);
    planner.ScoreOptions(plan, options, values);
    std::stable_sort(options.begin(), options.end(), CompareAttackOptions);
    int32_t best = 0;
    int32_t chosen = 0;
    EXPECT_EQ(result.option.ReadValueMember(chosen), options.front().ReadValueMember(best));
    EXPECT_EQ(result.option.GetIndex(), options.front().GetIndex());
    EXPECT_EQ(result.option.GetFormingUpPoint(), options.front().GetFormingUpPoint());
}

TEST_F(PlanAttackOptionsTest, WhenNoOptionFitsTheNearestMissIsKept) {
    ScenMissionPlan& plan = SouthwardPlan(5000);
    const AssaultResult result = Assault(plan, &AddReorg(plan, 30, 60));
    EXPECT_EQ(result.code, kAbandonLackOfTime);
    EXPECT_EQ(result.option.GetRejectionReason(), kAbandonLackOfTime);
    std::vector<AttackOption> options;
    const ForceGroupValues& values = ValuesOf(plan);
    Generate(plan, options, planner.GetAssaultDistance(*fixture.AxisWith(1).hq, {2000, 6500}, values), 29);
    for (const AttackOption& option : options)
        EXPECT_LE(result.option.GetShortfall(), option.GetShortfall()) << option.GetIndex();
}

TEST_F(PlanAttackOptionsTest, ATimedAssaultTooNearTheReorganisationTakesItsTime) {
    for (const auto& [gap, dropped] : {std::pair{13, true}, std::pair{14, true}, std::pair{15, false}}) {
        ScenMissionPlan& plan = SouthwardPlan(5000);
        ScenTask& mission = *plan.GetMissionTask();
        mission.SetHHourMinutes(Now() + KSDuration(300));
        ScenTask& reorg = AddReorg(plan, 300 + gap, 400);
        const AssaultResult result = Assault(plan, &reorg);
        EXPECT_EQ(result.dropReorg, dropped) << gap;
        EXPECT_EQ(result.task->GetStartTime(), Now() + KSDuration(300)) << gap;
        EXPECT_EQ(result.task->GetObjectiveTime(), Now() + KSDuration(300)) << gap;
        EXPECT_EQ(result.task->GetEndTime(),
                  dropped ? Now() + KSDuration(400) : Now() + KSDuration(299 + gap))
            << gap;
        mission.Delete();
    }
}

TEST_F(PlanAttackOptionsTest, AnHqOnItsObjectiveFormsUpAHundredMetresBehindIt) {
    ScenRealForce* hq = fixture.AxisWith(1).hq;
    ScenMissionPlan& plan = PlanOf(hq, hq->GetLocation());
    const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(DistanceBetween(result.option.GetFormingUpPoint(), hq->GetLocation()), 100);
    // Never less than half an hour, ending with the minute before the reorganisation.
    EXPECT_EQ(result.option.GetAssaultDuration(), KSDuration(30));
    EXPECT_EQ(result.option.GetAssaultStart(), Now() + KSDuration(600) - KSDuration(30));
    EXPECT_EQ(result.option.GetTotalDuration(), result.option.GetFormUpDuration() + KSDuration(30));
    EXPECT_TRUE(result.option.IsPlanned());
}

// The mission names a forming-up point 200 m ahead of the HQ, within its arrival tolerance.
class GivenFormingUpPointTest : public PlanAttackOptionsTest {
protected:
    ScenMissionPlan& plan = SouthwardPlan(3000);
    ScenTask& mission = *plan.GetMissionTask();
    KSPoint<int32_t> formingUp{2000, 1700};

    GivenFormingUpPointTest() { mission.SetFirstPoint(formingUp); }
    KSDuration FormUpTime() { return GetFormUpDuration(plan, mission, &ValuesOf(plan), kCommittedShare); }
    // 200 m at 0.4 of the group's speed, and the five minutes' halt.
    KSDuration MoveInTime() {
        const ForceGroupValues& values = ValuesOf(plan);
        const CKepFloat speed = GetSlowestSpeed(values, kMoveRateNormal) *
                                GetEchelonScaledValue(GetCommittedMen(values, kCommittedShare), 1);
        return KSDuration(ToInt(CKepFloat(200) / CKepFloat(1000) / (speed * FixedRaw(1638)) * CKepFloat(60)) +
                          5);
    }
};

TEST_F(GivenFormingUpPointTest, TheShortMoveInIsAddedToTheFormUp) {
    const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(result.code, 0);
    const AttackOption& option = result.option;
    EXPECT_EQ(option.GetFormingUpPoint(), formingUp);
    EXPECT_EQ(option.GetApproachDuration(), KSDuration(0));
    EXPECT_TRUE(option.IsPlanned());
    EXPECT_EQ(MoveInTime(), KSDuration(14));
    EXPECT_EQ(option.GetFormUpDuration(), FormUpTime() + MoveInTime());
    EXPECT_EQ(option.GetTotalDuration(), option.GetFormUpDuration() + option.GetAssaultDuration());
    // The group moves no slower than 15 minutes for the assault and stops within the window.
    EXPECT_GE(option.GetAssaultDuration(), KSDuration(15));
}

TEST_F(GivenFormingUpPointTest, AGroupThatCannotMoveTakesNoTimeToMoveIn) {
    ValuesOf(plan).slowestMoveRate[1] = CKepFloat();
    const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.option.GetFormUpDuration(), FormUpTime());
}

TEST_F(GivenFormingUpPointTest, AnAssaultThatCannotStartInTimeMissesByItsShortfall) {
    // Formed up at a minute from now plus the form-up and the move in; the assault must end by the
    // minute before the reorganisation. Ten minutes left asks for 5 + 15, two for 13 + 15; with the
    // assault due at that last minute, 1 + 15 + 15.
    const int32_t formedUp = 1 + (FormUpTime() + MoveInTime()).GetMinutes();
    for (const auto& [left, shortfall] : {std::pair{10, 20}, std::pair{2, 28}, std::pair{1, 31}}) {
        const AssaultResult result = Assault(plan, &AddReorg(plan, formedUp + left, formedUp + left + 60));
        EXPECT_EQ(result.code, kAbandonLackOfTime) << left;
        EXPECT_EQ(result.option.GetShortfall(), KSDuration(shortfall)) << left;
        EXPECT_FALSE(result.option.IsPlanned()) << left;
    }
}

TEST_F(GivenFormingUpPointTest, AFarPointIsReachedByAnApproachMarch) {
    formingUp = {2000, 3500};
    mission.SetFirstPoint(formingUp);
    const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(result.code, 0);
    const AttackOption& option = result.option;
    EXPECT_EQ(option.GetApproachRoute().GetWayPoints().back(), formingUp);
    EXPECT_GT(option.GetApproachDuration(), KSDuration(0));
    EXPECT_EQ(option.GetApproachStart(), Now() + KSDuration(1));
    EXPECT_EQ(option.GetTotalDuration(),
              option.GetApproachDuration() + option.GetFormUpDuration() + option.GetAssaultDuration());
    EXPECT_EQ(option.GetFinalRoute().GetWayPoints().back(), mission.GetLocation());
}

// A point the superior chose past the objective, as the HQ sees it from where it stands, would send
// it through the objective to form up on the enemy's side: the HQ forms up short of it on an axis of
// its own instead.
TEST_F(GivenFormingUpPointTest, APointBeyondTheObjectiveIsNotWhereTheHqFormsUp) {
    const KSPoint<int32_t> objective = mission.GetLocation();
    const KSPoint<int32_t> beyond{objective.GetX() + 300, objective.GetY() + 1000};
    mission.SetFirstPoint(beyond);
    const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(result.code, 0);
    EXPECT_NE(result.option.GetFormingUpPoint(), beyond);
    EXPECT_FALSE(
        IsBeyondObjective(result.option.GetFormingUpPoint(), objective, plan.GetForce()->GetLocation()));
    // Seen from beside the objective the same point lies on its flank, and it is used.
    plan.GetForce()->SetLocation({objective.GetX() + 3000, objective.GetY() + 1000});
    for (ScenRealForce* unit : fixture.AxisWith(1).subUnits)
        unit->SetLocation(plan.GetForce()->GetLocation());
    mission.SetFirstPoint(beyond);
    const AssaultResult flank = Assault(plan, &AddReorg(plan, 600, 660));
    ASSERT_EQ(flank.code, 0);
    EXPECT_EQ(flank.option.GetFormingUpPoint(), beyond);
}

// A forming-up point off the map is no place to march to: the assault is planned without an approach
// march, its final route still ending at the objective.
TEST_F(GivenFormingUpPointTest, APointOffTheMapIsPlannedWithoutAnApproachMarch) {
    const std::vector<KSPoint<int32_t>> points{{-5000, -5000}, {40000, 1500}};
    for (const KSPoint<int32_t>& point : points) {
        mission.SetFirstPoint(point);
        const AssaultResult result = Assault(plan, &AddReorg(plan, 600, 660));
        SCOPED_TRACE(point.GetX());
        ASSERT_EQ(result.code, 0);
        EXPECT_TRUE(result.task);
        EXPECT_TRUE(result.option.IsPlanned());
        EXPECT_TRUE(result.option.GetApproachRoute().GetWayPoints().empty());
        ASSERT_FALSE(result.option.GetFinalRoute().GetWayPoints().empty());
        EXPECT_EQ(result.option.GetFinalRoute().GetWayPoints().back(), mission.GetLocation());
    }
}
// Seen from an attack starting at the origin on an objective 1000 m north: a point past the objective
// by more than it lies to either side of the way is beyond it; one on its flank, or short of it, is not.
TEST(AttackOptionChoice, APointIsBeyondTheObjectiveOnlyPastItsFarSide) {
    const KSPoint<int32_t> from{0, 0};
    const KSPoint<int32_t> objective{0, 1000};
    const std::vector<std::pair<KSPoint<int32_t>, bool>> cases{{{0, 2000}, true},  {{300, 1600}, true},
                                                               {{0, 500}, false},  {{600, 1400}, false},
                                                               {{0, 1000}, false}, {{-1500, 1000}, false}};
    for (const auto& [point, beyond] : cases)
        EXPECT_EQ(IsBeyondObjective(point, objective, from), beyond) << point.GetX() << "," << point.GetY();
}

// An axis that forms up past the objective gives way to one that forms up short of it; where every
// surviving axis forms up past it, they all stand. Options already rejected keep their reasons.
TEST(AttackOptionChoice, AnOptionFormingUpBeyondTheObjectiveGivesWayToOneShortOfIt) {
    const KSPoint<int32_t> from{0, 0};
    const KSPoint<int32_t> objective{0, 1000};
    const auto option = [](const KSPoint<int32_t>& formingUp, int32_t rejectedFor = 0) {
        AttackOption made;
        made.SetFormingUpPoint(formingUp);
        made.SetRejected(rejectedFor != 0);
        made.SetRejectionReason(rejectedFor);
        return made;
    };
    std::vector<AttackOption> mixed{option({200, 2400}), option({-100, 300}),
                                    option({0, 2000}, kAbandonLackOfTime)};
    PlanAttack::SetAsideOptionsBeyond(mixed, from, objective);
    EXPECT_TRUE(mixed[0].IsRejected());
    EXPECT_EQ(mixed[0].GetRejectionReason(), PlanAttack::kOptionFailure);
    EXPECT_FALSE(mixed[1].IsRejected());
    EXPECT_EQ(mixed[2].GetRejectionReason(), kAbandonLackOfTime);

    std::vector<AttackOption> allBeyond{option({200, 2400}), option({0, 2000}),
                                        option({0, 300}, kAbandonLackOfTime)};
    PlanAttack::SetAsideOptionsBeyond(allBeyond, from, objective);
    EXPECT_FALSE(allBeyond[0].IsRejected());
    EXPECT_FALSE(allBeyond[1].IsRejected());
}
} // namespace
