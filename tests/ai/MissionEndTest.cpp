#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReassessMissionEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/ScopedTaskDoctrine.h"
#include "tests/fixtures/ScopedTimingAnswer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {
// The ratio a group is given against nobody.
constexpr CKepFloat kNoEnemyWithinReach = CKepFloat(20);

// Every task's objective counts as reached; its forces defend where they stand.
class ReachingDoctrine : public TaskDoctrine {
public:
    bool IsObjectiveReached(const ScenTask&) const override { return true; }
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};

// On open ground, where a mission's moves find their routes and forces their speeds.
class MissionEndTest : public StaffTest {
protected:
    MissionEndTest() : StaffTest(StaffFixture::Ground::Open) {}

    // The Rest goes: by the side's setting (the higher sort value, or the lower when the setting
    // is non-zero) or, when the Hold's order scores, against it.
    void KeepsHoldOverRest(bool scoring, uint8_t planChoice = 0) {
        const KSPoint<int32_t> enemyGround = MarkEnemyGround();
        ScenRealForce* force = axis.hq;
        fixture.Axis().SetStaffPlanChoice(planChoice);
        const CPtr<ScenMissionPlan> hold = AddOwnPlan(force, kTaskHold, 0, 600, ScenMissionPlan::kCurrent);
        const CPtr<ScenMissionPlan> rest = AddOwnPlan(force, kTaskRest, 0, 600, ScenMissionPlan::kCurrent);
        rest->GetObjectiveTask()->SetLocation(enemyGround);
        const bool holdHigher = scoring != (planChoice != 0);
        hold->GetObjectiveTask()->SetPriority(CKepFloat(holdHigher ? 2 : 1));
        rest->GetObjectiveTask()->SetPriority(CKepFloat(holdHigher ? 1 : 2));
        if (scoring) {
            fixture.Axis().SetTopForce(force);
            ScenTask* order = fixture.AddTask(kTaskHold, force);
            hold->SetBossTask(order);
            auto* condition = fixture.Add<ScenVictoryCondition>();
            condition->SetTask(order);
            condition->SetBonus(10);
            fixture.Axis().AddVictoryCondition(condition);
        }
        fixture.AddWholeGroup(force)->CopyTo(*OpPlanOf(force).GetForceGroup());
        StaffOf(force).StartMissions(true);
        EXPECT_FALSE(OpPlanOf(force).HasMissionPlan(rest));
        EXPECT_EQ(CurrentPlanOf(force), hold);
        EXPECT_NE(hold->GetMissionTask(), nullptr);
        EXPECT_EQ(force->GetReactionStatus(), kReactionNone);
    }

    // The force reports to a player of its own, whose reports the log keeps.
    ReportLog& ReportToPlayer(ScenRealForce* force) {
        force->SetReportsToPlayer(true);
        m_logs.push_back(std::make_unique<ReportLog>(*fixture.GiveHumanPlayer(*force, "Commander")));
        return *m_logs.back();
    }

    template <class Event>
    std::vector<Event*> Queued() {
        return fixture.Queued<Event>();
    }

    // The company's plan for its part of the headquarters' Defend order, from now on alone in its
    // op plan and with its objective ending so many minutes from now.
    ScenMissionPlan* OrderedPlan(ScenRealForce* company, int32_t endsIn) {
        ScenMissionPlan* plan = CurrentPlanOf(company);
        if (plan)
            plan->GetObjectiveTask()->SetEndMinutes(Now() + KSDuration(endsIn));
        return plan;
    }

    KSDateTime Now() { return fixture.GetRoot().GetCurrentTime(); }

    std::string Name(const ScenRealForce* force) { return "'" + force->GetFullName() + "'"; }

    std::vector<std::unique_ptr<ReportLog>> m_logs;
};

TEST_F(MissionEndTest, EndingAPlanForTheForcesOwnObjectiveDeletesItUnreported) {
    ScenRealForce* company = axis.companies[0];
    ReportLog& log = ReportToPlayer(company);
    ScenMissionPlan* plan = AddOwnPlan(company, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
    EXPECT_EQ(StaffOf(company).EndMission(*plan, kAbandonNoValidRoute), nullptr);
    EXPECT_FALSE(OpPlanOf(company).HasMissionPlan(plan));
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(MissionEndTest, ACompletedMissionReportsWhetherItsObjectiveWasReached) {
    CascadeDefendOrder();
    for (bool reached : {false, true}) {
        ScenRealForce* company = axis.companies[reached ? 1 : 0];
        ReportLog& log = ReportToPlayer(company);
        ScenMissionPlan* plan = CurrentPlanOf(company);
        ASSERT_NE(plan, nullptr);
        const CPtr<ScenTask> mission = plan->GetMissionTask();
        ASSERT_NE(mission, nullptr);
        std::optional<ScopedTaskDoctrine<ReachingDoctrine>> reaching;
        if (reached)
            reaching.emplace();
        EXPECT_EQ(StaffOf(company).EndMission(*plan, 0), plan);
        reaching.reset();
        EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCompleted);
        EXPECT_EQ(plan->GetMissionTask(), nullptr);
        EXPECT_FALSE(plan->ContainsTask(mission));
        EXPECT_EQ(mission->GetDatabase(), nullptr);
        ASSERT_EQ(log.reports.size(), 1U);
        EXPECT_EQ(log.reports[0].text, "Sir, " + Name(company) +
                                           (reached ? " has successfully completed its Defend mission."
                                                    : " has failed to complete its Defend mission."));
    }
}

TEST_F(MissionEndTest, ADroppedFuturePlanEndsAtOnceWithoutARestart) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    plan->SetStatus(ScenMissionPlan::kFuture);
    StaffOf(company).DropMission(*plan, kAbandonLackOfTime, 1);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_TRUE(PlansOf(company, ScenMissionPlan::kCurrent).empty());
}

// Beside a second current plan, an order is let go of by a draw above its sort value over 5.0.
TEST_F(MissionEndTest, AnOrderBesideAnotherPlanIsKeptByChance) {
    CascadeDefendOrder();
    struct Case {
        ScenRealForce* company;
        double sortValue;
        int32_t draw;
        bool kept;
    };
    const Case cases[] = {
        {axis.companies[0], 1.0, 819, true},
        {axis.companies[1], 1.0, 820, false},
        {axis.companies[2], 5.0, 4095, true},
        {axis.battery, 0.0, 1, false},
    };
    RandomDraws draws;
    for (const Case& c : cases) {
        ScenMissionPlan* plan = CurrentPlanOf(c.company);
        ASSERT_NE(plan, nullptr);
        plan->GetObjectiveTask()->SetPriority(CKepFloat::FromDouble(c.sortValue));
        AddOwnPlan(c.company, kTaskHold, 0, 2000, ScenMissionPlan::kCurrent);
        RandomDraws::SetNextDraw(c.draw);
        StaffOf(c.company).DropMission(*plan, kAbandonLackOfTime, 1);
        EXPECT_EQ(plan->GetStatus(), c.kept ? ScenMissionPlan::kCurrent : ScenMissionPlan::kAbandoned)
            << c.sortValue << " " << c.draw;
    }
}

TEST_F(MissionEndTest, ASingleCurrentPlanIsKeptAndStartedAgain) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    StaffOf(company).DropMission(*plan, kAbandonLackOfTime, 1);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_NE(plan->GetMissionTask(), nullptr);
}

// A company looks again after six intervals of 20 minutes under an average commander; the phase
// of its objective, the headquarters' Defend order, is untimed by its doctrine and so taken as an
// hour counted from its first minute, which must then end by the objective's end, or the mission
// is dropped at once.
TEST_F(MissionEndTest, AMoraleFailureIsWatchedOnlyWhenTimeRemains) {
    CascadeDefendOrder();
    for (int32_t endsIn : {179, 178}) {
        ScenRealForce* company = axis.companies[endsIn == 179 ? 0 : 1];
        ScenMissionPlan* plan = OrderedPlan(company, endsIn);
        ASSERT_NE(plan, nullptr);
        const size_t watches = Queued<ScenReassessMissionEvent>().size();
        StaffOf(company).AbandonMission(*plan, kAbandonMoraleFailure, 0);
        const std::vector<ScenReassessMissionEvent*> events = Queued<ScenReassessMissionEvent>();
        if (endsIn == 179) {
            EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
            ASSERT_EQ(events.size(), watches + 1);
            const ScenReassessMissionEvent& watch = *events.back();
            EXPECT_EQ(watch.GetTime(), Now() + KSDuration(120));
            EXPECT_EQ(watch.GetMissionPlan(), plan);
            EXPECT_EQ(watch.GetForce(), company);
            EXPECT_EQ(watch.GetReason(), kAbandonMoraleFailure);
            EXPECT_EQ(watch.GetForceRatio(), kNoEnemyWithinReach);
        } else {
            EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
            EXPECT_EQ(events.size(), watches);
        }
    }
}

// The watch weighs the company against the enemy its side believes to be within the group's reach
// (its extent and a company's 1000 m); an enemy 4 km off is not counted.
TEST_F(MissionEndTest, TheWatchRecordsTheRatioAgainstTheEnemyWithinReach) {
    CascadeDefendOrder();
    struct Case {
        ScenRealForce* company;
        int32_t enemyMetresAway;
        bool counted;
    };
    const Case cases[] = {{axis.companies[0], 0, true}, {axis.companies[1], 4000, false}};
    for (const Case& c : cases) {
        const GridLoc home(c.company->GetLocation());
        const GridLoc enemy(home.GetX() + c.enemyMetresAway / GetGridCellSize(), home.GetY());
        ScenSideIntel& intel = *c.company->GetSideIntel();
        intel.SetSize(enemy.GetX() + 3, home.GetY() + 3);
        intel.AddAt(ScenSideIntel::kEnemyTotal, enemy, 80);
        ScenMissionPlan* plan = OrderedPlan(c.company, 400);
        ASSERT_NE(plan, nullptr);
        StaffOf(c.company).AbandonMission(*plan, kAbandonMoraleFailure, 0);
        ASSERT_FALSE(Queued<ScenReassessMissionEvent>().empty());
        const CKepFloat ratio = Queued<ScenReassessMissionEvent>().back()->GetForceRatio();
        if (c.counted) {
            EXPECT_GT(ratio, CKepFloat());
            EXPECT_LT(ratio, kNoEnemyWithinReach);
        } else {
            EXPECT_EQ(ratio, kNoEnemyWithinReach);
        }
        intel.Clear();
    }
}

// The force ratio has not improved, so whatever the draw the watch goes on with the first look's
// values, until too little time is left: then both notices of the abandonment go out, the second
// about the headquarters' order.
TEST_F(MissionEndTest, AWatchGoesOnOrEndsWithBothNotifications) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = OrderedPlan(company, 400);
    ASSERT_NE(plan, nullptr);
    ReportLog& log = ReportToPlayer(company);
    ReportLog& hqLog = ReportToPlayer(axis.hq);
    ScenPlanScheduling& staff = StaffOf(company);
    staff.AbandonMission(*plan, kAbandonMoraleFailure, 1);
    ASSERT_FALSE(Queued<ScenReassessMissionEvent>().empty());
    const CPtr<ScenReassessMissionEvent> first = Queued<ScenReassessMissionEvent>().back();

    staff.OnReassessMission(*first);
    const CPtr<ScenReassessMissionEvent> second = Queued<ScenReassessMissionEvent>().back();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetTime(), Now() + KSDuration(120));
    EXPECT_EQ(second->GetMorale(), first->GetMorale());
    EXPECT_EQ(second->GetMissionPlan(), plan);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);

    plan->GetObjectiveTask()->SetEndMinutes(Now() + KSDuration(149));
    staff.OnReassessMission(*second);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    ASSERT_EQ(log.reports.size(), 1U);
    EXPECT_EQ(log.reports[0].text,
              "Sir, " + Name(company) + " has abandoned its Defend mission- morale failure!");
    ASSERT_EQ(hqLog.reports.size(), 1U);
    EXPECT_EQ(hqLog.reports[0].text,
              "Sir, " + Name(axis.hq) + " has abandoned its Defend task - morale failure!");
}

// The superior hears of it ten minutes later under average commanders; the side's top force tells
// nobody.
TEST_F(MissionEndTest, TheSuperiorLearnsOfAnAbandonmentUnlessTheForceIsOnTop) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonNoValidRoute);
    std::vector<ScenAbandonMissionEvent*> events = Queued<ScenAbandonMissionEvent>();
    ASSERT_EQ(events.size(), 1U);
    const ScenAbandonMissionEvent& event = *events.front();
    EXPECT_EQ(event.GetForce(), axis.hq);
    EXPECT_EQ(event.GetReportingForce(), company);
    EXPECT_EQ(event.GetTask(), plan->GetBossTask());
    EXPECT_EQ(event.GetMissionPlan(), plan->GetBossTask()->GetMissionPlan());
    EXPECT_EQ(event.GetReason(), kAbandonNoValidRoute);
    EXPECT_EQ(event.GetTime(), Now() + KSDuration(10));

    fixture.Axis().SetTopForce(company);
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonNoValidRoute);
    EXPECT_EQ(Queued<ScenAbandonMissionEvent>().size(), 1U);
}

// Taking a given-up plan up again takes back the company's reports of it that have not yet reached
// the headquarters; one the headquarters is already acting on stays.
TEST_F(MissionEndTest, ARevivedPlanTakesBackItsWaitingReports) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonNoValidRoute);
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonLackOfTime);
    std::vector<ScenAbandonMissionEvent*> reports = Queued<ScenAbandonMissionEvent>();
    ASSERT_EQ(reports.size(), 2U);
    ScenAbandonMissionEvent* running = reports.back();
    running->SetExecuting(1);
    plan->SetStatus(ScenMissionPlan::kAbandoned);
    StaffOf(company).UpdateMissionStatuses(false);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(Queued<ScenAbandonMissionEvent>(), std::vector<ScenAbandonMissionEvent*>{running});
}

// A plan made from an order the superior has changed since fails the old order, not the new one:
// the superior hears nothing, and the changed order reaches the company through its intake.
TEST_F(MissionEndTest, AnOrderChangedSinceThePlanWasMadeIsNotReportedAsAbandoned) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    plan->GetBossTask()->MarkOrderChanged();
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonLackOfTime);
    EXPECT_TRUE(Queued<ScenAbandonMissionEvent>().empty());

    plan->SetSchedulingState(plan->GetBossTask()->GetChangeRevision());
    StaffOf(company).NotifyMissionAbandoned(*plan, kAbandonLackOfTime);
    EXPECT_EQ(Queued<ScenAbandonMissionEvent>().size(), 1U);
}

// A Hold can always be held (it asks for no force ratio); a Rest on ground only the enemy holds
// asks for 999.0 and never can. The headquarters' companies are shared out between the two; of
// the two, side setting 0 gives up the one with the higher sort value, and the Hold left alone is
// judged again and started; when the Hold's order scores for the side of an AI-directed head
// force, the Rest goes although the Hold's sort value is the higher.
TEST_F(MissionEndTest, OfTwoPlansThatCannotBothRunTheHigherIsGivenUp) {
    KeepsHoldOverRest(false);
}

TEST_F(MissionEndTest, OfTwoPlansThatCannotBothRunTheOneWithoutAScoringOrderIsGivenUp) {
    KeepsHoldOverRest(true);
}

// With the side's plan-dropping setting non-zero the lower sort value goes, and a scoring order
// still keeps its plan although its sort value is the lower.
TEST_F(MissionEndTest, WithTheSidesSettingTheLowerIsGivenUp) {
    KeepsHoldOverRest(false, 1);
}

TEST_F(MissionEndTest, WithTheSidesSettingTheOneWithoutAScoringOrderIsStillGivenUp) {
    KeepsHoldOverRest(true, 1);
}

// A lone plan that cannot run (a Rest on enemy ground) ends; with an abandoned order still running
// the force defends for that order's remaining 30 minutes rather than three times its 20-minute
// echelon estimate.
TEST_F(MissionEndTest, ALonePlanThatCannotRunMakesTheForceFallBack) {
    CascadeDefendOrder();
    const KSPoint<int32_t> enemyGround = MarkEnemyGround();
    for (bool withOrder : {false, true}) {
        ScenRealForce* company = axis.companies[withOrder ? 1 : 0];
        ScenMissionPlan* order = OrderedPlan(company, 30);
        ASSERT_NE(order, nullptr);
        if (withOrder)
            order->SetStatus(ScenMissionPlan::kAbandoned);
        else
            OpPlanOf(company).RemoveMissionPlan(order);
        const CPtr<ScenMissionPlan> own = AddOwnPlan(company, kTaskRest, 0, 600, ScenMissionPlan::kCurrent);
        own->GetObjectiveTask()->SetLocation(enemyGround);
        StaffOf(company).StartMissions(true);
        EXPECT_FALSE(OpPlanOf(company).HasMissionPlan(own));
        EXPECT_EQ(company->GetReactionStatus(), kReactionBunkeringDown);
        ScenMissionPlan* defence = CurrentPlanOf(company);
        ASSERT_NE(defence, nullptr);
        const ScenTask* task = defence->GetMissionTask();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetTaskType(), kTaskDefend);
        EXPECT_EQ(task->GetLocation(), company->GetLocation());
        EXPECT_EQ(task->GetEndTime(), Now() + KSDuration(withOrder ? 30 : 60));
    }
}

TEST_F(MissionEndTest, AMissionWithoutAValidRouteEndsInAFallBackAndAReport) {
    CascadeDefendOrder();
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = CurrentPlanOf(company);
    ASSERT_NE(plan, nullptr);
    company->SetSuperior(axis.hq);
    axis.hq->SetReportsToPlayer(true);
    ReportLog& log = ReportToPlayer(company);
    {
        const ScopedTimingAnswer noRoute(kAbandonNoValidRoute);
        StaffOf(company).StartMissions(true);
    }
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_EQ(company->GetReactionStatus(), kReactionBunkeringDown);
    ASSERT_FALSE(log.reports.empty());
    EXPECT_EQ(log.reports.front().text,
              "Sir, " + Name(company) + " has abandoned its Defend mission- no valid route!");
    EXPECT_EQ(log.reports.back().text,
              "Sir, " + Name(company) + " has abandoned its Defend task - no valid route!");
}

// A first stock ratio of 0.5 under the side's default 9.0 and a stock factor of 1.0, for sort value
// 5.0 and supply level 1.0: 9.0 x 0.5 x 1.5.
TEST_F(MissionEndTest, TheStockWeightedValueScalesTheSidesWeighting) {
    ScenRealForce* company = axis.companies[0];
    ForceGroupValues values;
    for (const auto& [ratio, expected] : {std::pair{0.5, 27648}, std::pair{1.0, 27648}, std::pair{0.0, 0}}) {
        values.basicsRatio = CKepFloat::FromDouble(ratio);
        EXPECT_EQ(StaffOf(company).ComputeStockWeightedValue(CKepFloat(5), CKepFloat(1), values).GetRaw(),
                  expected)
            << ratio;
    }
}
} // namespace
