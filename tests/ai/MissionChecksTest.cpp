#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {

// The Axis headquarters moves to (400, 1000) on a plan of its own; its companies have plan tasks
// of their own, and the objective's type is the test's to choose.
class MissionChecksTest : public StaffTest {
protected:
    MissionChecksTest() { MakePlan(); }

    // The plan and the headquarters' task in it; a check that starts the plan afresh replaces
    // the task, so each case of a test that restarts has a plan of its own.
    void MakePlan() {
        plan = fixture.AddOwnPlan(axis.hq, kTaskDefend, kPlace, 0, 1000, ScenMissionPlan::kCurrent);
        plan->GetObjectiveTask()->SetFrontage(1000);
        task = fixture.AddCurrentTask(axis.hq, kTaskMove, plan, 1000);
        task->SetLocation(kPlace);
    }

    // A plan task of the company at the point, its group the company alone.
    ScenTask* AddPart(ScenRealForce* company, int32_t type, const KSPoint<int32_t>& at) {
        ScenTask* part = StaffFixture::AddPlanTask(plan, company, type, at, 0, 1000);
        part->GetForceGroup()->SetForceAlone(company);
        return part;
    }

    // A company come on the map at (3400, 1000), told to gather at the point beside the plan.
    ScenTask* AddArrival(const KSPoint<int32_t>& gatherAt) {
        ScenRealForce* arrival = axis.companies[2];
        arrival->SetLocation({3400, 1000});
        ScenTask* holding = AddPart(arrival, kTaskMove, gatherAt);
        plan->AddSecondaryTask(holding);
        plan->GetTotalForceGroup()->Merge(*holding->GetForceGroup());
        return holding;
    }

    // Whether a company's part, done at the place, is still in the plan after the arrival check
    // has gathered the parts and started the plan afresh.
    bool FinishedPartStays(int32_t objectiveType) {
        plan->GetObjectiveTask()->SetTaskType(objectiveType);
        ScenRealForce* company = axis.companies[1];
        company->SetLocation(kPlace);
        ScenTask* part = AddPart(company, kTaskDefend, {900, 1000});
        EXPECT_EQ(TaskDoctrine::CheckArrival(*task), kReassessReplan);
        return plan->ContainsTask(part);
    }

    inline static const KSPoint<int32_t> kPlace{400, 1000};
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(MissionChecksTest, NothingIsGatheredWhileTheForceIsStillOnItsWay) {
    AddPart(axis.companies[0], kTaskDefend, axis.companies[0]->GetLocation());
    axis.hq->SetLocation({1400, 1000});
    EXPECT_EQ(TaskDoctrine::CheckArrival(*task), kReassessContinue);
    EXPECT_EQ(plan->GetPlanTasks().size(), 2u);
}

TEST_F(MissionChecksTest, AFinishedPartLeavesASecuredPlan) {
    EXPECT_FALSE(FinishedPartStays(kTaskSecure));
}

TEST_F(MissionChecksTest, AFinishedPartStaysInAnyOtherPlan) {
    EXPECT_TRUE(FinishedPartStays(kTaskDefend));
}

// However often the plan starts afresh, the headquarters holds one task in it, the new plan's;
// the company's part, which the new plan gives no other task, stays.
TEST_F(MissionChecksTest, AFreshStartReplacesTheForcesOwnTaskAndKeepsTheParts) {
    ScenTask* part = AddPart(axis.companies[0], kTaskDefend, axis.companies[0]->GetLocation());
    const CPtr<ScenTask> old = task;
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_EQ(axis.hq->GetPlanScheduling().StartTask(plan, nullptr, 1), 0);
        int32_t own = 0;
        for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks())
            own += entry.Get() && entry.Get()->GetSubjectForce() == axis.hq ? 1 : 0;
        EXPECT_EQ(own, 1) << round;
    }
    EXPECT_EQ(old->GetDatabase(), nullptr);
    EXPECT_TRUE(plan->ContainsTask(part));
    EXPECT_TRUE(plan->CheckTaskTimes());
}

// Half the objective's frontage of 1000 m from the task's place: 499 m counts, 500 m does not.
TEST_F(MissionChecksTest, ADelayPartIsDoneForASecuredObjectiveOnlyWhenItStartsNearTheForce) {
    struct Case {
        int32_t distance;
        bool gathered;
    };
    for (const Case& c : {Case{499, true}, Case{500, false}}) {
        MakePlan();
        plan->GetObjectiveTask()->SetTaskType(kTaskSecure);
        ScenTask* part = AddPart(axis.companies[2], kTaskDelay, {kPlace.GetX(), kPlace.GetY() + c.distance});
        TaskDoctrine::CheckArrival(*task);
        EXPECT_EQ(plan->ContainsTask(part), !c.gathered) << c.distance;
    }
}

// A company came on the map far from the headquarters and was told to gather where it stands,
// beside the plan. Once it stands there, whatever the objective, the headquarters' next look takes
// it into the plan it starts afresh; on its way there it is left to its order.
TEST_F(MissionChecksTest, AnArrivalGatheredWhereItCameIsTakenIntoThePlan) {
    struct Case {
        int32_t objectiveType;
        int32_t offset;
        bool taken;
    };
    for (const Case& c :
         {Case{kTaskDefend, 0, true}, Case{kTaskSecure, 0, true}, Case{kTaskDefend, 1500, false}}) {
        MakePlan();
        plan->GetObjectiveTask()->SetTaskType(c.objectiveType);
        ScenTask* holding = AddArrival({3400, 1000 + c.offset});
        ScenRealForce* arrival = holding->GetSubjectForce();
        EXPECT_EQ(TaskDoctrine::CheckArrival(*task), c.taken ? kReassessReplan : kReassessContinue)
            << c.offset;
        EXPECT_EQ(plan->ContainsTask(holding), !c.taken) << c.objectiveType;
        EXPECT_EQ(plan->GetMissionTask()->GetForceGroup()->Contains(arrival), c.taken) << c.objectiveType;
    }
}

// An arrival that rests has stopped where it stands, short of its gathering place or not, and
// would rest as long as its order runs: it is handed over like one standing at its place. One
// still on its way is left to its order.
TEST_F(MissionChecksTest, AnArrivalIsHandedOverOnceItStandsAtItsPlaceOrRests) {
    struct Case {
        int32_t offset;
        int32_t reaction;
        bool taken;
    };
    for (const Case& c : {Case{0, kReactionNone, true}, Case{1500, kReactionResting, true},
                          Case{1500, kReactionNone, false}}) {
        MakePlan();
        ScenTask* holding = AddArrival({3400, 1000 + c.offset});
        ScenRealForce* arrival = holding->GetSubjectForce();
        arrival->SetReactionStatus(c.reaction);
        EXPECT_EQ(TaskDoctrine::HandOverArrivals(*task), c.taken ? kReassessReplan : kReassessContinue)
            << c.offset;
        EXPECT_EQ(plan->ContainsTask(holding), !c.taken) << c.offset;
        EXPECT_EQ(plan->GetMissionTask()->GetForceGroup()->Contains(arrival), c.taken) << c.offset;
    }
}

// A headquarters whose mission is an attack never reaches the quiet look that gathers arrivals:
// its own look takes a gathered arrival into the attack while the attack's H-hour lies ahead, so
// that the arrival does not wait by its map edge for the mission's end; once the attack has gone
// in, the arrival is left where it stands.
TEST_F(MissionChecksTest, AnAttackTakesInAGatheredArrivalUntilItsHHour) {
    for (const int32_t hHourMinute : {600, 50}) {
        MakePlan();
        fixture.SetNow(100);
        ScenTask* mission = plan->GetMissionTask();
        mission->SetTaskType(kTaskAttack);
        mission->SetHHour(StaffFixture::AtMinute(hHourMinute));
        ScenTask* holding = AddArrival({3400, 1000});
        auto* event = fixture.Add<ScenReassessTaskEvent>();
        event->SetForce(axis.hq);
        event->SetTime(fixture.GetRoot().GetCurrentTime());
        TaskDoctrine::ForTaskType(kTaskMove)->ReassessTask(*event);
        event->Remove();
        EXPECT_EQ(plan->ContainsTask(holding), hHourMinute < 100) << hHourMinute;
    }
}

TEST_F(MissionChecksTest, AHoldingSubUnitRejoinsOnlyWhenItStandsExactlyAtItsTaskPlace) {
    ScenRealForce* company = axis.companies[0];
    const KSPoint<int32_t> at = company->GetLocation();
    ScenTask* part = AddPart(company, kTaskDefend, {at.GetX(), at.GetY() + 1});
    ScenMissionPlan* own = fixture.AddOwnPlan(company, kTaskHold, at, 0, 1000, ScenMissionPlan::kCurrent);
    fixture.AddCurrentTask(company, kTaskHold, own, 1000);
    EXPECT_EQ(TaskDoctrine::RejoinHoldingSubUnits(*task), kReassessContinue);
    EXPECT_TRUE(plan->ContainsTask(part));

    part->SetLocation(at);
    EXPECT_EQ(TaskDoctrine::RejoinHoldingSubUnits(*task), kReassessOrdersChanged);
    EXPECT_FALSE(plan->ContainsTask(part));
    EXPECT_TRUE(task->GetForceGroup()->Contains(company));
    EXPECT_TRUE(task->GetRebuildFormation());
}

// x = R x (0.8 + 0.4 d) x (0.8 + 0.4 u) must beat 1.0 and the ratio the mission started with.
class ResumeTest : public MissionChecksTest {
protected:
    ResumeTest() {
        axis.hq->SetCommander(commander);
        plan->SetGroupValue(CKepFloat(1));
    }

    int32_t ResumeWith(CKepFloat ratio, CKepFloat determination, int32_t draw) {
        plan->GetMissionTask()->GetSituation(false).forceRatioA = ratio;
        commander->SetRating3(determination);
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        return TaskDoctrine::CheckResume(*plan);
    }

    ScenCommander* commander = fixture.Add<ScenCommander>();
    RandomDraws draws;
};

TEST_F(ResumeTest, PoorOddsNeverResumeAndBetterOnesNeedTheDraw) {
    struct Case {
        const char* what;
        CKepFloat ratio;
        CKepFloat determination;
        int32_t draw;
        int32_t verdict;
    };
    // 0.69 x 1.2 x 1.2 is below 1.0 (4068). At parity with full determination, 1.2 x (0.8 + 0.4 u) first
    // beats 1.0 at the raw draw 346 (factor 3415): 4915 x 3415 >> 12 = 4097; 345 gives 4096.
    const Case cases[] = {
        {"0.69, best commander, highest draw", FixedRaw(2826), CKepFloat(1), 4095, kReassessContinue},
        {"parity, full determination, draw 345", CKepFloat(1), CKepFloat(1), 345, kReassessContinue},
        {"parity, full determination, draw 346", CKepFloat(1), CKepFloat(1), 346, kReassessReplan},
        {"parity, no determination, highest draw", CKepFloat(1), CKepFloat(), 4095, kReassessContinue},
    };
    for (const Case& c : cases) {
        plan->SetGroupValue(CKepFloat(1));
        axis.hq->SetReactionStatus(kReactionWithdrawing);
        EXPECT_EQ(ResumeWith(c.ratio, c.determination, c.draw), c.verdict) << c.what;
        // A resumed mission is planned anew, with draws of its own.
        if (c.verdict == kReassessContinue) {
            EXPECT_EQ(draws.GetCount(), 1) << c.what;
        }
    }
}

TEST_F(ResumeTest, TheOddsMustAlsoBeatThoseTheMissionStartedWith) {
    plan->SetGroupValue(CKepFloat(2));
    EXPECT_EQ(ResumeWith(CKepFloat(1), CKepFloat(1), 4095), kReassessContinue);
}
} // namespace
