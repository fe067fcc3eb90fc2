#include "ai/planning/ScenPlanScheduling.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"
#include "tools/run_scenario/RunReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {
// On open ground, after the Axis headquarters' Defend order has come down, each Axis force holds its
// current plan: five hours on, the headquarters and its three companies, arrived at their places,
// defend in formation; the Coalition holds none. Events count for the side they acted for, kinds
// without events show 0, and task types without tasks are left out; a name keeps no blanks.
TEST(StaffLines, EachSideTellsItsPlansTasksEventsAndMovement) {
    const RandomDraws draws;
    KSRandom::Seed(1);
    StaffFixture fixture(StaffFixture::Ground::Open);
    ScenRealForce* hq = fixture.GetAxis().hq;
    fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {600, 1000});
    hq->GetPlanScheduling().ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    fixture.RunMinutes(300);
    ScenRealForce* battery = fixture.GetAxis().battery;
    battery->GetCurrentTask()->SetTaskType(kTaskOnCallSupport);
    battery->SetLastMoveTime();
    const GameStepper::EventCounts events{
        {{fixture.Axis().GetObjectID(), ScenEvent::kTypeReceiveOrders}, 4},
        {{fixture.Axis().GetObjectID(), ScenEvent::kTypeMove}, 7},
        {{fixture.Coalition().GetObjectID(), ScenEvent::kTypeRoutRecovery}, 2},
        {{0, ScenEvent::kTypeWeather}, 1},
    };
    std::ostringstream out;
    PrintStaffLines(out, fixture.GetRoot(), events);
    EXPECT_EQ(
        out.str(),
        "staff Axis: plans current=5 future=0 abandoned=0 formations=1; tasks OnCallSupport=1 Defend=4; "
        "events orders=4 reassess=0 move=7 defend=0 facing=0 fire=0 bombard=0 rout=0; moved=1\n"
        "staff Coalition: plans current=0 future=0 abandoned=0 formations=0; tasks; "
        "events orders=0 reassess=0 move=0 defend=0 facing=0 fire=0 bombard=0 rout=2; moved=0\n");
}

// A company that routs is counted routed while it stands on the map; destroyed in its rout it is
// counted destroyed only, though it keeps the status it had.
TEST(StaffLines, TheHourLineCountsADestroyedForceNoLongerRouted) {
    StaffFixture fixture(StaffFixture::Ground::Open);
    ScenRealForce* company = fixture.GetAxis().companies[0];
    company->SetRoutStatus(kRoutRoutRecovery);
    std::ostringstream routed;
    PrintHourLine(routed, fixture.GetRoot(), 0);
    company->SetMapStatus(kMapStatusDestroyed);
    std::ostringstream destroyed;
    PrintHourLine(destroyed, fixture.GetRoot(), 0);

    EXPECT_NE(routed.str().find("Axis: contact 0 routed 1 destroyed 0"), std::string::npos) << routed.str();
    EXPECT_NE(destroyed.str().find("Axis: contact 0 routed 0 destroyed 1"), std::string::npos)
        << destroyed.str();
}
} // namespace
