/*
 * Checks what doctrine calls do to a force and its event queue: routs and the rallies that follow,
 * reports to a human player, reassessments brought forward, resuming after a halt, and starting a
 * move. The suite gives one company under a headquarters a hold task, makes the call, then reads
 * back the company's state and the queued events. No test runs the queue, so an event's presence,
 * task and time are the result being judged. The move that succeeds needs a road and a laid path,
 * so it uses a fixture of its own.
 */
#include "ai/tasks/TaskAdvance.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskHold.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenReport.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/RouteFixture.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class TaskDoctrineActions : public testing::Test {
protected:
    // The body runs after the members below have been initialised, so the company and its task
    // already exist here. The task is placed where the company stands, which gives the company
    // nowhere to go until a test says otherwise.
    TaskDoctrineActions() {
        company->SetText2("2nd Company");
        task->SetLocation(company->GetLocation());
        company->SetCurrentTask(task);
    }

    // The queued events of the class, in queue order.
    template <class Event>
    std::vector<Event*> Queued() {
        return fixture.Queued<Event>();
    }

    // The force's reassessment, due at the minute.
    ScenReassessTaskEvent* QueueReassessment(ScenRealForce* force, int32_t minute) {
        // The force and time are filled in before the event joins the queue. Once it is queued, a
        // test moves it with Reschedule, as the reassessment test does between its two echelons.
        auto* event = fixture.Add<ScenReassessTaskEvent>();
        event->SetForce(force);
        event->SetTime(StaffFixture::AtMinute(minute));
        fixture.GetRoot().ScheduleEvent(event);
        return event;
    }

    // Held as the base type, since the tests exercise behaviour reached through TaskDoctrine; the
    // hold doctrine matches the task's type. The order of the members below matters: the fixture
    // must be built before the pointers drawn from it, and the company before the task that takes
    // it.
    const TaskDoctrine& doctrine = TaskHold::Instance();
    StaffFixture fixture;
    ScenRealForce* hq = fixture.GetAxis().hq;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenTask* task = fixture.AddTask(kTaskHold, company);
};
} // namespace

// With nowhere to fall back to the force rallies where it stands: 10 minutes, and 5 more for each
// per cent of its men lost lately, at most 50; a force without men counts as 50 per cent.
TEST_F(TaskDoctrineActions, ARetreatWithNowhereToGoRalliesInPlace) {
    // 7 men lost of 100 is 7 per cent, so 10 + 7 x 5 = 45 minutes. 60 per cent is cut to 50,
    // giving 10 + 50 x 5 = 260, the same as for the force without men.
    struct Case {
        int32_t recentLosses, men, minutes;
    } cases[] = {{0, 100, 10}, {7, 100, 45}, {60, 100, 260}, {0, 0, 260}};
    for (const Case& c : cases) {
        // The previous case left the company in retreat recovery, so each case starts again from
        // good order.
        company->SetRoutStatus(kRoutNormal);
        company->SetCount(c.men);
        // Casualties are added to a running figure, so only the difference from the present figure
        // is passed. It is 7 in the second case, 53 in the third and -60 in the last, which brings
        // the figure back to 0.
        company->AddRecentCasualties(c.recentLosses - ToInt(company->GetRecentCasualties()));
        doctrine.ReportRoutAndWithdraw(*task, kRoutRetreating, 0);
        EXPECT_EQ(company->GetRoutStatus(), kRoutRetreatRecovery);
        EXPECT_EQ(company->GetFallbackPoint(), company->GetLocation());
        // The queue is not emptied between cases. Finding a single rally from the second case on
        // therefore shows that the new one replaced the old, and its time shows that it is the new
        // one that stayed.
        const std::vector<ScenRoutRecoveryEvent*> rallies = Queued<ScenRoutRecoveryEvent>();
        ASSERT_EQ(rallies.size(), 1u) << "the earlier rally is called off";
        EXPECT_EQ(rallies[0]->GetTime(), StaffFixture::AtMinute(c.minutes)) << c.recentLosses;
        EXPECT_EQ(Queued<ScenDefendEvent>().back()->GetTask(), task);
    }
}

TEST_F(TaskDoctrineActions, OnlyABreakFromGoodOrderOrRetreatIsReported) {
    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*hq, "Varga");
    // The company is put under the same command as the headquarters that the human player was
    // given, and the log listens to that player.
    company->SetCommand(hq->GetCommand());
    ReportLog log(*player);
    struct Case {
        int32_t before;
        bool reported;
    } cases[] = {
        {kRoutNormal, true}, {kRoutRetreating, true}, {kRoutRoutRecovery, false}, {kRoutRouting, false}};
    // The company ends up routing in all four cases; only the report depends on the state before.
    // A force already routing, or recovering from a rout, breaks again without a message.
    for (const Case& c : cases) {
        log.reports.clear();
        company->SetRoutStatus(c.before);
        doctrine.ReportRoutAndWithdraw(*task, kRoutRouting, 0);
        EXPECT_EQ(company->GetRoutStatus(), kRoutRouting);
        EXPECT_EQ(company->GetFormation(), 0);
        // Asserted rather than expected, because the text check below reads the first report and
        // must not run on an empty log.
        ASSERT_EQ(log.reports.size(), c.reported ? 1u : 0u) << c.before;
        if (c.reported) {
            EXPECT_EQ(log.reports[0].text, "Sir, 2nd Company has broken and is Routing! ");
        }
    }
}

// A rally the game is running now stays queued; the others go.
TEST_F(TaskDoctrineActions, ARoutCallsOffEveryRallyButTheRunningOne) {
    TaskDoctrine::ScheduleRoutRecoveryEvent(*task, KSDuration(30));
    TaskDoctrine::ScheduleRoutRecoveryEvent(*task, KSDuration(40));
    ScenRoutRecoveryEvent* running = Queued<ScenRoutRecoveryEvent>()[0];
    // Marking the event as executing stands in for the game being in the middle of it; the other
    // rally stays merely queued and is the one that must go.
    running->SetExecuting(1);
    doctrine.ReportRoutAndWithdraw(*task, kRoutRouting, 0);
    EXPECT_EQ(Queued<ScenRoutRecoveryEvent>(), std::vector<ScenRoutRecoveryEvent*>{running});
}

// 60 minutes for a brigade, scaled by 0.75 for the best commander and by the factor 0.5: 45, then
// 22; a company's 20 minutes give 7, held to the superior's floor of 10, and the force's own 5.
TEST_F(TaskDoctrineActions, ReassessmentsComeForwardByEchelonCommanderAndFactor) {
    // The top rating gives the 0.75 in the sums above. Raw values count 4096 to the whole, so 2048
    // is the factor 0.5.
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating4(CKepFloat(1));
    company->SetCommander(commander);
    company->SetSuperior(hq);
    EstabForce::Figures brigade;
    brigade.echelon = 4;
    hq->SetEstabForce(fixture.AddTemplate(brigade));
    ScenReassessTaskEvent* superior = QueueReassessment(hq, 120);
    TaskDoctrine::HastenSuperiorReassessment(*company, CKepFloat::FromRaw(2048));
    EXPECT_EQ(superior->GetTime(), StaffFixture::AtMinute(22));
    // With the factor 1 the brigade's time would be 45 minutes, later than the 22 already set, so
    // the event must stay where it is.
    TaskDoctrine::HastenSuperiorReassessment(*company, CKepFloat(1));
    EXPECT_EQ(superior->GetTime(), StaffFixture::AtMinute(22)) << "never put back";

    EstabForce::Figures company20;
    company20.echelon = 6;
    hq->SetEstabForce(fixture.AddTemplate(company20));
    // Put back to 120 so that the next result comes from the new echelon alone and owes nothing to
    // the earlier 22.
    superior->Reschedule(StaffFixture::AtMinute(120));
    TaskDoctrine::HastenSuperiorReassessment(*company, CKepFloat::FromRaw(2048));
    EXPECT_EQ(superior->GetTime(), StaffFixture::AtMinute(10));

    // The same 20 minute echelon now applies to the company's own event: 20 x 0.75 x 0.5 = 7.5,
    // cut to 7. That is above the force's own floor of 5, where the superior's floor of 10 had
    // taken hold.
    company->SetEstabForce(fixture.AddTemplate(company20));
    ScenReassessTaskEvent* own = QueueReassessment(company, 120);
    TaskDoctrine::HastenReassessment(*company, CKepFloat::FromRaw(2048));
    EXPECT_EQ(own->GetTime(), StaffFixture::AtMinute(7));
    // 410 raw is about 0.1, so 15 minutes shrink to between 1 and 2 and the floor of 5 decides.
    TaskDoctrine::HastenReassessment(*company, CKepFloat::FromRaw(410));
    EXPECT_EQ(own->GetTime(), StaffFixture::AtMinute(5));
}

TEST_F(TaskDoctrineActions, OnlyAHaltedForceResumes) {
    // The return value is 0 for both states, so it does not tell whether the force resumed; only
    // the rout status does.
    for (int32_t status : {kRoutHalted, kRoutRetreating}) {
        company->SetRoutStatus(status);
        EXPECT_EQ(TaskDoctrine::ResumeIfHalted(*task), 0);
        EXPECT_EQ(company->GetRoutStatus(), status == kRoutHalted ? kRoutNormal : kRoutRetreating);
    }
}

// A force with no step to take (the route check answers 4) defends where it stands.
TEST_F(TaskDoctrineActions, AForceWithNoWayToGoDefends) {
    // The task has no path and lies on the company's own position, so no move event may appear and
    // one defend event takes its place.
    doctrine.StartMove(*task);
    EXPECT_TRUE(Queued<ScenMoveEvent>().empty());
    ASSERT_EQ(Queued<ScenDefendEvent>().size(), 1u);
    EXPECT_EQ(Queued<ScenDefendEvent>()[0]->GetTask(), task);
}

// A foot company on the fixture map's road with its path laid: the move event goes to the end of
// this minute's step, on the way east.
TEST(TaskDoctrineMove, AForceThatCanGoMovesToItsStepsEnd) {
    RouteFixture fixture;
    ScenTask* task = fixture.AddMovingForce(fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)),
                                            {50, 350}, {{350, 350}}, kTaskMove);
    // The path is laid by hand from the force's position to the objective, so the test does not
    // depend on route finding.
    task->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}}));
    TaskAdvance::Instance().StartMove(*task);
    std::vector<ScenMoveEvent*> moves;
    // The suite's queue helper belongs to the other fixture, so this test walks the root's queue
    // itself and keeps the move events.
    for (const ScenQueuedEvent& queued : fixture.scenario.GetRoot().GetEventQueue())
        if (auto* move = dynamic_cast<ScenMoveEvent*>(queued.Get()))
            moves.push_back(move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->GetTask(), task);
    EXPECT_EQ(moves[0]->GetDestination(), task->GetPendingStepEnd());
    // Matching the pending step end would also hold for a step that goes nowhere; this line makes
    // sure the force really leaves x = 50 eastwards.
    EXPECT_GT(moves[0]->GetDestination().GetX(), 50);
}
