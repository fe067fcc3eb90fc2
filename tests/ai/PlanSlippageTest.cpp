#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/tasks/TaskAdvance.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {
const KSDuration kNoSlip(0);

// A company's own plan whose objective holds until the limit, with tasks of the plan laid out by
// the test.
class PlanSlippageTest : public ::testing::Test {
protected:
    PlanSlippageTest() {
        plan = fixture.AddOwnPlan(company, kTaskDefend, 500);
        objective = plan->GetObjectiveTask();
    }

    ScenTask* AddPlanTask(int32_t start, int32_t end, int32_t hHour = -1) {
        ScenTask* task =
            company->GetPlanScheduling().CreateTask(company, kTaskMove, plan, ScenTask::kClassOwnsFormation);
        task->SetStartMinutes(StaffFixture::AtMinute(start));
        task->SetEndMinutes(StaffFixture::AtMinute(end));
        task->SetHHourMinutes(StaffFixture::AtMinute(hHour < 0 ? start : hHour));
        task->SetStatus(kTaskFuture);
        return task;
    }

    static int32_t Minute(const KSDateTime& time) { return time.GetMinutes() - StaffFixture::kStartMinute; }

    KSDuration Slip(ScenTask* late, int32_t wanted) {
        return company->GetPlanSlippage().ComputeSlip(late, KSDuration(wanted), records);
    }

    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    SlipRecords records;
};

// 15 minutes over two tasks 5 minutes apart: the first moves 15, the gap takes 5, the second
// moves 10; the times reach the tasks only when they are shifted.
TEST_F(PlanSlippageTest, ADelaySpreadOverTwoTasksLosesTheGapBetweenThem) {
    ScenTask* late = AddPlanTask(10, 30);
    ScenTask* next = AddPlanTask(36, 60);
    EXPECT_EQ(Slip(late, 15), KSDuration(15));
    ASSERT_EQ(records.size(), 1U);
    const std::vector<SlipEntry>& entries = records[0].entries;
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].delay, KSDuration(15));
    EXPECT_EQ(entries[1].delay, KSDuration(10));
    EXPECT_EQ(Minute(late->GetStartTime()), 10);

    const int32_t revision = late->GetChangeRevision();
    company->GetPlanSlippage().ShiftTaskTimes(false, records, company);
    EXPECT_EQ(Minute(late->GetStartTime()), 25);
    EXPECT_EQ(Minute(late->GetEndTime()), 45);
    EXPECT_EQ(Minute(next->GetStartTime()), 46);
    EXPECT_EQ(Minute(next->GetEndTime()), 70);
    EXPECT_EQ(late->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(late->GetChangeRevision(), revision + 1);
}

// The force's own objective asks no superior: a 20-minute gap and a last task ending a minute
// before the limit give 20 of the 30 wanted, and the last task stays.
TEST_F(PlanSlippageTest, AnOwnPlanTakesUpOnlyItsGapsAndItsMargin) {
    objective->SetEndMinutes(StaffFixture::AtMinute(200));
    ScenTask* late = AddPlanTask(10, 50);
    AddPlanTask(71, 199);
    EXPECT_EQ(Slip(late, 30), KSDuration(20));
    const std::vector<SlipEntry>& entries = records[0].entries;
    EXPECT_EQ(entries[0].delay, KSDuration(20));
    EXPECT_EQ(entries[1].delay, kNoSlip);
}

// An objective from the headquarters: the 10 minutes the gap cannot give are asked of the
// headquarters' plan, whose objective leaves it room. The late task moves 30, the last task 10.
TEST_F(PlanSlippageTest, WhatTheGapsCannotGiveIsAskedOfTheSuperiorsPlan) {
    ScenRealForce* hq = fixture.GetAxis().hq;
    ScenPlanScheduling& staff = hq->GetPlanScheduling();
    ScenMissionPlan* hqPlan = staff.CreateMissionPlan();
    hqPlan->GetCoreForceGroup()->SetForceAlone(hq);
    ScenTask* hqObjective = staff.CreateTask(hq, kTaskDefend, hqPlan, ScenTask::kClassRetimedCopy);
    hqObjective->SetStartMinutes(StaffFixture::AtMinute(0));
    hqObjective->SetHHourMinutes(StaffFixture::AtMinute(0));
    hqObjective->SetEndMinutes(StaffFixture::AtMinute(500));
    hqPlan->SetObjectiveTask(hqObjective);
    hq->GetOpPlan()->AddMissionPlan(hqPlan);
    ScenTask* boss = staff.CreateTask(hq, kTaskDefend, hqPlan, ScenTask::kClassOwnsFormation);
    boss->SetStartMinutes(StaffFixture::AtMinute(0));
    boss->SetHHourMinutes(StaffFixture::AtMinute(0));
    boss->SetEndMinutes(StaffFixture::AtMinute(200));
    boss->SetStatus(kTaskCurrent);
    plan->SetBossTask(boss);
    objective->SetAssigner(hq);
    company->SetSuperior(hq);

    ScenTask* late = AddPlanTask(10, 50);
    ScenTask* last = AddPlanTask(71, 199);
    EXPECT_EQ(Slip(late, 30), KSDuration(30));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].force.Get(), hq);
    EXPECT_EQ(records[1].entries[0].delay, KSDuration(10));
    EXPECT_EQ(records[0].entries[0].delay, KSDuration(30));
    EXPECT_EQ(records[0].entries[1].delay, KSDuration(10));
    company->GetPlanSlippage().ShiftTaskTimes(false, records, company);
    EXPECT_EQ(Minute(late->GetEndTime()), 80);
    EXPECT_EQ(Minute(last->GetEndTime()), 209);
    EXPECT_EQ(Minute(boss->GetEndTime()), 210);
}

TEST_F(PlanSlippageTest, AForceWithOrdersOnTheWayTakesUpNothing) {
    ScenTask* late = AddPlanTask(10, 30);
    auto* orders = fixture.Add<ScenReceiveOrdersEvent>();
    orders->SetIssuer(fixture.GetAxis().hq);
    orders->SetReceiver(company);
    EXPECT_EQ(Slip(late, 15), kNoSlip);
    EXPECT_TRUE(records.empty());
}

// The second task keeps its objective's H-hour: the 2-minute gap before it counts, nothing after.
TEST_F(PlanSlippageTest, ATaskTiedToItsObjectivesHHourStopsTheGapCount) {
    objective->SetHHourMinutes(StaffFixture::AtMinute(36));
    ScenTask* late = AddPlanTask(10, 30);
    ScenTask* tied = AddPlanTask(33, 60, 36);
    EXPECT_EQ(Slip(late, 30), KSDuration(2));
    const std::vector<SlipEntry>& entries = records[0].entries;
    EXPECT_FALSE(entries[1].mayMove);
    EXPECT_EQ(entries[1].delay, kNoSlip);
    company->GetPlanSlippage().ShiftTaskTimes(false, records, company);
    EXPECT_EQ(Minute(late->GetEndTime()), 32);
    EXPECT_EQ(Minute(tied->GetStartTime()), 33);
}

// A force met a second time on the way up its chain of command takes up nothing more, however
// the chain turns back on itself.
TEST_F(PlanSlippageTest, AForceMetTwiceUpTheChainTakesUpNothingMore) {
    ScenTask* late = AddPlanTask(10, 30);
    records.push_back({plan, company, {}});
    EXPECT_EQ(Slip(late, 15), kNoSlip);
    EXPECT_EQ(records.size(), 1U);
    records.assign(ScenPlanSlippage::kMostRecords, SlipRecord{});
    EXPECT_EQ(Slip(late, 15), kNoSlip);
}

// One draw, against determination times 0.75 + 0.5 x freshness: a fresh group of a determined
// commander may always push on; a task without a commander never may, but draws all the same.
TEST_F(PlanSlippageTest, TheMaximumMoveRateIsOneDrawAgainstDeterminationAndFreshness) {
    ScenTask* move = AddPlanTask(10, 30);
    move->GetForceGroup()->SetForceAlone(company);
    RandomDraws draws;
    RandomDraws::SetNextDraw(4095);
    EXPECT_FALSE(TaskAdvance::DrawMaximumMoveRate(*move));
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating3(CKepFloat::FromRaw(2048));
    company->SetCommander(commander);
    company->SetFatigue(CKepFloat());
    // 0.5 x 1.25 = 2560.
    RandomDraws::SetNextDraw(2560);
    EXPECT_TRUE(TaskAdvance::DrawMaximumMoveRate(*move));
    RandomDraws::SetNextDraw(2561);
    EXPECT_FALSE(TaskAdvance::DrawMaximumMoveRate(*move));
    EXPECT_EQ(draws.GetCount(), 3);
}
// Gaps and margin give 9 of the 15 minutes wanted: both tasks move 9. The last task, a move its
// doctrine reckons takes no time at all (it starts where it ends), may push on at the maximum rate
// and wins back the other 6 from its 20-minute slot; the late task moves those 6 as well.
TEST_F(PlanSlippageTest, AMoveThatCanGoFasterWinsBackWhatTheGapsCannotGive) {
    objective->SetEndMinutes(StaffFixture::AtMinute(60));
    ScenTask* late = AddPlanTask(10, 30);
    ScenTask* last = AddPlanTask(31, 50);
    last->SetLocation(company->GetLocation());
    last->GetForceGroup()->SetForceAlone(company);
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating3(CKepFloat::FromRaw(2048));
    company->SetCommander(commander);
    company->SetFatigue(CKepFloat());
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(Slip(late, 15), KSDuration(15));
    EXPECT_EQ(draws.GetCount(), 1);
    const std::vector<SlipEntry>& entries = records[0].entries;
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].delay, KSDuration(15));
    EXPECT_EQ(entries[1].delay, KSDuration(15));
    EXPECT_FALSE(entries[1].items[0].mayMove);
    company->GetPlanSlippage().ShiftTaskTimes(false, records, company);
    EXPECT_EQ(Minute(late->GetStartTime()), 25);
    EXPECT_EQ(Minute(late->GetEndTime()), 45);
    EXPECT_EQ(Minute(last->GetStartTime()), 46);
    EXPECT_EQ(Minute(last->GetEndTime()), 59);
    EXPECT_EQ(last->GetMoveRate(), kMoveRateNormal);
}
// A brigade's attack: one battalion's chain slips past the mission's end, another battalion's
// attack ended with the mission. The mission ends later, and the attack with it.
TEST(PlanSlippageAttackTest, AnAttackOfAnotherChainKeepsEndingWithTheMissionItsSlipExtends) {
    StaffFixture fixture;
    ScenRealForce* first = fixture.GetAxis().companies[0];
    ScenRealForce* second = fixture.GetAxis().companies[1];
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(first, kTaskAttack, first->GetLocation(), 0, 100, ScenMissionPlan::kCurrent);
    plan->GetObjectiveTask()->SetEndMinutes(StaffFixture::AtMinute(500));
    ScenPlanScheduling& staff = first->GetPlanScheduling();
    const auto add = [&](ScenRealForce* force, int32_t type, int32_t start, int32_t end) {
        ScenTask* task = staff.CreateTask(force, type, plan, ScenTask::kClassOwnsFormation);
        task->SetStartMinutes(StaffFixture::AtMinute(start));
        task->SetEndMinutes(StaffFixture::AtMinute(end));
        task->SetHHourMinutes(StaffFixture::AtMinute(start));
        task->SetStatus(kTaskFuture);
        return task;
    };
    ScenTask* late = add(first, kTaskMove, 10, 40);
    ScenTask* last = add(first, kTaskMove, 41, 100);
    ScenTask* attack = add(second, kTaskAttack, 5, 100);

    SlipRecords records;
    ASSERT_EQ(first->GetPlanSlippage().ComputeSlip(late, KSDuration(20), records), KSDuration(20));
    first->GetPlanSlippage().ShiftTaskTimes(false, records, first);
    EXPECT_EQ(last->GetEndTime(), StaffFixture::AtMinute(120));
    EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), StaffFixture::AtMinute(120));
    EXPECT_EQ(attack->GetEndTime(), StaffFixture::AtMinute(120));
    EXPECT_EQ(attack->GetStartTime(), StaffFixture::AtMinute(5));
}

} // namespace
