#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepStreamArchive.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {
const KSPoint<int32_t> kPosition{350, 450};
const KSPoint<int32_t> kDrivenTo{150, 450};

// A foot company on the west bank of the fixture map, driven 200 m west of the place its task
// holds, rallying from its rout; its next reassessment is due in an hour.
class RoutRecoveryEventTest : public ::testing::Test {
protected:
    RoutRecoveryEventTest() {
        fixture.scenario.SetNow(100);
        foot = fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3));
    }

    ScenRealForce* AddRallying(int32_t taskType) {
        task = fixture.AddMovingForce(foot, kDrivenTo, {kPosition}, taskType);
        task->SetEndMinutes(ScenarioFixture::AtMinute(600));
        ScenRealForce* force = task->GetSubjectForce();
        force->SetRoutStatus(kRoutRoutRecovery);
        reassessment = fixture.scenario.Add<ScenReassessTaskEvent>();
        reassessment->SetForce(force);
        reassessment->SetTime(ScenarioFixture::AtMinute(160));
        fixture.scenario.GetRoot().ScheduleEvent(reassessment);
        return force;
    }

    // The rally queued as the doctrines queue it, due now, and run as the game runs an event; the
    // reassessment it moves is left queued.
    void Rally(ScenRealForce& force) {
        TaskDoctrine::ScheduleRoutRecoveryEvent(*task, KSDuration());
        ASSERT_FALSE(force.GetPendingEvents().empty());
        ScenEvent* rally = force.GetPendingEvents().back().Get();
        ASSERT_EQ(rally->GetEventType(), ScenEvent::kTypeRoutRecovery);
        ASSERT_EQ(rally->GetTime(), fixture.scenario.GetRoot().GetCurrentTime());
        const ScenScenario::EventQueue& queue = fixture.scenario.GetRoot().GetEventQueue();
        ASSERT_TRUE(std::any_of(queue.begin(), queue.end(),
                                [rally](const ScenQueuedEvent& queued) { return queued.Get() == rally; }));
        rally->SetExecuting(1);
        rally->Execute();
        rally->Remove();
    }

    int32_t ReassessmentMinute() const {
        return reassessment->GetTime().GetMinutes() - ScenarioFixture::kStartMinute;
    }

    RouteFixture fixture;
    EstabForce* foot = nullptr;
    ScenTask* task = nullptr;
    ScenReassessTaskEvent* reassessment = nullptr;
};
} // namespace

// A force that holds its ground holds it where it has been driven, and looks at its task at once.
TEST_F(RoutRecoveryEventTest, ARallyingForceOnHoldHoldsWhereItStandsAndReassessesAtOnce) {
    ScenRealForce* force = AddRallying(kTaskHold);
    task->PlanRouteWith(CKepFloat(1), 0);
    ASSERT_TRUE(task->HasRoute());
    Rally(*force);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_EQ(task->GetLocation(), kDrivenTo);
    EXPECT_FALSE(task->HasRoute());
    EXPECT_EQ(ReassessmentMinute(), 100);
    EXPECT_EQ(force->GetPendingEvents().size(), 1u);
}

// A defender driven off its position plans its way back; without a mission plan to give up it
// carries on with the task and reassesses at once.
TEST_F(RoutRecoveryEventTest, ADefenderDrivenOffItsPositionPlansItsWayBack) {
    ScenRealForce* force = AddRallying(kTaskDefend);
    Rally(*force);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_EQ(task->GetLocation(), kPosition);
    ASSERT_TRUE(task->HasRoute());
    EXPECT_EQ(task->GetRoute().GetPoints().front(), kDrivenTo);
    EXPECT_EQ(task->GetRoute().GetPoints().back(), kPosition);
    EXPECT_EQ(ReassessmentMinute(), 100);
}

// Within a mission plan, still at the start of its way back, it gives the mission up to defend:
// the force replans and looks again after the delay, less a minute; a battalion without
// commander waits 40 x 1.25 = 50 minutes and 30 more at the lowest draw.
TEST_F(RoutRecoveryEventTest, ADefenderInAMissionPlanFallsBackAndReassessesLater) {
    ScenRealForce* force = AddRallying(kTaskDefend);
    fixture.scenario.AddMissionPlan(kTaskDefend, kTaskDefend)->AddTask(task);
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    Rally(*force);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_EQ(ReassessmentMinute(), 179);
}

// In the minute the task ends the rally only ends the rout and forgets the route.
TEST_F(RoutRecoveryEventTest, ARallyInTheLastMinuteOfTheTaskOnlyEndsTheRoutAndTheRoute) {
    ScenRealForce* force = AddRallying(kTaskDefend);
    task->PlanRouteWith(CKepFloat(1), 0);
    task->SetEndMinutes(ScenarioFixture::AtMinute(100));
    Rally(*force);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_FALSE(task->HasRoute());
    EXPECT_EQ(ReassessmentMinute(), 160);
}

// A retreat that ends rallies too; a force without a task or a pending reassessment only rallies,
// and an event whose force is gone does nothing.
TEST_F(RoutRecoveryEventTest, ARallyNeedsNoTaskNorReassessment) {
    ScenRealForce* force = AddRallying(kTaskMove);
    force->SetRoutStatus(kRoutRetreatRecovery);
    reassessment->Remove();
    Rally(*force);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_TRUE(force->GetPendingEvents().empty());

    force->SetRoutStatus(kRoutRoutRecovery);
    force->SetCurrentTask(nullptr);
    auto* rally = fixture.scenario.Add<ScenRoutRecoveryEvent>();
    rally->SetForce(force);
    rally->Execute();
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    ScenRoutRecoveryEvent().Execute();
}

TEST_F(RoutRecoveryEventTest, TheEventStandsInItsForcesPendingEventsAndStoresItsForce) {
    ScenRealForce* first = AddRallying(kTaskHold);
    ScenRealForce* second = fixture.scenario.AddForce(foot, 100);
    auto* rally = fixture.scenario.Add<ScenRoutRecoveryEvent>();
    rally->SetForce(first);
    const int32_t changes = rally->GetChangeCounter();
    rally->SetForce(second);
    EXPECT_EQ(rally->GetChangeCounter(), changes + 1);
    EXPECT_EQ(first->GetPendingEvents().size(), 1u);
    ASSERT_EQ(second->GetPendingEvents().size(), 1u);
    EXPECT_EQ(second->GetPendingEvents().front().Get(), rally);
    rally->SetTime(ScenarioFixture::AtMinute(130));

    std::ostringstream out(std::ios::binary);
    CKepStreamWriteArchive writer(out);
    rally->Serialize(writer);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 3 * sizeof(int32_t));
    std::vector<int32_t> words(3);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    EXPECT_EQ(words, (std::vector<int32_t>{ScenarioFixture::kStartMinute + 130, ScenRealForce::kClassID,
                                           second->GetObjectID()}));
    ScenRoutRecoveryEvent loaded;
    std::istringstream in(bytes, std::ios::binary);
    CKepStreamReadArchive reader(in);
    loaded.Serialize(reader);
    EXPECT_EQ(loaded.GetTime(), ScenarioFixture::AtMinute(130));

    const int32_t id = rally->GetObjectID();
    rally->Remove();
    EXPECT_TRUE(second->GetPendingEvents().empty());
    EXPECT_EQ(fixture.scenario.GetScenarioDatabase().LoadByID(ScenRoutRecoveryEvent::kClassID, id), nullptr);
}
