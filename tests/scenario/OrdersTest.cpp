/*
 * Follows orders from issue to execution: the delay between two forces, the event that carries the
 * orders, and the bytes it is stored as. IssueOrders and IssueOrdersFromPlayer create the event,
 * set its time and enter it with both forces and in the root's queue; Run then executes it and
 * removes it from all of these. SetUp meets the conditions for a delay in advance, and the timing
 * tests change them one by one. The storage tests compare against archives written field by field.
 */
#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/events/IssueOrders.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// A factor of 1 leaves the computed delay as it is. Raw 2048 is one half, which turns 24 minutes
// into 12.
constexpr CKepFloat kFullFactor = CKepFloat(1);

// A division headquarters and a company, both motorised and fully effective, 4 km apart: their
// orders take 24 minutes. The company came onto the map at the start; it is now two hours in.
class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        hq = AddForce(kEchelonDivision, kMovementWheeled, {10000, 10000});
        company = AddForce(kEchelonCompany, kMovementTracked, {14000, 10000});
        // Takes the arrival time from the clock, so it must come before SetNow(120). Otherwise the
        // company would count as newly arrived and its orders would come after one minute instead
        // of 24.
        company->SetArrivalTime();
        fixture.AddOpPlan(company);
        // The delay rule needs this factor to be above zero; with zero, orders arrive in a minute.
        fixture.GetRoot().SetOption1(kFullFactor);
        fixture.SetNow(120);
    }

    ScenRealForce* AddForce(int32_t echelon, int32_t movementClass, const KSPoint<int32_t>& location) {
        EstabForce::Figures figures;
        figures.echelon = echelon;
        figures.movementClass = movementClass;
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
        force->SetLocation(location);
        // Full effectiveness keeps weakness out of the delay; the table test sets its own value
        // afterwards.
        force->SetBaseEffectiveness(CKepFloat(1));
        return force;
    }

    int32_t MinutesUntilDue(const ScenEvent* event) {
        // Measured from the present clock, so call it before the clock is moved again.
        return event->GetTime().GetMinutes() - fixture.GetRoot().GetCurrentTime().GetMinutes();
    }

    static bool Holds(const ScenRealForce* force, const ScenEvent* event) {
        const auto& pending = force->GetPendingEvents();
        return std::any_of(pending.begin(), pending.end(),
                           [event](const CKepIDPtr<ScenEvent>& entry) { return entry == event; });
    }

    // As the game thread runs a due event.
    static void Run(ScenEvent* event) {
        event->SetExecuting(1);
        event->Execute();
        // Remove comes last and takes the event out of the database too, so the pointer must not
        // be used after Run. Read its ID first if it is needed.
        event->Remove();
    }

    ScenarioFixture fixture;
    ScenRealForce* hq = nullptr;
    ScenRealForce* company = nullptr;
};
} // namespace

// Each term multiplies whole minutes and keeps the whole minutes: 90 x 0.5 = 45, x 0.75 = 33
// (33.75), x the distance term, x the factor.
TEST_F(OrdersTest, DelayGrowsWithEchelonDistanceAndWeakness) {
    // The radius is 8000 here. At 12000 the distance term is 1.5, and 33 x 1.5 = 49.5 is kept as
    // 49; past 16000 it is 33 x 2 = 66. The last row combines an army group, 130 km and zero
    // effectiveness to reach 900 minutes, or 15 hours.
    struct Case {
        const char* what;
        int32_t issuerEchelon;
        int32_t receiverMovement;
        int32_t distance;
        CKepFloat effectiveness;
        CKepFloat factor;
        int32_t minutes;
    } const cases[] = {
        {"half the command radius", kEchelonDivision, kMovementWheeled, 4000, CKepFloat(1), kFullFactor, 24},
        {"a receiver on foot", kEchelonDivision, kMovementFoot, 4000, CKepFloat(1), kFullFactor, 27},
        {"beyond the radius", kEchelonDivision, kMovementWheeled, 12000, CKepFloat(1), kFullFactor, 49},
        {"beyond twice the radius", kEchelonDivision, kMovementWheeled, 16001, CKepFloat(1), kFullFactor, 66},
        {"the scenario's factor", kEchelonDivision, kMovementWheeled, 4000, CKepFloat(1),
         CKepFloat::FromRaw(2048), 12},
        {"the largest delay", kEchelonArmyGroup, kMovementWheeled, 130000, CKepFloat(), kFullFactor, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The issuer stands at the origin and the receiver on the same axis, so the distance is
        // exactly the table's number.
        ScenRealForce* issuer = AddForce(c.issuerEchelon, kMovementWheeled, {0, 0});
        ScenRealForce* receiver = AddForce(kEchelonCompany, c.receiverMovement, {c.distance, 0});
        issuer->SetBaseEffectiveness(c.effectiveness);
        receiver->SetBaseEffectiveness(c.effectiveness);
        // Called directly, the calculation takes the factor as an argument and knows nothing of
        // the delay flag, the task type or the arrival time. Those are decided when orders are
        // issued.
        EXPECT_EQ(ComputeOrdersDelay(*issuer, *receiver, c.factor).GetMinutes(), c.minutes);
    }
}

TEST_F(OrdersTest, OrdersArriveInAMinuteUnlessTheDelayRuleHolds) {
    const ScenTask* move = fixture.AddTask(kTaskMove, company);
    // After the two forces come the replan mode and the delay flag. Only the flag differs between
    // these two calls, and it alone makes 24 minutes or 1.
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, move)), 24);
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 0, move)), 1);

    fixture.GetRoot().SetOption1(CKepFloat());
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, move)), 1);
    // The factor is restored so that the clock alone accounts for the single minute below.
    fixture.GetRoot().SetOption1(kFullFactor);

    fixture.SetNow(0);
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, move)), 1);
}

TEST_F(OrdersTest, AForceThatArrivedWithinTheHourGetsItsOrdersAtOnce) {
    const ScenTask* move = fixture.AddTask(kTaskMove, company);
    // Exactly 60 minutes after arrival still counts as within the hour; 61 is the first minute
    // with a delay. Even orders given at once take one minute.
    fixture.SetNow(60);
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, move)), 1);
    fixture.SetNow(61);
    EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, move)), 24);
}

// The staff does not hold up an assault or a reorganisation; the player's orders only pass fire and
// bombardment at once.
TEST_F(OrdersTest, ExemptTaskTypesDifferForStaffAndPlayer) {
    auto* player = fixture.Add<ScenHumanPlayer>();
    struct Case {
        int32_t type;
        int32_t staffMinutes;
        int32_t playerMinutes;
    } const cases[] = {
        {kTaskAssault, 1, 24}, {kTaskReorg, 1, 24},   {kTaskBombard, 1, 1},
        {kTaskFire, 1, 1},     {kTaskAttack, 24, 24},
    };
    // All other conditions for a delay hold from SetUp, so the task type and the way of issuing
    // decide alone. The attack is delayed on both ways and shows that the rule is in force.
    for (const Case& c : cases) {
        SCOPED_TRACE(kTaskTypeNames[c.type]);
        const ScenTask* task = fixture.AddTask(c.type, company);
        EXPECT_EQ(MinutesUntilDue(IssueOrders(2, *hq, *company, 0, 1, task)), c.staffMinutes);
        EXPECT_EQ(MinutesUntilDue(IssueOrdersFromPlayer(1, player, *hq, *company, 0, 1, task)),
                  c.playerMinutes);
    }
}

TEST_F(OrdersTest, TheEventCarriesTheOrdersAndStandsWithBothForcesAndInTheQueue) {
    auto* player = fixture.Add<ScenHumanPlayer>();
    const ScenTask* task = fixture.AddTask(kTaskMove, company);
    // The two events get opposite replan and delay values, 1 and 0 against 0 and 1, so mixed-up
    // arguments would show.
    ScenReceiveOrdersEvent* staff = IssueOrders(2, *hq, *company, 1, 0, task);
    ScenReceiveOrdersEvent* own = IssueOrdersFromPlayer(1, player, *hq, *company, 0, 1, task);

    EXPECT_EQ(staff->GetOrderSource(), 2);
    EXPECT_EQ(staff->GetPlayer(), nullptr);
    EXPECT_EQ(staff->GetIssuer(), hq);
    EXPECT_EQ(staff->GetReceiver(), company);
    EXPECT_EQ(staff->GetReplanMode(), 1);
    EXPECT_EQ(staff->GetDelayFlag(), 0);
    // The task given to IssueOrders is not listed in the event; that takes a separate AddTask.
    EXPECT_TRUE(staff->GetTaskVersions().empty());
    EXPECT_EQ(own->GetOrderSource(), 1);
    EXPECT_EQ(own->GetPlayer(), player);
    EXPECT_EQ(own->GetDelayFlag(), 1);

    for (const ScenEvent* event : {static_cast<ScenEvent*>(staff), static_cast<ScenEvent*>(own)}) {
        EXPECT_TRUE(Holds(hq, event));
        EXPECT_TRUE(Holds(company, event));
    }
    // Each event is queued once, although two forces hold it.
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().size(), 2u);
}

// The orders stay pending with both forces until they run; then the receiver's scheduler takes
// them, and the event leaves the forces, its tasks, the queue and the database.
TEST_F(OrdersTest, RunningTheOrdersHandsThemToTheReceiverAndClearsEveryList) {
    ScenTask* task = fixture.AddTask(kTaskMove, company);
    ScenReceiveOrdersEvent* event = IssueOrders(2, *hq, *company, 0, 1, task);
    // Links both ways: the event lists the task, and the task lists the event.
    event->AddTask(task);
    const int32_t eventID = event->GetObjectID();
    ASSERT_TRUE(Holds(company, event));
    ASSERT_EQ(task->GetReceiveOrdersEvents().size(), 1u);

    Run(event);

    EXPECT_TRUE(hq->GetPendingEvents().empty());
    EXPECT_TRUE(company->GetPendingEvents().empty());
    EXPECT_TRUE(task->GetReceiveOrdersEvents().empty());
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenReceiveOrdersEvent::kClassID, eventID), nullptr);
    ASSERT_NE(company->GetCurrentTask(), nullptr);
    // A current task shows that the receiver's scheduler has run. It is a hold although the orders
    // carried a move, and the issuer gets no task at all.
    EXPECT_EQ(company->GetCurrentTask()->GetTaskType(), kTaskHold);
    EXPECT_EQ(hq->GetCurrentTask(), nullptr);
}

TEST_F(OrdersTest, ATaskStandsOnceForEveryTimeItWasAdded) {
    ScenTask* first = fixture.AddTask(kTaskMove, company);
    ScenTask* second = fixture.AddTask(kTaskHold, company);
    // Each call raises the task's version by one, even when the time is the same. An entry keeps
    // the version from the moment it was added, so the first task is listed at 1 and later at 2,
    // while the second stays at 0.
    first->SetChangeTime(fixture.GetRoot().GetCurrentTime());
    ScenReceiveOrdersEvent* event = IssueOrders(2, *hq, *company, 0, 1, first);
    event->AddTask(first);
    first->SetChangeTime(fixture.GetRoot().GetCurrentTime());
    event->AddTask(second);
    event->AddTask(first);

    // Writes each entry as type@version; a move is type 0 and a hold type 12.
    auto entries = [event] {
        std::string text;
        for (const BossTaskVersion& entry : event->GetTaskVersions())
            text += std::to_string(entry.GetTask()->GetTaskType()) + "@" +
                    std::to_string(entry.GetVersion()) + " ";
        return text;
    };
    EXPECT_EQ(entries(), "0@1 12@0 0@2 ");
    EXPECT_EQ(first->GetReceiveOrdersEvents().size(), 2u);

    const int32_t changes = event->GetChangeCounter();
    // Takes out only the earliest entry for the task, whatever its version: 0@1 goes and 0@2
    // stays.
    event->RemoveTask(first);
    EXPECT_EQ(entries(), "12@0 0@2 ");
    event->RemoveTask(nullptr);
    EXPECT_EQ(entries(), "12@0 0@2 ");
    // Both calls count, although the one with null removed nothing.
    EXPECT_EQ(event->GetChangeCounter(), changes + 2);
}

TEST_F(OrdersTest, OrdersWhoseTasksWereAllDeletedStillRun) {
    ScenTask* task = fixture.AddTask(kTaskMove, company);
    ScenReceiveOrdersEvent* event = IssueOrders(2, *hq, *company, 0, 1, task);
    event->AddTask(task);
    event->RemoveTask(task);
    Run(event);
    EXPECT_TRUE(company->GetPendingEvents().empty());
    // The receiver is scheduled even when the event no longer lists a task.
    ASSERT_NE(company->GetCurrentTask(), nullptr);
}

// A damaged file can hold orders for nobody: they do nothing when they run and leave cleanly.
TEST_F(OrdersTest, OrdersWithoutAReceiverDoNothing) {
    // IssueOrders takes the receiver by reference, so an event without one is built by hand, with
    // its own time and queue entry.
    auto* event = fixture.Add<ScenReceiveOrdersEvent>();
    event->SetIssuer(hq);
    event->SetTime(fixture.GetRoot().GetCurrentTime());
    fixture.GetRoot().ScheduleEvent(event);
    Run(event);
    EXPECT_TRUE(hq->GetPendingEvents().empty());
    EXPECT_EQ(hq->GetCurrentTask(), nullptr);
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());
}

// From data version 45 on the replan mode and the delay flag have a byte each; the order source
// keeps only its low byte.
TEST_F(OrdersTest, StoredFormKeepsBothFlagsFromVersion45) {
    ScenTask* task = fixture.AddTask(kTaskMove, company);
    ScenReceiveOrdersEvent* event = IssueOrders(2, *hq, *company, 1, 0, task);
    // Only the low byte of 0x102 is stored, which is 2.
    event->SetOrderSource(0x102);
    event->AddTask(task);

    CKepDatabase* database = &fixture.GetScenarioDatabase();
    VersionedArchive expected(48, database);
    // The field order is fixed: time in minutes, source, issuer, player, receiver, number of
    // tasks, then a reference and version for each task, and the two flags. The empty reference is
    // the player, whom staff orders do not have.
    expected.Long(event->GetTime().GetMinutes()).Byte(2);
    expected.Reference(ScenRealForce::kClassID, hq->GetObjectID()).NoReference();
    expected.Reference(ScenRealForce::kClassID, company->GetObjectID());
    expected.Long(1).Reference(ScenTask::kClassID, task->GetObjectID()).Long(0);
    expected.Byte(1).Byte(0);
    EXPECT_EQ(StoreAtVersion(*event, 48, database), expected.GetBytes());
}

// Before version 45 one byte stood for both: 1 set both, anything else cleared both.
TEST_F(OrdersTest, OlderFilesKeepOneByteForBothFlags) {
    // The value 2 shows that only exactly 1 sets the flags, not just anything above zero.
    for (const auto& [stored, expected] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(stored);
        VersionedArchive older(44, nullptr);
        // Three empty references and a task count of 0 leave nothing to look up, so no database is
        // needed.
        older.Long(60100).Byte(2).NoReference().NoReference().NoReference().Long(0).Byte(stored);
        ScenReceiveOrdersEvent event;
        EXPECT_TRUE(LoadAtVersion(event, older.GetBytes(), 44, nullptr));
        EXPECT_EQ(event.GetTime().GetMinutes(), 60100);
        EXPECT_EQ(event.GetOrderSource(), 2);
        EXPECT_EQ(event.GetReplanMode(), expected);
        EXPECT_EQ(event.GetDelayFlag(), expected);
        // The executing mark is not among the stored fields, so a loaded event starts without it.
        EXPECT_FALSE(event.IsExecuting());

        ScenReceiveOrdersEvent reread;
        // Writing at version 44 loses nothing here, because loading gave both flags the same value
        // and one byte can hold it.
        EXPECT_TRUE(LoadAtVersion(reread, StoreAtVersion(event, 44, nullptr), 44, nullptr));
        EXPECT_EQ(reread.GetReplanMode(), expected);
        EXPECT_EQ(reread.GetDelayFlag(), expected);
    }
}
