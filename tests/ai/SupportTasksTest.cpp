#include "ai/planning/SupportTasks.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabForce.h"
#include "data/map/Map.h"
#include "scenario/core/PositionCandidate.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The Axis headquarters plans an Attack whose objective lies due east of its battery; the battery
// can bombard, its companies cannot. The battery fired five minutes ago, so it supports from where
// it stands.
class SupportTasksTest : public ::testing::Test {
protected:
    SupportTasksTest() {
        const StaffFixture::Formation& axis = fixture.GetAxis();
        battery = axis.battery;
        EstabForce::Figures figures;
        figures.branch = kBranchArtillery;
        gunTemplate = fixture.AddTemplate(figures);
        EstabCapability bombard;
        gunTemplate->SetCapability(kTaskBombard, bombard);
        battery->SetEstabForce(gunTemplate);
        fixture.SetNow(30);
        battery->SetTimeStamp(ScenRealForce::kLastBombard, fixture.AtMinute(25));

        plan = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
        supported = plan->GetMissionTask();
        fixture.AddWholeGroup(axis.hq)->CopyTo(*supported->GetForceGroup());
        supported->SetEndMinutes(fixture.AtMinute(300));
        supported->SetAggression(CKepFloat::FromRaw(3000));
        supported->SetPriority(CKepFloat::FromRaw(1234));
        plan->SetForceGroup2(fixture.AddWholeGroup(axis.hq));
        group = fixture.AddWholeGroup(axis.hq);
    }

    void SetReach(int32_t metres) {
        EstabFireValueRow row;
        row.bombardRange = metres;
        gunTemplate->SetFireValues(1, row);
    }

    // Plans with the objective so far east of the battery; answers the forces given tasks.
    std::vector<ScenRealForce*> Plan(int32_t distance) {
        supported->SetLocation({battery->GetLocation().GetX() + distance, battery->GetLocation().GetY()});
        std::vector<ScenRealForce*> supporting;
        PlanSupportTasks(*plan, *group, &supporting);
        return supporting;
    }

    StaffFixture fixture;
    EstabForce* gunTemplate = nullptr;
    ScenRealForce* battery = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* supported = nullptr;
    ScenForceGroup* group = nullptr;
};
} // namespace

// Only guns reaching beyond 6000 m support, and only an objective within two thirds of their reach:
// 9000 m gives 6029 m. The map is widened to hold the objective.
TEST_F(SupportTasksTest, GunsSupportOnlyWhatLiesWellWithinTheirReach) {
    fixture.GetRoot().GetMap()->SetSize({8000, 2000});
    struct Case {
        int32_t reach;
        int32_t distance;
        bool supports;
    };
    const Case cases[] = {
        {6000, 1000, false},
        {6001, 1000, true},
        {9000, 6029, true},
        {9000, 6030, false},
    };
    for (const Case& each : cases) {
        SetReach(each.reach);
        plan->SetForceGroup2(fixture.AddWholeGroup(fixture.GetAxis().hq));
        const std::vector<ScenRealForce*> supporting = Plan(each.distance);
        EXPECT_EQ(supporting == std::vector<ScenRealForce*>{battery}, each.supports)
            << each.reach << " " << each.distance;
        EXPECT_EQ(plan->GetForceGroup2()->Contains(battery), !each.supports) << each.reach;
    }
}

// The support task: a Defend for the battery's part of the group where it stands after firing
// lately, from the next minute to the supported task's end, with its limits and sort value.
TEST_F(SupportTasksTest, TheSupportTaskDefendsForTheSupportedTasksTime) {
    SetReach(9000);
    ASSERT_EQ(Plan(4000).size(), 1u);
    ScenTask* support = plan->GetTaskByPlanType(0);
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->GetTaskType(), kTaskDefend);
    EXPECT_EQ(support->GetForceGroup()->GetSubject(), battery);
    EXPECT_EQ(support->GetLocation(), battery->GetLocation());
    EXPECT_EQ(support->GetPlanTaskType(), 0);
    EXPECT_EQ(support->GetStartTime(), fixture.AtMinute(31));
    EXPECT_EQ(support->GetEndTime(), fixture.AtMinute(300));
    EXPECT_EQ(support->GetAggression().GetRaw(), 3000);
    EXPECT_EQ(support->GetPriority().GetRaw(), 1234);
}

// A supported task ending now gets no support.
TEST_F(SupportTasksTest, NothingIsPlannedForATaskEndingNow) {
    SetReach(9000);
    supported->SetEndMinutes(fixture.AtMinute(30));
    EXPECT_TRUE(Plan(1000).empty());
}

// The headquarters marches east with its battery: the march's reassessment gives the battery a
// support task. A headquarters that gives fire support itself, one of guns, plans none: its
// batteries are to fire from where it goes, and a battery stopped short to cover its march once
// left an artillery headquarters at its support position without a gun.
TEST_F(SupportTasksTest, AMarchOfGunsPlansNoSupportFromItsOwnGuns) {
    SetReach(9000);
    ScenRealForce* hq = fixture.GetAxis().hq;
    const KSPoint<int32_t> east{battery->GetLocation().GetX() + 3000, battery->GetLocation().GetY()};
    for (const bool givesFireSupport : {false, true}) {
        SCOPED_TRACE(givesFireSupport);
        EstabForce* hqTemplate = fixture.AddTemplate(EstabForce::Figures{});
        if (givesFireSupport)
            hqTemplate->SetCapability(kTaskOnCallSupport, EstabCapability{});
        hq->SetEstabForce(hqTemplate);
        ScenMissionPlan* march = fixture.AddOwnPlan(hq, kTaskMove, east, 0, 300, ScenMissionPlan::kCurrent);
        fixture.AddWholeGroup(hq)->CopyTo(*march->GetCoreForceGroup());
        march->SetForceGroup2(fixture.AddWholeGroup(hq));
        ScenTask* task = fixture.AddCurrentTask(hq, kTaskMove, march, 300);

        EXPECT_EQ(TaskDoctrine::CheckSupportPositions(*task),
                  givesFireSupport ? kReassessContinue : kReassessReplan);
        EXPECT_EQ(march->GetTaskByPlanType(0) != nullptr, !givesFireSupport);
    }
}

// Moving and attacking tasks face their objective, withdrawing ones face away from it; a task at
// its force's place faces as it was set.
TEST(TaskFacing, FacesTheObjectiveOrAwayFromIt) {
    StaffFixture fixture;
    ScenRealForce* force = fixture.GetAxis().companies[1];
    struct Case {
        int32_t type;
        int32_t dx;
        int32_t facing;
    };
    const int32_t east = KSPoint<int32_t>{0, 0}.BearingTo({1000, 0}).GetRaw();
    const Case cases[] = {
        {kTaskMove, 1000, east},          {kTaskAttack, 1000, east}, {kTaskWithdraw, 1000, east - 12868},
        {kTaskDelay, 1000, east - 12868}, {kTaskMove, 0, 777},       {kTaskDefend, 1000, 777},
    };
    for (const Case& each : cases) {
        ScenTask* task =
            fixture.AddSideTask(fixture.Axis(), each.type, force,
                                {force->GetLocation().GetX() + each.dx, force->GetLocation().GetY()});
        task->SetAutoFacing(false);
        task->SetFacing(CKepFloat::FromRaw(777));
        EXPECT_EQ(GetTaskFacing(*task).GetRaw(), each.facing) << each.type << " " << each.dx;
    }
}

namespace {
PositionCandidate Candidate(int32_t x, int32_t score) {
    PositionCandidate candidate;
    candidate.point = {x, 0};
    candidate.score = CKepFloat::FromRaw(score);
    return candidate;
}
} // namespace

// Two candidates are drawn between by weight 1 - score: 0.75 against 0.25 of a total of 1.0, the
// first whose running weight reaches the draw. Beyond the third only those within 1.2 times its
// score join (2000 raw gives 2399); with no weight at all the draw is
// even among all.
TEST(SupportCandidates, AreDrawnByWeightFromThePool) {
    RandomDraws draws;
    struct Case {
        std::vector<PositionCandidate> candidates;
        int32_t draw;
        int32_t chosen;
    };
    const Case cases[] = {
        {{Candidate(1, 3072), Candidate(2, 1024)}, 3071, 2},
        {{Candidate(1, 3072), Candidate(2, 1024)}, 3073, 1},
        {{Candidate(1, 1000), Candidate(2, 1000), Candidate(3, 2000), Candidate(4, 2399), Candidate(5, 2400)},
         4095,
         4},
        {{Candidate(1, 4096), Candidate(2, 4096), Candidate(3, 4096)}, 4095, 3},
        {{Candidate(1, 4096), Candidate(2, 4096), Candidate(3, 4096)}, 0, 1},
    };
    for (Case each : cases) {
        RandomDraws::SetNextDraw(each.draw);
        draws.ResetCount();
        EXPECT_EQ(PickSupportCandidate(each.candidates).GetX(), each.chosen) << each.draw;
        EXPECT_EQ(draws.GetCount(), 1);
    }
    std::vector<PositionCandidate> one{Candidate(9, 100)};
    draws.ResetCount();
    EXPECT_EQ(PickSupportCandidate(one).GetX(), 9);
    EXPECT_EQ(draws.GetCount(), 0);
}
