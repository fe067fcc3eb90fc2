#include "ai/tasks/TaskAdvance.h"
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapLayerID.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRoute.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/OpenGroundMap.h"
#include "tests/fixtures/RandomDraws.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {
const KSPoint<int32_t> kAdvanceTarget{1400, 1000};

// A company of the Axis on a Move to the east across open ground, under a plan whose mission is
// a Defend there.
class TaskAdvanceTest : public StaffTest {
protected:
    TaskAdvanceTest() : TaskAdvanceTest(nullptr) {}
    // On ground with the drawing's features.
    explicit TaskAdvanceTest(const OpenGroundMap::Drawing& draw) : ground(20, 20, draw) {
        EstabForce::Figures figures;
        figures.movementClass = kMovementFoot;
        figures.speeds = {CKepFloat(6), CKepFloat(4)};
        figures.personnel = 100;
        company->SetEstabForce(fixture.AddTemplate(figures));
        plan = fixture.AddOwnPlan(company, kTaskDefend, kAdvanceTarget, 0, 600, ScenMissionPlan::kCurrent);
        move = StaffFixture::AddPlanTask(plan, company, kTaskMove, kAdvanceTarget, 0, 120);
        move->SetFormationType(kFormationVee);
        // The shared reviews on a task whose plan doctrine keeps its one formation without a draw
        // (the advance's own choice draws on the threat).
        hold = StaffFixture::AddPlanTask(plan, company, kTaskHold, kAdvanceTarget, 0, 120);
        hold->SetFormationType(kFormationVee);
    }

    // The task's situation as of this minute, which the doctrine then reads as it stands.
    ScenForceSituation& Situation(ScenTask* task = nullptr) {
        return (task ? task : move)->GetSituation(false);
    }

    // A force at a stop under fire from an enemy it can fight.
    void StopInContact(ScenTask* task) {
        ScenForceSituation& situation = Situation(task);
        situation.subjectMovedRecently = false;
        situation.groupUnderFireA = true;
        situation.groupHasCombatPower = true;
    }

    StaffFixture fixture;
    OpenGroundMap ground;
    ScopedScenarioMap inUse{fixture.GetRoot(), ground.GetMap()};
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* move = nullptr;
    ScenTask* hold = nullptr;
};

TEST_F(TaskAdvanceTest, OnItsLocationTheForceDefendsAndDropsItsRoute) {
    company->SetLocation(kAdvanceTarget);
    move->PlanRoute();
    TaskAdvance::Instance().PerformAction(*move);
    EXPECT_EQ(fixture.Queued<ScenDefendEvent>().size(), 1U);
    EXPECT_TRUE(fixture.Queued<ScenMoveEvent>().empty());
    EXPECT_FALSE(move->HasRoute());
}

// Arrival has no tolerance: a metre off, the force plans its route and marches on.
TEST_F(TaskAdvanceTest, AMetreOffTheForcePlansItsRouteAndMoves) {
    company->SetLocation(KSPoint<int32_t>{kAdvanceTarget.GetX() + 1, kAdvanceTarget.GetY()});
    TaskAdvance::Instance().PerformAction(*move);
    EXPECT_TRUE(move->HasRoute());
    EXPECT_EQ(fixture.Queued<ScenMoveEvent>().size(), 1U);
    EXPECT_TRUE(fixture.Queued<ScenDefendEvent>().empty());
}

// The minutes left and the estimate compare unsigned: a task whose end has passed is ahead.
TEST_F(TaskAdvanceTest, ATaskWhoseEndHasPassedCountsAsAheadOfSchedule) {
    fixture.RunMinutes(5);
    move->SetEndMinutes(StaffFixture::AtMinute(2));
    TaskAdvance::Instance().Reassess(move);
    EXPECT_EQ(Situation().scheduleStatus, TaskAdvance::kAheadOfSchedule);
}

// On time and moving: a mission that names a formation is followed whatever the ratio; one that
// leaves it open puts a force of 3.0 or more into road column. No draws.
TEST_F(TaskAdvanceTest, OnTimeTheAdvanceFollowsTheMissionsFormationOrTakesToTheRoad) {
    struct Case {
        int32_t missionFormation;
        int32_t ratioRaw;
        int32_t own;
        int32_t expected;
        int32_t verdict;
    };
    const Case cases[] = {
        {kFormationUnspecified, 12288, kFormationVee, kFormationRoadColumn, kReassessOrdersChanged},
        {kFormationUnspecified, 12287, kFormationVee, kFormationVee, kReassessContinue},
        {kFormationLine, 4096, kFormationVee, kFormationLine, kReassessOrdersChanged},
        {kFormationLine, 20480, kFormationLine, kFormationLine, kReassessContinue},
    };
    fixture.RunMinutes(5);
    move->PlanRoute();
    for (const Case& c : cases) {
        // On time: the minutes left to the end of the task are the plan doctrine's estimate.
        const KSDuration estimate = PlanDoctrine::ForTask(*move)->GetPhaseDurationA(
            *move, plan, false, 2, move->GetForceGroupValues(false), nullptr);
        move->SetEndMinutes(fixture.GetRoot().GetCurrentTime() + estimate - KSDuration(1));
        plan->GetMissionTask()->SetFormationType(c.missionFormation);
        move->SetFormationType(c.own);
        ScenForceSituation& situation = Situation();
        situation.subjectMovedRecently = true;
        situation.forceRatioA = CKepFloat::FromRaw(c.ratioRaw);
        RandomDraws draws;
        EXPECT_EQ(TaskAdvance::Instance().Reassess(move), c.verdict)
            << c.missionFormation << " " << c.ratioRaw;
        EXPECT_EQ(situation.scheduleStatus, TaskAdvance::kOnTime);
        EXPECT_EQ(move->GetFormationType(), c.expected);
        EXPECT_EQ(draws.GetCount(), 0);
    }
}

// Late in road column the force gets no second road-column change, but its commander's draw may
// still send it on at the maximum rate.
TEST_F(TaskAdvanceTest, LateInRoadColumnTheForceMayStillGoToTheMaximumRate) {
    fixture.RunMinutes(5);
    move->PlanRoute();
    move->SetEndMinutes(fixture.GetRoot().GetCurrentTime() - KSDuration(1));
    move->SetFormationType(kFormationRoadColumn);
    plan->GetMissionTask()->SetFormationType(kFormationUnspecified);
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating3(CKepFloat(1));
    company->SetCommander(commander);
    ScenForceSituation& situation = Situation();
    situation.subjectMovedRecently = true;
    situation.forceRatioA = CKepFloat(4);
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(TaskAdvance::Instance().Reassess(move), kReassessOrdersChanged);
    EXPECT_EQ(situation.scheduleStatus, TaskAdvance::kBehindSchedule);
    EXPECT_EQ(move->GetFormationType(), kFormationRoadColumn);
    EXPECT_EQ(move->GetMoveRate(), kMoveRateMax);
}

// Ahead of schedule at the maximum rate under a mission at the Normal rate: the slower rate is
// taken when the move still fits into the minutes left at it, else the maximum rate stays.
TEST_F(TaskAdvanceTest, AheadOfScheduleTheMissionsSlowerRateIsTakenOnlyWhenItStillFits) {
    fixture.RunMinutes(5);
    move->PlanRoute();
    plan->GetMissionTask()->SetFormationType(kFormationVee);
    plan->GetMissionTask()->SetMoveRate(kMoveRateNormal);
    const auto estimateAt = [&](int32_t rate) {
        move->SetMoveRate(rate);
        return PlanDoctrine::ForTask(*move)->GetPhaseDurationA(*move, plan, false, 2,
                                                               move->GetForceGroupValues(false), nullptr);
    };
    const KSDuration atMax = estimateAt(kMoveRateMax);
    const KSDuration atNormal = estimateAt(kMoveRateNormal);
    ASSERT_GT(atNormal.GetMinutes(), atMax.GetMinutes() + 1);
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    for (const auto& [minutesLeft, rate, verdict] :
         {std::tuple{atNormal.GetMinutes(), kMoveRateNormal, kReassessOrdersChanged},
          std::tuple{atNormal.GetMinutes() - 1, kMoveRateMax, kReassessContinue}}) {
        move->SetMoveRate(kMoveRateMax);
        move->SetEndMinutes(now + KSDuration(minutesLeft - 1));
        ScenForceSituation& situation = Situation();
        situation.subjectMovedRecently = true;
        situation.forceRatioA = CKepFloat(1);
        RandomDraws draws;
        EXPECT_EQ(TaskAdvance::Instance().Reassess(move), verdict) << minutesLeft;
        EXPECT_EQ(situation.scheduleStatus, TaskAdvance::kAheadOfSchedule);
        EXPECT_EQ(move->GetMoveRate(), rate);
        EXPECT_EQ(draws.GetCount(), 0);
    }
}

// Late at the maximum rate: the force's own plan is re-timed to end when the estimate at the
// task's route type says (the margin before the objective's end takes the delay up); a plan that
// moves within its superior's formation is left as it is.
TEST_F(TaskAdvanceTest, ALatePlanIsReTimedUnlessItMovesInItsSuperiorsFormation) {
    fixture.RunMinutes(5);
    move->PlanRoute();
    plan->GetMissionTask()->SetFormationType(kFormationVee);
    move->SetMoveRate(kMoveRateMax);
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    const KSDuration estimate = PlanDoctrine::ForTask(*move)->GetPhaseDurationA(
        *move, plan, false, move->GetRouteType(), move->GetForceGroupValues(false), nullptr);
    ASSERT_GT(estimate.GetMinutes(), 3);
    auto* place = fixture.Add<ScenFormationSubGroup>();
    for (const bool inFormation : {false, true}) {
        if (inFormation)
            plan->GetMissionTask()->SetRoleInSuperFormation(place);
        move->SetEndMinutes(now + KSDuration(1));
        ScenForceSituation& situation = Situation();
        situation.subjectMovedRecently = true;
        situation.forceRatioA = CKepFloat(1);
        EXPECT_EQ(TaskAdvance::Instance().Reassess(move), inFormation ? kReassessContinue : kReassessRetime);
        EXPECT_EQ(situation.scheduleStatus, TaskAdvance::kBehindSchedule);
        EXPECT_EQ(move->GetEndTime(), inFormation ? now + KSDuration(1) : now + estimate) << inFormation;
    }
}

// Stopped in contact, a formation the doctrine keeps is laid out again with a chance of 2.5 over
// the echelon's orders time in minutes: 20 for a company (512, 0.125), 60 for a division (170,
// about 0.042). One draw.
TEST_F(TaskAdvanceTest, AStoppedFormationInContactIsReLaidByItsEchelonsChance) {
    struct Case {
        int32_t personnel;
        int32_t draw;
        int32_t verdict;
    };
    const Case cases[] = {
        {100, 511, kReassessOrdersChanged},
        {100, 512, kReassessContinue},
        {6000, 169, kReassessOrdersChanged},
        {6000, 170, kReassessContinue},
    };
    hold->PlanRoute();
    for (const Case& c : cases) {
        hold->GetForceGroupValues(false)->personnel = c.personnel;
        hold->SetRebuildFormation(false);
        StopInContact(hold);
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(TaskDoctrine::ReviewFormation(*hold), c.verdict) << c.personnel << " " << c.draw;
        EXPECT_EQ(hold->GetRebuildFormation(), c.verdict == kReassessOrdersChanged);
        EXPECT_EQ(hold->GetFormationType(), kFormationVee);
        EXPECT_EQ(draws.GetCount(), 1);
    }
}

// A moving force whose formation is kept draws nothing, and a halted one goes on.
TEST_F(TaskAdvanceTest, AMovingFormationThatIsKeptDrawsNothingAndResumes) {
    hold->PlanRoute();
    company->SetRoutStatus(kRoutHalted);
    Situation(hold).subjectMovedRecently = true;
    RandomDraws draws;
    EXPECT_EQ(TaskDoctrine::ReviewFormation(*hold), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(company->GetRoutStatus(), kRoutNormal);
}

// The waiting draw: one engaged unit needs only the first draw; several take the commander's two
// more. A ratio below every threshold then lets a moving force carry on.
TEST_F(TaskAdvanceTest, EngagedUnitsAreWaitedForWithOneOrThreeDraws) {
    struct Case {
        int32_t engaged;
        int32_t draws;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}}) {
        ScenForceSituation& situation = Situation();
        situation.attackerCount = c.engaged;
        situation.latestAttackEnd = StaffFixture::AtMinute(30);
        situation.forceRatioA = CKepFloat();
        RandomDraws draws;
        SlipRecords records;
        EXPECT_EQ(TaskAdvance::DecideUnderContact(*move, records, TaskAdvance::kOnTimeThresholds),
                  kReassessContinue);
        EXPECT_EQ(draws.GetCount(), c.draws) << c.engaged;
    }
}

// In contact, here or at the objective, a force that keeps its formation halts facing the threat
// and looks again soon.
TEST_F(TaskAdvanceTest, InContactTheForceHaltsFacingTheThreat) {
    hold->PlanRoute();
    for (const bool atObjective : {false, true}) {
        company->SetRoutStatus(kRoutNormal);
        ScenForceSituation& situation = Situation(hold);
        situation.Reset();
        if (atObjective) {
            situation.subjectUnderFireA = true;
            situation.subjectHasCombatPower = true;
        } else {
            StopInContact(hold);
        }
        situation.subjectMovedRecently = true;
        situation.forceRatioA = CKepFloat();
        SlipRecords records;
        EXPECT_EQ(TaskAdvance::DecideUnderContact(*hold, records, TaskAdvance::kBehindScheduleThresholds),
                  kReassessSoon)
            << atObjective;
        EXPECT_EQ(company->GetRoutStatus(), kRoutHalted) << atObjective;
    }
}

// A task whose H-hour lies two hours or more short of what its route and twice the orders time
// need is never reviewed: no draw. A division's orders take 60 minutes, so the need is the route
// and 120 minutes. At 119 minutes short a draw of 34 (1/120) or less lets the review go on to the
// re-lay draw of a formation stopped in contact; 35 does not.
TEST_F(TaskAdvanceTest, AnHHourTwoHoursBehindIsNeverReviewed) {
    struct Case {
        int32_t late;
        int32_t draw;
        int32_t draws;
    };
    fixture.SetNow(0);
    hold->PlanRoute();
    ForceGroupValues& values = *hold->GetForceGroupValues(false);
    values.personnel = 6000;
    const int32_t route = hold->GetRouteTravelTime(values.slowestMoveRate[kMoveRateNormal]).GetMinutes();
    ASSERT_GE(route, 3);
    for (const Case c : {Case{120, 0, 0}, Case{119, 34, 2}, Case{119, 35, 1}}) {
        // The minutes left run to the minute after the H-hour.
        hold->SetHHour(StaffFixture::AtMinute(route + 119 - c.late));
        ASSERT_TRUE(hold->HasHHourWindow());
        hold->SetRebuildFormation(false);
        StopInContact(hold);
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        TaskDoctrine::ReviewFormation(*hold);
        EXPECT_EQ(draws.GetCount(), c.draws) << c.late << " " << c.draw;
        EXPECT_EQ(hold->GetFormationType(), kFormationVee);
        if (c.draws < 2) {
            EXPECT_FALSE(hold->GetRebuildFormation()) << c.late << " " << c.draw;
        }
    }
}

// The formation is laid out anew when the leader of one of its first six guards is more tired than
// the group and its head by more than 0.33; exactly at that limit it is not, nor for an in-situ
// guard or a filler however tired.
TEST_F(TaskAdvanceTest, OnlyAGuardTiredBeyondTheLimitReLaysTheFormation) {
    struct Case {
        int32_t role;
        int32_t beyond; // raw 20.12 above the limit
        int32_t verdict;
    };
    const Case cases[] = {
        {kRoleAdvanceGuard, 0, kReassessContinue},    {kRoleAdvanceGuard, 1, kReassessOrdersChanged},
        {kRoleRightGuard, 1, kReassessOrdersChanged}, {kRoleInSituGuard, 1, kReassessContinue},
        {kRoleLineFiller, 2048, kReassessContinue},
    };
    constexpr int32_t kMargin = 1352; // 0.33
    ScenRealForce* leader = fixture.GetAxis().companies[1];
    leader->SetFatigue(CKepFloat::FromRaw(3072));
    company->SetFatigue(CKepFloat());
    auto* formation = fixture.Add<ScenForceFormation>();
    auto* place = fixture.Add<ScenFormationSubGroup>();
    place->SetForceAlone(leader);
    formation->AddSubGroup(place);
    move->SetFormation(formation);
    ForceGroupValues& values = *move->GetForceGroupValues(false);
    for (const Case& c : cases) {
        place->SetRole(c.role);
        values.ratings[ForceGroupValues::kFatigue] = CKepFloat::FromRaw(3072 - kMargin - c.beyond);
        move->SetRebuildFormation(false);
        EXPECT_EQ(TaskDoctrine::CheckSubGroupFatigue(*move), c.verdict) << c.role << " " << c.beyond;
        EXPECT_EQ(move->GetRebuildFormation(), c.verdict == kReassessOrdersChanged);
    }
}

// A detour takes its path from the force and the task's time (5 minutes here); when that is more
// than twice the time of the route left ahead (the last 50 m of the route), it is refused after
// the chance's draw alone, even at full disruption. Against the whole route the detour goes on to
// the difference test and its draw.
TEST_F(TaskAdvanceTest, ADetourSlowerThanTwiceTheRouteLeftIsRefused) {
    struct Case {
        bool wholeRoute;
        int32_t disruption;
        int32_t draws;
    };
    company->SetLocation({600, 1000});
    for (const Case c : {Case{true, 0, 2}, Case{false, 0, 1}, Case{false, 4096, 1}}) {
        move->ClearRoute();
        if (c.wholeRoute) {
            move->PlanRoute();
        } else {
            KSRouteOutput last;
            last.GetWayPoints().push_back({kAdvanceTarget.GetX() - 50, kAdvanceTarget.GetY()});
            last.GetWayPoints().push_back(kAdvanceTarget);
            move->GetRoute().SetPath(last);
        }
        const size_t points = move->GetRoute().GetPoints().size();
        Situation().disorderRatio = CKepFloat::FromRaw(c.disruption);
        RandomDraws draws;
        RandomDraws::SetNextDraw(0);
        EXPECT_EQ(TaskDoctrine::TryDetour(*plan, *move, CKepFloat(1), kRouteQuickest), kReassessContinue);
        EXPECT_EQ(draws.GetCount(), c.draws) << c.wholeRoute << " " << c.disruption;
        EXPECT_EQ(move->GetRoute().GetPoints().size(), points);
    }
}

// A detour that passes near the objective of an engaged unit (another company attacking at
// (1000, 1000), 45 minutes left) is held back when that unit is not yet near its end: 45 minutes
// against the estimate of 120 halved at a ratio of 10.0 (w = 0.25) keeps the force on its winding
// route with a low draw; above 10.0 the estimate is quartered to 30 minutes, the unit counts as
// finishing, and the force takes the straight detour.
TEST_F(TaskAdvanceTest, AboveRatioTenAnEngagedUnitIsTakenToFinishInAQuarterOfItsTime) {
    fixture.SetNow(0);
    company->SetLocation({600, 1000});
    ScenRealForce* unit = fixture.GetAxis().companies[1];
    ScenMissionPlan* attack =
        fixture.AddOwnPlan(unit, kTaskAttack, {1000, 1000}, 0, 45, ScenMissionPlan::kCurrent);
    fixture.AddCurrentTask(unit, kTaskAttack, attack, 45);
    ASSERT_EQ(EstimateTaskCompletionTime(*company, *plan->GetMissionTask()->GetForceGroupValues(false),
                                         CKepFloat(1), StaffFixture::AtMinute(0), nullptr, true,
                                         kNullLocation, kNullLocation, {1000, 1000})
                  .GetMinutes(),
              120);
    for (const int32_t ratio : {40960, 40961}) {
        // North 500 m, east 800 m and south again: the detour leaves it at once.
        KSRouteOutput winding;
        for (int32_t y = 1000; y < 1500; y += 100)
            winding.GetWayPoints().push_back({600, y});
        for (int32_t x = 600; x < 1400; x += 100)
            winding.GetWayPoints().push_back({x, 1500});
        for (int32_t y = 1500; y >= 1000; y -= 100)
            winding.GetWayPoints().push_back({1400, y});
        move->ClearRoute();
        move->GetRoute().SetPath(winding);
        ScenForceSituation& situation = Situation();
        situation.attackers = {unit};
        situation.forceRatioA = CKepFloat::FromRaw(ratio);
        RandomDraws draws;
        // The chance, the difference test's sign, the keep-course sign and its draw, which is low.
        ASSERT_TRUE(
            draws.SetFirstStateWhoseDraws(4, [](const std::vector<int32_t>& d) { return d[3] <= 50; }));
        const int32_t verdict = TaskDoctrine::TryDetour(*plan, *move, CKepFloat(1), kRouteQuickest);
        EXPECT_EQ(verdict, ratio > 40960 ? kReassessOrdersChanged : kReassessContinue) << ratio;
        EXPECT_EQ(std::ssize(move->GetRoute().GetPoints()) < winding.GetPointCount(), ratio > 40960) << ratio;
    }
}

// A force this close to its location, against its echelon's short distance, keeps its route
// after the chance's draw.
TEST_F(TaskAdvanceTest, AForceNearItsLocationIsNeverReRouted) {
    company->SetLocation(KSPoint<int32_t>{kAdvanceTarget.GetX() - 100, kAdvanceTarget.GetY()});
    move->PlanRoute();
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(TaskDoctrine::RerouteTask(*plan, *move, CKepFloat(1), kRouteUnspecified), kReassessContinue);
    EXPECT_EQ(TaskDoctrine::TryDetour(*plan, *move, CKepFloat(1), kRouteUnspecified), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_FALSE(move->GetRebuildFormation());
}

// A support force whose route ahead is shorter than its extent and a kilometre pulls back; one
// that reports to the player, or has no route ahead, is left alone. The withdrawal replaces the
// force's move, so it comes last.
TEST_F(TaskAdvanceTest, ASupportForceOnAShortRouteWithdraws) {
    KSRouteOutput ahead;
    ahead.GetWayPoints().push_back(company->GetLocation());
    ahead.GetWayPoints().push_back(kAdvanceTarget);
    company->SetReportsToPlayer(true);
    EXPECT_EQ(TaskAdvance::HaltSupportForceShort(*move, ahead), kReassessContinue);
    company->SetReportsToPlayer(false);
    EXPECT_EQ(TaskAdvance::HaltSupportForceShort(*move, KSRouteOutput()), kReassessContinue);
    EXPECT_EQ(TaskAdvance::HaltSupportForceShort(*move, ahead), kReassessReplan);
}
// A support force of the given reach halts short of (1900, 1000): within three-quarters of its reach
// where it stands, else at the way point (118 + 150 + 999) / 118 = 10 points before the route's end
// (118 m the step, 150 m the company's extent), pulled back by its distance to the objective over
// the step when that lies within half the reach, never before the route's first point. The force
// stands 1800 m off at (100, 1000).
TEST_F(TaskAdvanceTest, ASupportForceHaltsWhereTheObjectiveLiesWithinItsReach) {
    const KSPoint<int32_t> objective{1900, 1000};
    const KSPoint<int32_t> start{100, 1000};
    // Every 50 m from the force; or a first leg to (200, 1000) and then every 50 m from (1400, 1000).
    std::vector<KSPoint<int32_t>> even;
    for (int32_t x = 100; x <= 1900; x += 50)
        even.emplace_back(x, 1000);
    std::vector<KSPoint<int32_t>> bunched{{200, 1000}};
    for (int32_t x = 1400; x <= 1900; x += 50)
        bunched.emplace_back(x, 1000);
    struct Case {
        const char* what;
        const std::vector<KSPoint<int32_t>>* route;
        int32_t reach;
        KSPoint<int32_t> halt;
    };
    const Case cases[] = {
        // 0.75 x 2402 = 1801: the objective lies within it.
        {"in reach", &even, 2402, start},
        // 1800 m is not within 0.75 x 2400; point 26, (1400, 1000), lies 500 m off, within half
        // the reach, so the force halts 500 / 118 = 4 points further back.
        {"pulled back", &even, 2400, {1200, 1000}},
        {"pulled back at exactly half the reach", &even, 1000, {1200, 1000}},
        // Half of 999 is 499: point 26 lies beyond it.
        {"at the stop", &even, 999, {1400, 1000}},
        // Point 1, (1400, 1000), lies 500 m off: 4 points back would be before the first.
        {"at the first point", &bunched, 2400, {200, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EstabFireValueRow row;
        row.bombardRange = c.reach;
        company->GetEstabForce()->SetFireValues(1, row);
        company->SetLocation(start);
        ScenMissionPlan* own =
            fixture.AddOwnPlan(company, kTaskDefend, objective, 0, 600, ScenMissionPlan::kCurrent);
        ScenTask* march = StaffFixture::AddPlanTask(own, company, kTaskMove, objective, 0, 120);
        KSRouteOutput ahead;
        for (const KSPoint<int32_t>& point : *c.route)
            ahead.GetWayPoints().push_back(point);
        EXPECT_EQ(TaskAdvance::HaltSupportForceShort(*march, ahead), kReassessReplan);
        const std::vector<ScenMissionPlan*> current = PlansOf(company, ScenMissionPlan::kCurrent);
        ASSERT_FALSE(current.empty());
        const ScenTask* defence = current.back()->GetObjectiveTask();
        EXPECT_EQ(defence->GetTaskType(), kTaskDefend);
        EXPECT_EQ(defence->GetLocation(), c.halt);
    }
}

// A support headquarters has no guns of its own: it reaches as far as the farthest of the guns it
// commands on the map, and stops short with them when they reach 5 km. Any other headquarters
// reaches nothing, whatever it commands.
TEST_F(TaskAdvanceTest, AGunsHeadquartersReachesAsFarAsItsGuns) {
    const auto withClass = [this](ScenRealForce& force, int32_t combatClass, int32_t reach) {
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        EstabForce* estab = fixture.AddTemplate(figures);
        EstabFireValueRow row;
        row.bombardRange = reach;
        estab->SetFireValues(1, row);
        force.SetEstabForce(estab);
    };
    struct Case {
        const char* what;
        int32_t hqClass;
        int32_t hqReach;
        int32_t gunReach;
        int32_t reach;
        bool large;
    };
    const Case cases[] = {
        {"guns of 6 km", kCombatSupport, 0, 6000, 6000, true},
        {"guns of 3 km", kCombatSupport, 0, 3000, 3000, false},
        {"its own reach counts first", kCombatSupport, 4000, 6000, 4000, false},
        {"a line headquarters", kCombatHQ, 0, 6000, 0, false},
    };
    ScenRealForce& hq = *fixture.GetAxis().hq;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withClass(hq, c.hqClass, c.hqReach);
        for (const CKepIDPtr<ScenRealForce>& guns : hq.GetSubUnits())
            withClass(*guns.Get(), kCombatSupport, c.gunReach / 2);
        withClass(*fixture.GetAxis().companies[1], kCombatSupport, c.gunReach);
        EXPECT_EQ(TaskAdvance::GetSupportReach(hq), c.reach);
        EXPECT_EQ(TaskAdvance::IsLargeSupportForce(hq), c.large);
    }
}

// The company's way east runs across a wood two cells deep (x 700..1099, y 900..1099). Without
// cover the search skirts it south along y 1150; counting cover it goes through the wood along
// y 1050.
class TaskAdvanceWoodsTest : public TaskAdvanceTest {
protected:
    TaskAdvanceWoodsTest()
        : TaskAdvanceTest(
              [](MapSketch& sketch) { sketch.AddRectangle(MapLayerID::kWoods, 700, 900, 1099, 1099); }) {
        company->SetLocation({400, 1000});
    }

    CKepVector<KSPoint<int32_t>> RouteOfType(int32_t routeType) {
        KSRouteOutput route;
        EXPECT_TRUE(move->RouteQueryA(route, routeType, 0));
        return route.GetWayPoints();
    }
};

// An unspecified route type is an Avoidance route when the second draw is at most the situation
// rating, else a Safest one: a rating of 1.0 or more takes Avoidance even at the highest draw. The
// found route leads from the force through every point to the location, so it takes the place of
// the route the force had: nothing of that is left behind it.
TEST_F(TaskAdvanceWoodsTest, AFirmForceReRoutesAroundTheWoodAShakenOneThroughIt) {
    const CKepVector<KSPoint<int32_t>> avoidance = RouteOfType(kRouteAvoidance);
    const CKepVector<KSPoint<int32_t>> safest = RouteOfType(kRouteSafest);
    ASSERT_EQ(avoidance.size(), 11U);
    ASSERT_EQ(safest.size(), 11U);
    EXPECT_EQ(avoidance[5], (KSPoint<int32_t>{950, 1150}));
    EXPECT_EQ(safest[5], (KSPoint<int32_t>{950, 1050}));
    struct Case {
        int32_t rating;
        bool avoids;
    };
    move->PlanRoute();
    ASSERT_TRUE(move->HasRoute());
    for (const Case& c : {Case{4096, true}, Case{8192, true}, Case{4095, true}, Case{4094, false}}) {
        move->SetRebuildFormation(false);
        Situation().forceRating = CKepFloat::FromRaw(c.rating);
        RandomDraws draws;
        // The chance's draw, then the route type's at its highest.
        ASSERT_TRUE(
            draws.SetFirstStateWhoseDraws(2, [](const std::vector<int32_t>& d) { return d[1] == 4095; }));
        EXPECT_EQ(TaskDoctrine::RerouteTask(*plan, *move, CKepFloat(1), kRouteUnspecified),
                  kReassessOrdersChanged)
            << c.rating;
        EXPECT_EQ(draws.GetCount(), 2) << c.rating;
        EXPECT_EQ(move->GetRoute().GetPoints(), c.avoids ? avoidance : safest) << c.rating;
        EXPECT_TRUE(move->GetRebuildFormation()) << c.rating;
    }
}
} // namespace
