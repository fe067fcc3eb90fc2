#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "tests/ai/StaffTest.h"

#include <gtest/gtest.h>

namespace {
// The Axis headquarters (a company's template: 1 km of echelon distance) attacks 1.2 km east of
// where it stands, holding its fire base alone. Its sub-units have gone on 1.3 km east of it.
class KeepUpWithTheFightTest : public StaffTest {
protected:
    KeepUpWithTheFightTest() : StaffTest(StaffFixture::Ground::Open) {
        plan = fixture.AddOwnPlan(axis.hq, kTaskAttack, objective, 0, 600, ScenMissionPlan::kCurrent);
        for (ScenRealForce* unit : {axis.companies[0], axis.companies[1], axis.companies[2], axis.battery}) {
            unit->SetSuperior(axis.hq);
            unit->SetLocation({kForward, unit->GetLocation().GetY()});
        }
    }

    // The plan's fire base for the headquarters alone at the point, from the start minute on, and
    // the reorganisation held there after it.
    ScenTask* AddFireBase(const KSPoint<int32_t>& at, int32_t start) {
        ScenTask* fireBase = AddHeadquartersTask(kTaskDefend, PlanAttack::kFireBaseTask, at, start, 499);
        reorg = AddHeadquartersTask(kTaskDefend, PlanAttack::kReorgTask, at, 500, 600);
        return fireBase;
    }

    ScenTask* AddHeadquartersTask(int32_t type, int32_t planTaskType, const KSPoint<int32_t>& at,
                                  int32_t start, int32_t end) {
        ScenTask* task = StaffFixture::AddPlanTask(plan, axis.hq, type, at, start, end);
        task->SetPlanTaskType(planTaskType);
        task->GetForceGroup()->SetForceAlone(axis.hq);
        return task;
    }

    // The headquarters waits on a Hold for its move to a fire base 400 m east, due at minute 60.
    void WaitForTheMove() {
        fireBase = AddFireBase(fireBasePlace, 100);
        move = AddHeadquartersTask(kTaskMove, PlanAttack::kMoveToFireBaseTask, fireBasePlace, 60, 99);
        hold = fixture.AddCurrentTask(axis.hq, kTaskHold, plan, 59);
        hold->SetPlanTaskType(ScenTask::kNoPlanTaskType);
    }

    const KSPoint<int32_t> objective{1600, 1000};
    const KSPoint<int32_t> fireBasePlace{800, 1000};
    static constexpr int32_t kForward = 1700;
    ScenMissionPlan* plan = nullptr;
    ScenTask* fireBase = nullptr;
    ScenTask* reorg = nullptr;
    ScenTask* move = nullptr;
    ScenTask* hold = nullptr;
};

TEST_F(KeepUpWithTheFightTest, AHeadquartersWaitingForItsMoveSetsOffOnceItsSubUnitsFightOutOfReach) {
    WaitForTheMove();
    axis.companies[1]->SetLastEngagedTime();
    StaffOf(axis.hq).Update(*hold);
    EXPECT_EQ(hold->GetStatus(), kTaskCompleted);
    EXPECT_EQ(axis.hq->GetCurrentTask(), move);
    EXPECT_EQ(move->GetStartTime(), StaffFixture::AtMinute(1));
    EXPECT_EQ(move->GetEndTime(), StaffFixture::AtMinute(40));
    EXPECT_EQ(fireBase->GetStartTime(), StaffFixture::AtMinute(41));
    EXPECT_EQ(fireBase->GetEndTime(), StaffFixture::AtMinute(499));
}

// It waits on while a sub-unit stands within its reach, while none fights, and when guns share
// its fire base: they fire from it, and it was placed and timed for them.
enum class Waiting { kOneWithinReach, kNoFight, kGuns };

class KeepUpWaitingTest : public KeepUpWithTheFightTest, public ::testing::WithParamInterface<Waiting> {};

TEST_P(KeepUpWaitingTest, ItWaitsWithASubUnitNearNoFightOrGunsOnItsFireBase) {
    WaitForTheMove();
    if (GetParam() != Waiting::kNoFight)
        axis.companies[1]->SetLastEngagedTime();
    if (GetParam() == Waiting::kOneWithinReach)
        axis.companies[0]->SetLocation({1200, 1000});
    if (GetParam() == Waiting::kGuns) {
        ScenForceGroup& group = *fireBase->GetForceGroup();
        group.RemoveDetachment(axis.battery);
        group.RebuildDirectSubUnits();
        ASSERT_FALSE(group.GetDirectSubUnits().empty());
    }
    StaffOf(axis.hq).Update(*hold);
    EXPECT_EQ(axis.hq->GetCurrentTask(), hold);
    EXPECT_EQ(move->GetStartTime(), StaffFixture::AtMinute(60));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepUpWaitingTest,
                         ::testing::Values(Waiting::kOneWithinReach, Waiting::kNoFight, Waiting::kGuns));

// On its fire base 1.3 km behind them, it moves the fire base, and the reorganisation held there,
// up to half its echelon distance short of the fighting company.
TEST_F(KeepUpWithTheFightTest, AHeadquartersOnItsFireBaseMovesItUpBehindTheFight) {
    const KSPoint<int32_t> here = axis.hq->GetLocation();
    fireBase = AddFireBase(here, 0);
    fireBase->SetStatus(kTaskCurrent);
    axis.hq->SetCurrentTask(fireBase);
    axis.companies[2]->SetLastEngagedTime();
    StaffOf(axis.hq).Update(*fireBase);
    const KSPoint<int32_t> behindTheFight{kForward - 500, axis.companies[2]->GetLocation().GetY()};
    EXPECT_NEAR(DistanceBetween(fireBase->GetLocation(), axis.companies[2]->GetLocation()), 500, 1);
    EXPECT_LT(DistanceBetween(fireBase->GetLocation(), behindTheFight), 500);
    EXPECT_EQ(reorg->GetLocation(), fireBase->GetLocation());
    EXPECT_EQ(axis.hq->GetCurrentTask(), fireBase);

    // Once there, with the company within reach, it stays.
    axis.hq->SetLocation(fireBase->GetLocation());
    const KSPoint<int32_t> moved = fireBase->GetLocation();
    StaffOf(axis.hq).Update(*fireBase);
    EXPECT_EQ(fireBase->GetLocation(), moved);
}

// Guns of another command that share its fire base fire on from where they stand, ordered to a
// Defend of their own under the plan for the fire base's time; the headquarters moves the fire base
// up without them.
TEST_F(KeepUpWithTheFightTest, GunsOnItsFireBaseStayWhereTheyStandWhenItMovesUp) {
    const KSPoint<int32_t> here = axis.hq->GetLocation();
    fireBase = AddFireBase(here, 0);
    fireBase->SetStatus(kTaskCurrent);
    axis.hq->SetCurrentTask(fireBase);
    const KSPoint<int32_t> gunLine{here.GetX(), here.GetY() + 100};
    axis.battery->SetLocation(gunLine);
    axis.battery->SetSuperior(nullptr);
    ScenForceGroup& group = *fireBase->GetForceGroup();
    group.RemoveDetachment(axis.battery);
    group.RebuildDirectSubUnits();
    ASSERT_TRUE(group.Contains(axis.battery));
    axis.companies[2]->SetLastEngagedTime();
    // In its last minute the fire base stays, guns and all.
    fireBase->SetEndMinutes(StaffFixture::AtMinute(1));
    StaffOf(axis.hq).Update(*fireBase);
    EXPECT_EQ(fireBase->GetLocation(), here);
    EXPECT_TRUE(group.Contains(axis.battery));
    fireBase->SetEndMinutes(StaffFixture::AtMinute(499));
    StaffOf(axis.hq).Update(*fireBase);
    EXPECT_NEAR(DistanceBetween(fireBase->GetLocation(), axis.companies[2]->GetLocation()), 500, 1);
    EXPECT_FALSE(group.Contains(axis.battery));
    const ScenTask* guns = nullptr;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        if (entry.Get() && entry.Get()->GetSubjectForce() == axis.battery)
            guns = entry.Get();
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(guns->GetTaskType(), kTaskDefend);
    EXPECT_EQ(guns->GetLocation(), gunLine);
    EXPECT_EQ(guns->GetEndTime(), fireBase->GetEndTime());
    EXPECT_TRUE(axis.battery->HasPendingOrders());
}
} // namespace
