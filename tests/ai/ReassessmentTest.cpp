#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {

// A doctrine whose own look gives the verdict the test sets and counts how often it is asked; it
// may take the force off the map as it answers.
class ScriptedDoctrine : public TaskDoctrine {
public:
    int32_t Reassess(ScenTask* task) const override {
        ++calls;
        if (leaveMap && task)
            task->GetSubjectForce()->SetMapStatus(kMapStatusWithdrawn);
        return verdict;
    }
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    void PerformAction(ScenTask&) const override {}

    int32_t verdict = kReassessContinue;
    bool leaveMap = false;
    mutable int32_t calls = 0;
};

// A company of 100 men holding its own plan's ground until minute 1000, its plan task its mission
// task, under a commander of a middling staff rating; the clock at minute 100.
class ReassessmentTest : public ::testing::Test {
protected:
    ReassessmentTest() {
        plan = fixture.AddOwnPlan(company, kTaskDefend, 1000);
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 1000);
        plan->SetMissionTask(task);
        company->SetCommander(commander);
        commander->SetRating4(FixedRaw(2048));
        fixture.SetNow(100);
    }

    // Sizes the plan's whole group: 1000 men make a brigade, looked at every 60 minutes.
    void SetMissionStrength(int32_t personnel) {
        plan->GetTotalForceGroup()->GetValues()->personnel = personnel;
    }

    // Runs the reassessment as its event would; the minutes from now to the force's next one, -1
    // when none is queued.
    int32_t Reassess() {
        RunDueLook();
        const CPtr<ScenEvent> next = company->FindReassessTaskEvent();
        return next ? (next->GetTime() - StaffFixture::AtMinute(100)).GetMinutes() : -1;
    }

    // The force's one pending look, run as its event runs it, the looks queued before dropped.
    void RunDueLook() {
        while (const CPtr<ScenEvent> pending = company->FindReassessTaskEvent())
            pending->Remove();
        auto* event = fixture.Add<ScenReassessTaskEvent>();
        event->SetForce(company);
        event->SetTime(fixture.GetRoot().GetCurrentTime());
        doctrine.ReassessTask(*event);
        event->Remove();
    }

    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenCommander* commander = fixture.Add<ScenCommander>();
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    ScriptedDoctrine doctrine;
    RandomDraws draws;
};
} // namespace

// b = echelon interval x (0.75 + 0.5 x (1 - rating)), whole minutes; each kind of look scales it
// and keeps its floor; only the ordinary look draws, once.
TEST_F(ReassessmentTest, TheDelayScalesTheEchelonIntervalByStaffAndKindOfLook) {
    struct Case {
        const char* name;
        int32_t personnel;
        int32_t rating;
        int32_t planTaskType;
        int32_t mode;
        int32_t missionType;
        int32_t reaction;
        int32_t minutes;
        int32_t draws;
    };
    const Case cases[] = {
        // 20 x 0.75 = 15, x 0.25 = 3.75, held to 5.
        {"close watch of a company", 100, 4096, 2, kReassessContinue, kTaskDefend, kReactionNone, 5, 0},
        {"close watch of a brigade", 1000, 2048, 3, kReassessContinue, kTaskDefend, kReactionNone, 15, 0},
        {"soon, company", 100, 4096, 15, kReassessSoon, kTaskDefend, kReactionNone, 10, 0},
        {"soon, brigade", 1000, 2048, 15, kReassessSoon, kTaskDefend, kReactionNone, 30, 0},
        {"attacking company", 100, 4096, 15, kReassessContinue, kTaskAttack, kReactionNone, 15, 0},
        {"probing brigade", 1000, 2048, 15, kReassessContinue, kTaskProbe, kReactionNone, 45, 0},
        // Draw 0: g = 0.75, 60 + 30, and 45 more while resting.
        {"quiet brigade", 1000, 2048, 15, kReassessContinue, kTaskDefend, kReactionNone, 90, 1},
        {"resting brigade", 1000, 2048, 15, kReassessContinue, kTaskDefend, kReactionResting, 135, 1},
        // 20 x 1.25 = 25 under the worst staff.
        {"quiet company, worst staff", 100, 0, 15, kReassessContinue, kTaskDefend, kReactionNone, 55, 1},
    };
    for (const Case& c : cases) {
        SetMissionStrength(c.personnel);
        commander->SetRating4(FixedRaw(c.rating));
        task->SetPlanTaskType(c.planTaskType);
        task->SetTaskType(c.missionType);
        company->SetReactionStatus(c.reaction);
        RandomDraws::SetNextDraw(0);
        draws.ResetCount();
        EXPECT_EQ(ComputeReassessDelay(*company, c.mode).GetMinutes(), c.minutes) << c.name;
        EXPECT_EQ(draws.GetCount(), c.draws) << c.name;
    }
}

// The highest draw stretches the wait to max(b, 15) + 49 (and 74 more while resting).
TEST_F(ReassessmentTest, TheDrawStretchesTheOrdinaryWaitByUpToAHalf) {
    SetMissionStrength(1000);
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(ComputeReassessDelay(*company, kReassessContinue).GetMinutes(), 60 + 49);
}

// A company's close-watched task: 5 minutes, its next look due 4 minutes from now; the scripted
// look is asked once after the force's own checks.
TEST_F(ReassessmentTest, ACloselyWatchedCompanyLooksAgainFourMinutesOn) {
    commander->SetRating4(CKepFloat(1));
    task->SetPlanTaskType(2);
    EXPECT_EQ(Reassess(), 4);
    EXPECT_EQ(doctrine.calls, 1);
}

// Routing, an ended objective, a task outside a whole plan: nothing is asked, the next look comes
// after the ordinary delay; at the scenario's end nothing at all happens.
TEST_F(ReassessmentTest, ForcesThatCannotBeJudgedOnlyWaitForTheirNextLook) {
    task->SetPlanTaskType(2);
    company->SetRoutStatus(kRoutRouting);
    EXPECT_EQ(Reassess(), 4);
    company->SetRoutStatus(kRoutRoutRecovery);
    EXPECT_EQ(Reassess(), 4);
    company->SetRoutStatus(kRoutNormal);

    plan->GetObjectiveTask()->SetEndMinutes(StaffFixture::AtMinute(100));
    EXPECT_EQ(Reassess(), 4);
    plan->GetObjectiveTask()->SetEndMinutes(StaffFixture::AtMinute(1000));

    plan->SetMissionTask(nullptr);
    EXPECT_EQ(Reassess(), 4);
    EXPECT_EQ(doctrine.calls, 0);

    plan->SetMissionTask(task);
    fixture.GetRoot().SetCurrentTime(fixture.GetRoot().GetEndTime());
    RunDueLook();
    EXPECT_FALSE(company->FindReassessTaskEvent());
    EXPECT_EQ(doctrine.calls, 0);
}

// Changed orders and re-timing mark the task changed now; a replan does not. A halted force moves
// on unless it is to look again soon, and then it looks again after half the interval.
TEST_F(ReassessmentTest, TheVerdictMarksTheTaskAndWakesAHaltedForce) {
    struct Case {
        int32_t verdict;
        int32_t changeState;
        int32_t routStatus;
    };
    for (const Case& c : {Case{kReassessContinue, 0, kRoutNormal},
                          Case{kReassessOrdersChanged, 5, kRoutNormal}, Case{kReassessRetime, 5, kRoutNormal},
                          Case{kReassessSoon, 0, kRoutHalted}, Case{kReassessReplan, 0, kRoutNormal}}) {
        company->SetCurrentTask(task);
        task->SetChangeState(0);
        company->SetRoutStatus(kRoutHalted);
        doctrine.verdict = c.verdict;
        const int32_t next = Reassess();
        EXPECT_EQ(task->GetChangeState(), c.changeState) << c.verdict;
        EXPECT_EQ(company->GetRoutStatus(), c.routStatus) << c.verdict;
        if (c.changeState) {
            EXPECT_EQ(task->GetChangeTime(), StaffFixture::AtMinute(100));
        }
        if (c.verdict == kReassessSoon) {
            EXPECT_EQ(next, 10 - 1);
        }
    }
}

// A force that the verdict's replanning takes off the map is looked at no more.
TEST_F(ReassessmentTest, AForceThatLeavesTheMapGetsNoFurtherLook) {
    doctrine.verdict = kReassessReplan;
    doctrine.leaveMap = true;
    EXPECT_EQ(Reassess(), -1);
}
