/*
 * Checks the events that carry out a force's task minute by minute: when they fall due, what they
 * leave on the force, which event follows, what they cost in exertion and how they are stored. A
 * test builds a force with its task, attaches an event to the task and then runs it. Attaching
 * sets the due time and the phase and links event, task and force, so it must come before the run.
 * Running moves the scenario clock to the due time, so each run also advances the time that the
 * next attachment starts from.
 */
#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RecordingIcons.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The members are public because the table of lambdas in one test calls Attach through a reference
// to this class, which protected access would not allow from a derived test.
class TaskEventTest : public ::testing::Test {
public:
    // A force of the movement class with a task whose group is the force alone.
    ScenTask* AddForceWithTask(int32_t movementClass = kMovementFoot, int32_t objectID = -1) {
        EstabForce::Figures figures;
        figures.movementClass = movementClass;
        auto* force = new ScenRealForce;
        // The phase within the minute is worked out from this ID, so tests that expect a certain
        // phase pass one.
        force->SetObjectID(objectID);
        fixture.GetScenarioDatabase().Add(force);
        force->SetEstabForce(fixture.AddTemplate(figures));
        force->SetCount(100);
        // Being on the map is what earns the force a following event; the test of a force off the
        // map changes this afterwards.
        force->SetMapStatus(kMapStatusOnMap);
        ScenTask* task = fixture.AddTask(kTaskHold, force);
        force->SetCurrentTask(task);
        return task;
    }

    // The event is attached but not queued here; a test that needs it in the queue calls
    // ScheduleEvent itself.
    template <class Kind>
    Kind* Attach(ScenTask* task) {
        auto* event = fixture.Add<Kind>();
        event->AttachToForce(*task);
        return event;
    }

    // Runs the event as the game thread does in its minute.
    void RunInItsMinute(ScenEvent* event) {
        // The event takes its own due time as the present, so the stamps it writes are measured
        // from that minute.
        fixture.GetRoot().SetCurrentTime(event->GetTime());
        event->SetExecuting(1);
        event->Execute();
        event->Remove();
    }

    ScenarioFixture fixture;
};

} // namespace

// The phase is the force's, not the event's: forces 5 and 65 act at the same moment of the minute.
TEST_F(TaskEventTest, AttachingMakesTheEventDueNextMinuteAtItsForcesPhase) {
    fixture.SetNow(30);
    ScenTask* first = AddForceWithTask(kMovementFoot, 5);
    ScenTask* second = AddForceWithTask(kMovementFoot, 65);
    auto* unattached = fixture.Add<ScenDefendEvent>();
    // Before it is attached the event has a negative key, so the 341 below can only come from
    // attaching.
    EXPECT_EQ(unattached->GetOrderKey().GetRaw(), -4095);

    auto* a = Attach<ScenDefendEvent>(first);
    auto* b = Attach<ScenMoveEvent>(second);
    for (ScenTaskEvent* event : {static_cast<ScenTaskEvent*>(a), static_cast<ScenTaskEvent*>(b)}) {
        // IDs 60 apart share a phase: 65 leaves 5 over a minute of 60, and 5/60 of 4096, the raw
        // value of one, is 341 when cut to a whole number.
        EXPECT_EQ(event->GetOrderKey().GetRaw(), 341);
        EXPECT_EQ(event->GetTime(), ScenarioFixture::AtMinute(31));
    }
    // The links run both ways: the task and its force know the event, and the event knows its
    // task.
    EXPECT_EQ(first->GetTaskEvent(), a);
    EXPECT_EQ(first->GetSubjectForce()->GetCurrentEvent(), a);
    EXPECT_EQ(b->GetTask(), second);
}

// A move stamps the minute; fire and bombardment move the stamp on by at most a minute and never
// past now; a defence leaves it.
TEST_F(TaskEventTest, TheLastTaskEventTimeFollowsTheKindOfEvent) {
    struct Case {
        const char* kind;
        std::function<ScenTaskEvent*(TaskEventTest&, ScenTask*)> attach;
        // How far before the event's due time the stamp starts, and below it how far before that
        // time it must end.
        int32_t minutesBack;
        int32_t expectedBack;
    } const cases[] = {
        {"move", [](TaskEventTest& t, ScenTask* task) { return t.Attach<ScenMoveEvent>(task); }, 10, 0},
        {"fire", [](TaskEventTest& t, ScenTask* task) { return t.Attach<ScenFireEvent>(task); }, 10, 9},
        {"fire at now", [](TaskEventTest& t, ScenTask* task) { return t.Attach<ScenFireEvent>(task); }, 0, 0},
        {"bombard", [](TaskEventTest& t, ScenTask* task) { return t.Attach<ScenBombardEvent>(task); }, 10, 9},
        {"defend", [](TaskEventTest& t, ScenTask* task) { return t.Attach<ScenDefendEvent>(task); }, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The clock is put back for each case, so each event is due at minute 101 whatever the
        // case before it did.
        fixture.SetNow(100);
        ScenTask* task = AddForceWithTask();
        ScenRealForce* force = task->GetSubjectForce();
        ScenTaskEvent* event = c.attach(*this, task);
        // With 10 minutes back the stamp starts at 91: a move takes it to 101, fire and
        // bombardment to 92, and a defence leaves it at 91. A stamp already at 101 stays there
        // under fire.
        force->SetLastTaskEventTime(event->GetTime() - KSDuration(c.minutesBack));
        // Some speed is needed for the check below to show that the event brings the force to a
        // stop.
        force->SetSpeed(CKepFloat(5));
        RunInItsMinute(event);
        EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastTaskEvent),
                  ScenarioFixture::AtMinute(101 - c.expectedBack));
        EXPECT_EQ(force->GetSpeed(), CKepFloat());
    }
}

// The scheduler's pass runs for a force on the map: its doctrine defends in place with the next
// event, due the minute after at the same phase.
TEST_F(TaskEventTest, AForceOnTheMapGetsItsNextEventFromTheSchedulersPass) {
    ScenTask* task = AddForceWithTask(kMovementFoot, 7);
    ScenRealForce* force = task->GetSubjectForce();
    auto* event = Attach<ScenMoveEvent>(task);
    fixture.GetRoot().ScheduleEvent(event);
    RunInItsMinute(event);

    // The event that ran is gone from the queue, and only its successor is left.
    ASSERT_EQ(fixture.GetRoot().GetEventQueue().size(), 1u);
    ScenEvent* next = fixture.GetRoot().GetEventQueue().begin()->Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetEventType(), ScenEvent::kTypeDefend);
    // The first event was due at minute 1, so the next one is due at minute 2.
    EXPECT_EQ(next->GetTime(), ScenarioFixture::AtMinute(2));
    EXPECT_EQ(next->GetOrderKey(), ScenEvent::GetMinutePhase(7));
    // The task and the force now point at the successor and no longer at the event that ran.
    EXPECT_EQ(task->GetTaskEvent(), next);
    EXPECT_EQ(force->GetCurrentEvent(), next);
}

TEST_F(TaskEventTest, AForceOffTheMapActsButGetsNoSuccessor) {
    ScenTask* task = AddForceWithTask();
    ScenRealForce* force = task->GetSubjectForce();
    force->SetMapStatus(kMapStatusReinforcement);
    force->SetSpeed(CKepFloat(5));
    // Read before the run, to show that the pass which follows for a force on the map leaves this
    // one's frontage alone.
    const int32_t frontage = force->GetFrontage();
    auto* event = Attach<ScenMoveEvent>(task);
    RunInItsMinute(event);
    EXPECT_EQ(force->GetSpeed(), CKepFloat());
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastTaskEvent), ScenarioFixture::AtMinute(1));
    EXPECT_EQ(force->GetFrontage(), frontage);
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());
}

// A saved queue may hold task events whose task or force did not load: they run harmlessly.
TEST_F(TaskEventTest, AnEventWithoutTaskOrForceDoesNothing) {
    auto* orphan = fixture.Add<ScenDefendEvent>();
    // The time is set by hand because this event is never attached, and RunInItsMinute reads it.
    orphan->SetTime(ScenarioFixture::AtMinute(1));
    RunInItsMinute(orphan);

    // This task has no force, so attaching must cope with a missing subject as well as running.
    ScenTask* groupless = fixture.AddTask(kTaskHold);
    auto* leaderless = Attach<ScenFireEvent>(groupless);
    RunInItsMinute(leaderless);
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());
}

// The boss task of a company's mission tolerates a quarter of its 100 men lost: 75 men left is
// within it, 74 is not and is told once, until the task is given a new base strength.
TEST_F(TaskEventTest, ABossTaskBeyondItsCasualtyLevelIsReportedOnce) {
    ScenTask* task = AddForceWithTask();
    ScenRealForce* force = task->GetSubjectForce();
    force->SetText2("2nd Company");
    force->SetReportsToPlayer(true);
    auto* player = fixture.Add<ScenHumanPlayer>();
    auto* command = fixture.Add<ScenCommand>();
    command->SetPlayer(player);
    // The report finds its reader through the force's command and that command's player.
    force->SetCommand(command);
    ScenTask* boss = fixture.AddTask(kTaskAttack, force);
    boss->SetEndMinutes(ScenarioFixture::AtMinute(600));
    // 1024 of 4096 is a quarter. Of a start strength of 100, a loss of 25 is exactly that and
    // still tolerated; a loss of 26 is over it.
    boss->SetCasualtyLevel(CKepFloat::FromRaw(1024));
    boss->SetStartStrength(100);
    auto* plan = fixture.Add<ScenMissionPlan>();
    plan->SetBossTask(boss);
    // The event belongs to the force's own task and reaches the boss task through this mission
    // plan.
    task->SetMissionPlan(plan);
    ReportLog log(*player);

    const auto runWithPersonnel = [&](int32_t personnel) {
        auto* event = Attach<ScenDefendEvent>(task);
        // The clock reaches the due minute before the head count is overwritten, and
        // RunInItsMinute sets the same minute again, so no time passes between writing the count
        // and the event's reading it.
        fixture.GetRoot().SetCurrentTime(event->GetTime());
        boss->GetForceGroup()->GetValues()->personnel = personnel;
        RunInItsMinute(event);
    };
    runWithPersonnel(75);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_FALSE(boss->GetCasualtyReported());
    runWithPersonnel(74);
    // 60 is also beyond the level, but the boss task is already marked as reported, so no second
    // report is posted.
    runWithPersonnel(60);
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(log.reports[0].text,
              "Sir, '2nd Company' has exceeded the casualty threshold for its Attack task.");
    EXPECT_TRUE(boss->GetCasualtyReported());
    // The new base clears the mark. A quarter of 80 is 20, so 59 men, a loss of 21, is just over
    // and is reported again.
    boss->SetStartStrength(80);
    runWithPersonnel(59);
    EXPECT_EQ(log.reports.size(), 2u);
}

// The suite links the map display, so a display is always there; the stand-in icon goes only to
// the recording one.
TEST_F(TaskEventTest, TheForcesIconFollowsItsForceWhileItHasOne) {
    ScenTask* task = AddForceWithTask();
    ScenRealForce* force = task->GetSubjectForce();
    IconStandIn standIn;
    GameAnimForce* icon = standIn.Get();
    RecordingIcons display;
    force->SetAnimationObject(icon);
    RunInItsMinute(Attach<ScenDefendEvent>(task));
    // The second run has no icon to bring up to date, so the display must still have recorded only
    // the first run's call.
    force->SetAnimationObject(nullptr);
    RunInItsMinute(Attach<ScenDefendEvent>(task));
    EXPECT_EQ(display.calls, (std::vector<RecordingIcons::Call>{{"SyncAdvanceGuard", icon}}));
}

TEST_F(TaskEventTest, ExertionOfDefenceFireAndBombardment) {
    ScenTask* task = AddForceWithTask();
    // A defence is the one kind here with a negative exertion, about -0.67 with 4096 as one.
    EXPECT_EQ(Attach<ScenDefendEvent>(task)->GetExertion().GetRaw(), -2744);
    // The values are raw, with 4096 as one, and a bombardment costs five thirds of fire at the
    // same rate: 3072 is 0.75 and 5120 is 1.25. The rate 3 matches none of the others and costs
    // nothing.
    const struct {
        int32_t rate;
        int32_t fire;
        int32_t bombard;
    } cases[] = {{kRateOfFireSlow, 2304, 3840},
                 {kRateOfFireNormal, 3072, 5120},
                 {kRateOfFireRapid, 6144, 10240},
                 {3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        task->SetRateOfFire(c.rate);
        EXPECT_EQ(Attach<ScenFireEvent>(task)->GetExertion().GetRaw(), c.fire);
        EXPECT_EQ(Attach<ScenBombardEvent>(task)->GetExertion().GetRaw(), c.bombard);
    }
}

// Vehicles halve a march's effort while the force is out of the fight (an armoured force always
// counts as out of it); an assault is in it.
TEST_F(TaskEventTest, ExertionOfAMoveByMoveRateAndMovementClass) {
    // The full effort is 8192, or 2.0, and the normal rate costs half of the maximum. A wheeled
    // force on hold drops to 4096, a soft half-tracked one in an assault keeps 8192, and a tracked
    // hard one is halved even in an assault. Movement by air costs nothing.
    const struct {
        int32_t movementClass;
        int32_t targetClass;
        int32_t taskType;
        int32_t max;
        int32_t normal;
    } cases[] = {
        {kMovementFoot, kTargetSoft, kTaskHold, 8192, 4096},
        {kMovementHorse, kTargetSoft, kTaskHold, 8192, 4096},
        {kMovementBicycle, kTargetSoft, kTaskAssault, 8192, 4096},
        {kMovementWheeled, kTargetSoft, kTaskHold, 4096, 2048},
        {kMovementHalfTracked, kTargetSoft, kTaskAssault, 8192, 4096},
        {kMovementTracked, kTargetHard, kTaskAssault, 4096, 2048},
        {kMovementAir, kTargetSoft, kTaskHold, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movementClass);
        ScenTask* task = AddForceWithTask(c.movementClass);
        EstabForce* estab = task->GetSubjectForce()->GetEstabForce();
        // The figures are copied, changed and written back whole, which keeps the movement class
        // already set for this force.
        EstabForce::Figures figures = estab->GetFigures();
        figures.targetClass = c.targetClass;
        estab->SetFigures(figures);
        task->SetTaskType(c.taskType);
        auto* move = Attach<ScenMoveEvent>(task);
        task->SetMoveRate(kMoveRateMax);
        EXPECT_EQ(move->GetExertion().GetRaw(), c.max);
        task->SetMoveRate(kMoveRateNormal);
        EXPECT_EQ(move->GetExertion().GetRaw(), c.normal);
        // A move rate that is neither of the two above costs nothing.
        task->SetMoveRate(2);
        EXPECT_EQ(move->GetExertion().GetRaw(), 0);
    }
}

TEST_F(TaskEventTest, StoredFormIsTheDueTimeTheTaskAndThePhase) {
    ScenTask* task = AddForceWithTask(kMovementFoot, 65);
    auto* event = Attach<ScenDefendEvent>(task);
    // The database goes to both storing and loading, because the task is written as a reference by
    // class and object ID.
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    VersionedArchive expected(48, database);
    // The order of these three fields is the format itself. The force's ID of 65 gives the phase
    // 341.
    expected.Long(ScenarioFixture::AtMinute(1).GetMinutes())
        .Reference(ScenTask::kClassID, task->GetObjectID())
        .Long(341);
    const std::string bytes = StoreAtVersion(*event, 48, database);
    EXPECT_EQ(bytes, expected.GetBytes());

    ScenDefendEvent reread;
    EXPECT_TRUE(LoadAtVersion(reread, bytes, 48, database));
    EXPECT_EQ(reread.GetTime(), event->GetTime());
    EXPECT_EQ(reread.GetOrderKey().GetRaw(), 341);
    // Whether an event is executing is not among the stored fields, so a loaded one starts as not
    // executing.
    EXPECT_FALSE(reread.IsExecuting());
}
