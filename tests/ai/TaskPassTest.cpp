#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/ScopedTaskDoctrine.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Counts the actions it is asked for and only defends.
class CountingDoctrine : public TaskDoctrine {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    void PerformAction(ScenTask& task) const override {
        ++actions;
        ScheduleDefendEvent(task);
    }

    mutable int32_t actions = 0;
};

class TaskPassTest : public ::testing::Test {
protected:
    TaskPassTest() { KSRandom::Seed(3); }

    // A Current plan of the company's own for the type from the start to the end at a point east of
    // it, with its mission task also its one plan task, made the company's current task.
    ScenTask* StartMission(StaffFixture& in, int32_t type, int32_t start, int32_t end) {
        plan = in.AddOwnPlan(company, type, {900, 500}, start, end, ScenMissionPlan::kCurrent);
        ScenTask* mission = plan->GetMissionTask();
        plan->AddTask(mission);
        company->SetCurrentTask(mission);
        return mission;
    }

    template <class Event>
    int32_t CountQueued() {
        int32_t count = 0;
        for (const ScenQueuedEvent& queued : fixture.GetRoot().GetEventQueue())
            if (const auto* event = dynamic_cast<Event*>(queued.Get()); event && event->GetForce() == company)
                ++count;
        return count;
    }

    StaffFixture fixture;
    ScopedTaskDoctrine<CountingDoctrine> scope;
    CountingDoctrine& doctrine = scope.Get();
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
};

// At the scenario's last minute a task event only defends: nothing ends, nothing is re-planned.
TEST_F(TaskPassTest, AtTheLastMinuteTheForceOnlyDefends) {
    ScenTask* task = StartMission(fixture, kTaskDefend, 0, 600);
    task->SetEndMinutes(KSDateTime::FromMinutes(ScenarioFixture::kEndMinute));
    fixture.GetRoot().SetCurrentTime(KSDateTime::FromMinutes(ScenarioFixture::kEndMinute));
    company->GetPlanScheduling().Update(*task);
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(company->GetCurrentTask(), task);
    EXPECT_EQ(doctrine.actions, 0);
    EXPECT_EQ(CountQueued<ScenDefendEvent>(), 1);
}

// A task whose plan or force does not resolve is only held: one defend event for the company (none
// for it when the task names no force), no action, nothing ended.
TEST_F(TaskPassTest, ATaskWithoutPlanOrForceIsOnlyHeld) {
    for (const bool withoutForce : {false, true}) {
        ScenTask* task =
            company->GetPlanScheduling().CreateTask(company, kTaskMove, nullptr, ScenTask::kClassOther);
        task->SetEndMinutes(StaffFixture::AtMinute(5));
        company->SetCurrentTask(task);
        if (withoutForce)
            task->SetAssignedForce(nullptr);
        fixture.SetNow(10);
        const int32_t before = CountQueued<ScenDefendEvent>();
        company->GetPlanScheduling().Update(*task);
        EXPECT_EQ(doctrine.actions, 0);
        EXPECT_NE(task->GetStatus(), kTaskCompleted);
        EXPECT_EQ(CountQueued<ScenDefendEvent>() - before, withoutForce ? 0 : 1) << withoutForce;
    }
}

// A force whose objective task has passed its end is re-planned in the same call and does not act
// under the old task; a plan that served its own objective is let go rather than kept.
TEST_F(TaskPassTest, AnObjectivePastItsEndIsRePlannedWithoutAction) {
    const CPtr<ScenTask> task = StartMission(fixture, kTaskDefend, 0, 60);
    const CPtr<ScenMissionPlan> ended = plan; // kept alive past its deletion to look it up
    fixture.SetNow(60);
    company->GetPlanScheduling().Update(*task);
    const auto& plans = company->GetOpPlan()->GetMissionPlans();
    EXPECT_TRUE(
        std::none_of(plans.begin(), plans.end(), [&](const auto& held) { return held.Get() == plan; }));
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
    ASSERT_NE(company->GetCurrentTask(), nullptr);
    EXPECT_NE(company->GetCurrentTask(), task);
    EXPECT_EQ(company->GetCurrentTask()->GetTaskType(), kTaskHold);
    EXPECT_EQ(doctrine.actions, 1) << "only under the new standing task";
}

// A retreating force on its fallback point turns to the threat, takes the all-round defence and
// recovers; the same pass then only defends. With no enemy known the threat lies at a bearing drawn
// at random: the first draw of the pass, a quarter (1024), turns it a quarter round (6434).
TEST_F(TaskPassTest, ARetreatingForceOnItsFallbackPointRecovers) {
    ScenTask* task = StartMission(fixture, kTaskDefend, 0, 600);
    company->SetFallbackPoint(company->GetLocation());
    company->SetRoutStatus(kRoutRetreating);
    fixture.SetNow(10);
    RandomDraws draws;
    RandomDraws::SetNextDraw(1024);
    company->GetPlanScheduling().Update(*task);
    EXPECT_EQ(company->GetRoutStatus(), kRoutRetreatRecovery);
    EXPECT_EQ(company->GetFormation(), kFormationAllRoundDefense);
    EXPECT_EQ(company->GetFacing().GetRaw(), 6434);
    EXPECT_EQ(CountQueued<ScenRoutRecoveryEvent>(), 1);
    EXPECT_EQ(CountQueued<ScenDefendEvent>(), 1);
    EXPECT_EQ(doctrine.actions, 0);
}

// A routing force with the enemy around it is handed to the rout-and-withdraw step and acts no
// further; a static one never withdraws and acts.
TEST_F(TaskPassTest, ARoutingForceAmongTheEnemyWithdrawsUnlessItIsStatic) {
    for (const bool fixed : {false, true}) {
        StaffFixture each;
        company = each.GetAxis().companies[0];
        if (fixed) {
            EstabForce::Figures figures;
            figures.combatClass = kCombatStatic;
            company->SetEstabForce(each.AddTemplate(figures));
        }
        ScenTask* task = StartMission(each, kTaskDefend, 0, 600);
        company->SetRoutStatus(kRoutRouting);
        each.SetNow(10);
        each.Axis().ResizeIntelGrids();
        each.Axis().GetPlannerIntel().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(company->GetLocation()), 50);
        const int32_t before = doctrine.actions;
        company->GetPlanScheduling().Update(*task);
        EXPECT_EQ(doctrine.actions - before, fixed ? 1 : 0) << fixed;
        EXPECT_EQ(company->GetRoutStatus(), kRoutRouting);
    }
}

// A force fired on within the last minute looks at its task again within 15 minutes under the
// worst commander and 5 under the best; a later look is not put off.
TEST_F(TaskPassTest, FireBringsTheReassessmentForwardByTheCommandersRating) {
    struct Case {
        int32_t rating;
        int32_t due;
        int32_t expected;
    };
    const Case cases[] = {{0, 200, 25}, {4096, 200, 15}, {4096, 12, 12}};
    for (const Case& c : cases) {
        StaffFixture each;
        ScenRealForce* force = each.GetAxis().companies[1];
        auto* commander = each.Add<ScenCommander>();
        commander->SetRating4(CKepFloat::FromRaw(c.rating));
        force->SetCommander(commander);
        company = force;
        ScenTask* task = StartMission(each, kTaskDefend, 0, 600);
        auto* reassessment = each.Add<ScenReassessTaskEvent>();
        reassessment->SetTime(StaffFixture::AtMinute(c.due));
        reassessment->SetForce(force);
        each.SetNow(10);
        force->SetLastStrikeTime();
        force->GetPlanScheduling().Update(*task);
        EXPECT_EQ(reassessment->GetTime(), StaffFixture::AtMinute(c.expected)) << c.rating;
    }
}

// An assault at its last minute, the enemy still around its objective, is lengthened by 20
// minutes; after 180 minutes it is not.
TEST_F(TaskPassTest, AnAssaultStillOpposedIsLengthenedUntilItsLimit) {
    for (const int32_t started : {0, -200}) {
        StaffFixture each;
        company = each.GetAxis().companies[0];
        StartMission(each, kTaskAttack, started, 600);
        ScenTask* boss = each.AddSideTask(each.Axis(), kTaskAttack, company, {900, 500});
        plan->SetBossTask(boss);
        ScenTask* assault = company->GetPlanScheduling().CreateTask(company, kTaskAssault, plan,
                                                                    ScenTask::kClassOwnsFormation);
        assault->SetLocation({900, 500});
        assault->SetStartMinutes(StaffFixture::AtMinute(started));
        assault->SetEndMinutes(StaffFixture::AtMinute(100));
        assault->SetStatus(kTaskCurrent);
        company->SetCurrentTask(assault);
        each.SetNow(99);
        company->GetPlanScheduling().Update(*assault);
        EXPECT_EQ(assault->GetEndTime(), StaffFixture::AtMinute(started == 0 ? 120 : 100)) << started;
    }
}

// The minute's move that ends on the objective turns the force to the task's facing; a move that
// stops short of it, or a minute spent defending on it, does not.
TEST_F(TaskPassTest, AMoveEndingOnTheObjectiveTurnsTheForce) {
    struct Case {
        const char* name;
        bool moving;
        int32_t offset;
        bool turns;
    };
    const Case cases[] = {
        {"moved onto it", true, 0, true},
        {"moved a metre short", true, 1, false},
        {"defended on it", false, 0, false},
    };
    for (const Case& c : cases) {
        StaffFixture each;
        company = each.GetAxis().companies[0];
        ScenTask* task = StartMission(each, kTaskDefend, 0, 600);
        company->SetLocation({task->GetLocation().GetX() - c.offset, task->GetLocation().GetY()});
        task->SetAutoFacing(false);
        task->SetFacing(company->GetFacing() + CKepFloat(1));
        each.SetNow(10);
        ScenTaskEvent* event =
            c.moving ? static_cast<ScenTaskEvent*>(new ScenMoveEvent) : new ScenDefendEvent;
        task->GetDatabase()->Add(event);
        event->AttachToForce(*task);
        ASSERT_EQ(company->GetCurrentEvent(), event) << c.name;
        company->GetPlanScheduling().Update(*task);
        const auto* turn = dynamic_cast<ScenChangeFacingEvent*>(company->FindChangeFacingEvent().Get());
        EXPECT_EQ(turn != nullptr, c.turns) << c.name;
        if (turn) {
            EXPECT_EQ(turn->GetFacing(), task->GetFacing()) << c.name;
        }
    }
}

// A fire-support headquarters standing on the end of its move has done it only once its battery,
// which moves under no later task, stands within its reach of the place too (2000 m for the
// fixture's headquarters); a headquarters that cannot give on-call support is done on its own
// arrival. The place is a corner of the map, so that the battery can stand that far from it.
TEST_F(TaskPassTest, AFireSupportMoveIsDoneOnlyWithItsBattery) {
    struct Case {
        const char* name;
        bool fireSupport;
        KSPoint<int32_t> battery;
        bool done;
    };
    const Case cases[] = {
        {"battery 2000 m away", true, {1200, 1600}, true},
        {"battery 2001 m away", true, {1201, 1601}, false},
        {"no on-call support", false, {1201, 1601}, true},
    };
    for (const Case& c : cases) {
        StaffFixture each;
        ScenRealForce* hq = each.GetAxis().hq;
        EstabForce* estab = each.AddTemplate({});
        if (c.fireSupport)
            estab->SetCapability(kTaskOnCallSupport, EstabCapability{});
        hq->SetEstabForce(estab);
        for (ScenRealForce* force :
             {hq, each.GetAxis().companies[0], each.GetAxis().companies[1], each.GetAxis().companies[2]})
            force->SetLocation({0, 0});
        each.GetAxis().battery->SetLocation(c.battery);
        ASSERT_EQ(GetEchelonDistance(*hq, nullptr), 2000);
        ScenMissionPlan* move = each.AddOwnPlan(hq, kTaskMove, {0, 0}, 0, 600, ScenMissionPlan::kCurrent);
        // Held, as the finished plan deletes it.
        const CPtr<ScenTask> task = move->GetMissionTask();
        task->SetForceGroup(each.AddWholeGroup(hq));
        move->AddTask(task);
        hq->SetCurrentTask(task);
        each.SetNow(10);
        hq->GetPlanScheduling().Update(*task);
        EXPECT_EQ(task->GetStatus() == kTaskCompleted, c.done) << c.name;
    }
}

// 180 minutes, unless the assault's route takes longer to cross: the crossing time at the group's
// Normal rate in line, times (1.5 + draw) x (1 - 0.2 x fatigue) x (1 - 0.5 x situation rating).
TEST_F(TaskPassTest, ALongAssaultRouteStretchesTheTimeLimit) {
    StaffFixture open(StaffFixture::Ground::Open);
    company = open.GetAxis().companies[0];
    StartMission(open, kTaskAttack, 0, 600);
    ScenTask* assault =
        company->GetPlanScheduling().CreateTask(company, kTaskAssault, plan, ScenTask::kClassOwnsFormation);
    RandomDraws draws;
    EXPECT_EQ(ScenPlanScheduling::GetAssaultTimeLimit(*assault), KSDuration(180));
    EXPECT_EQ(draws.GetCount(), 0);
    KSRouteOutput path;
    const KSPoint<int32_t> from = company->GetLocation();
    ASSERT_TRUE(
        ScenRoute::BuildStraightPath(company, path, from, {from.GetX() + 1500, from.GetY()}, nullptr));
    assault->SetRoutePath(path);
    struct Case {
        int32_t draw;
        int32_t rating;
        int32_t percent;
    };
    for (const Case& each : {Case{2048, 2048, 150}, Case{0, 4096, 75}}) {
        assault->GetSituation(false).forceRating = CKepFloat::FromRaw(each.rating);
        ForceGroupValues* values = assault->GetForceGroupValues(false);
        values->slowestMoveRate[kMoveRateNormal] = CKepFloat::FromRaw(1024);
        values->ratings[ForceGroupValues::kFatigue] = CKepFloat();
        const int32_t crossing =
            assault
                ->GetRouteTravelTime(values->slowestMoveRate[kMoveRateNormal] *
                                     GetEchelonScaledValue(values->personnel, kFormationLine))
                .GetMinutes();
        ASSERT_GT(crossing, 240);
        draws.ResetCount();
        RandomDraws::SetNextDraw(each.draw);
        EXPECT_EQ(ScenPlanScheduling::GetAssaultTimeLimit(*assault),
                  KSDuration(crossing * each.percent / 100))
            << each.draw;
        EXPECT_EQ(draws.GetCount(), 1);
    }
}
} // namespace
