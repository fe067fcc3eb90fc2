/*
 * Checks how an event that names two forces sits in the pending-event lists of both. An orders
 * event shows that being listed is not the same as having orders pending. Abandon-mission reports,
 * built by one lambda, show which of them a delete call picks and that a deleted event leaves both
 * lists.
 */
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

TEST(PendingEventsTest, OrdersCountForTheirReceiverOnly) {
    ScenarioFixture fixture;
    ScenRealForce* superior = fixture.AddForce(nullptr, 400);
    ScenRealForce* subordinate = fixture.AddForce(nullptr, 100);
    auto* orders = fixture.Add<ScenReceiveOrdersEvent>();
    orders->SetIssuer(superior);
    orders->SetReceiver(subordinate);
    // The issuer lists the event as well, so a non-empty list does not mean that orders are
    // pending; who receives them decides.
    ASSERT_EQ(superior->GetPendingEvents().size(), 1U);
    EXPECT_FALSE(superior->HasPendingOrders());
    EXPECT_TRUE(subordinate->HasPendingOrders());
}

// Two matching reports go; a running one and one of another reporting force stay.
TEST(PendingEventsTest, OnlyTheReportsOfTheForceAboutThePlanAreDeleted) {
    ScenarioFixture fixture;
    ScenRealForce* planForce = fixture.AddForce(nullptr, 400);
    ScenRealForce* reporting = fixture.AddForce(nullptr, 100);
    ScenRealForce* other = fixture.AddForce(nullptr, 100);
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    const auto report = [&](ScenRealForce* from) {
        auto* event = fixture.Add<ScenAbandonMissionEvent>();
        event->SetForce(planForce);
        event->SetReportingForce(from);
        event->SetMissionPlan(plan);
        return event;
    };
    report(reporting);
    report(reporting);
    ScenAbandonMissionEvent* running = report(reporting);
    running->SetExecuting(1);
    ScenAbandonMissionEvent* fromOther = report(other);
    planForce->DeleteAbandonMissionEvents(plan, reporting);
    // Four reports went in and two match, so 4 - 2 = 2 remain, in the order they were added. The
    // assertion also guards the two index reads below.
    ASSERT_EQ(planForce->GetPendingEvents().size(), 2U);
    EXPECT_EQ(planForce->GetPendingEvents()[0].Get(), running);
    EXPECT_EQ(planForce->GetPendingEvents()[1].Get(), fromOther);
    EXPECT_EQ(reporting->GetPendingEvents().size(), 1U) << "the deleted reports left the reporter's list too";
}
