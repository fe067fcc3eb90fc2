#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
constexpr int32_t kNormalRate = 1;
constexpr int32_t kMaxRate = 0;

// One phase as minutes after now, both ends included.
struct Phase {
    int32_t start;
    int32_t end;
    bool operator==(const Phase&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Phase& phase) {
    return out << phase.start << ".." << phase.end;
}

// The headquarters of two companies attacks; the option asks an approach of 30 minutes, a form-up
// of 8 and an assault of 20, and the reorganisation lasts 10 minutes.
class PlanAttackTimetableTest : public PlanDoctrineSuite {
protected:
    struct Result {
        PlanAttack::PhaseFit fit;
        Phase approach;
        Phase formUp;
        Phase assault;
        Phase reorg;
        int32_t missionEnd;
    };

    void SetUpPlan(int32_t missionEnd, std::optional<int32_t> hHourIn) {
        plan = fixture.AddAttackPlan(2, {kTaskAttack, hHourIn, std::nullopt});
        mission().SetEndTime(Now(missionEnd));
        mission().SetMoveRate(kNormalRate);
        option.SetApproachDuration(KSDuration(30));
        option.SetFormUpDuration(KSDuration(8));
        option.SetAssaultDuration(KSDuration(20));
        reorg = fixture.AddTask(kTaskReorg, plan->GetForce());
        reorg->SetStartTime(Now(80));
        reorg->SetEndTime(Now(89));
    }

    Result Schedule(bool withApproach = true, bool withReorg = true) {
        Result result{};
        ScenTask* approachTask = withApproach ? approach : nullptr;
        ScenTask* reorgTask = withReorg ? reorg : nullptr;
        result.fit = PlanAttack::Instance()->ScheduleAttackPhases(*plan, *formUp, *assault, reorgTask, option,
                                                                  approachTask);
        result.approach = PhaseOf(*approach);
        result.formUp = PhaseOf(*formUp);
        result.assault = PhaseOf(*assault);
        result.reorg = PhaseOf(*reorg);
        result.missionEnd = (mission().GetEndTime() - Now(0)).GetMinutes();
        return result;
    }

    // The phases, the mission's end and the approach's move rate a case expects.
    struct Expected {
        Phase approach, formUp, assault, reorg;
        int32_t missionEnd;
        int32_t approachRate;
    };
    void ExpectPhases(const Result& result, const Expected& expected) {
        EXPECT_EQ(result.approach, expected.approach);
        EXPECT_EQ(result.formUp, expected.formUp);
        EXPECT_EQ(result.assault, expected.assault);
        EXPECT_EQ(result.reorg, expected.reorg);
        EXPECT_EQ(result.missionEnd, expected.missionEnd);
        EXPECT_EQ(approach->GetMoveRate(), expected.approachRate);
    }

    Phase PhaseOf(const ScenTask& task) {
        return {(task.GetStartTime() - Now(0)).GetMinutes(), (task.GetEndTime() - Now(0)).GetMinutes()};
    }
    KSDateTime Now(int32_t minutes) { return fixture.GetRoot().GetCurrentTime() + KSDuration(minutes); }
    ScenTask& mission() { return *plan->GetMissionTask(); }

    ScenMissionPlan* plan = nullptr;
    AttackOption option;
    ScenTask* approach = fixture.AddTask(kTaskMove);
    ScenTask* formUp = fixture.AddTask(kTaskReorg);
    ScenTask* assault = fixture.AddTask(kTaskAssault);
    ScenTask* reorg = nullptr;
};

// Without an H-hour the phases run from the next minute; a shortfall comes out of the
// reorganisation first, all of it when it equals the reorganisation's time, then out of the
// form-up and the approach (at Max rate) down to their minimums, and the rest out of the assault.
TEST_F(PlanAttackTimetableTest, WithoutAnHHourTheShortfallComesOutOfThePhasesInTurn) {
    struct Case {
        int32_t missionEnd;
        PlanAttack::PhaseFit fit;
        Expected expected;
    };
    const PlanAttack::PhaseFit kept = PlanAttack::PhaseFit::kReorgKept;
    const PlanAttack::PhaseFit dropped = PlanAttack::PhaseFit::kReorgDropped;
    const Case cases[] = {
        {100, kept, {{1, 30}, {31, 38}, {39, 58}, {59, 68}, 68, kNormalRate}},
        {65, kept, {{1, 30}, {31, 38}, {39, 58}, {59, 65}, 65, kNormalRate}},
        {58, dropped, {{1, 30}, {31, 38}, {39, 58}, {80, 89}, 58, kNormalRate}},
        {55, dropped, {{1, 30}, {31, 35}, {36, 55}, {80, 89}, 55, kNormalRate}},
        {40, dropped, {{1, 20}, {21, 25}, {26, 40}, {80, 89}, 40, kMaxRate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionEnd);
        SetUpPlan(c.missionEnd, std::nullopt);
        approach->SetMoveRate(kNormalRate);
        const Result result = Schedule();
        EXPECT_EQ(result.fit, c.fit);
        ExpectPhases(result, c.expected);
        EXPECT_EQ(formUp->GetObjectiveTime(), Now(c.expected.formUp.start));
    }
}

// An approach of 3 minutes keeps 3, one of 30 keeps 20 (0.67, truncated); a form-up of 8 keeps 5 at
// Normal rate (max(5, 4)) and 6 at Max (0.75): the assault gives up the rest.
TEST_F(PlanAttackTimetableTest, ApproachAndFormUpKeepTheirMinimums) {
    struct Case {
        int32_t approach;
        int32_t rate;
        int32_t keptApproach;
        int32_t keptFormUp;
    };
    for (const Case& c :
         {Case{3, kNormalRate, 3, 5}, Case{30, kNormalRate, 20, 5}, Case{30, kMaxRate, 20, 6}}) {
        SCOPED_TRACE(c.approach * 10 + c.rate);
        SetUpPlan(60, std::nullopt);
        option.SetApproachDuration(KSDuration(c.approach));
        option.SetAssaultDuration(KSDuration(100));
        mission().SetMoveRate(c.rate);
        const Result result = Schedule();
        EXPECT_EQ(result.approach, (Phase{1, c.keptApproach}));
        EXPECT_EQ(result.formUp, (Phase{c.keptApproach + 1, c.keptApproach + c.keptFormUp}));
        EXPECT_EQ(result.assault, (Phase{c.keptApproach + c.keptFormUp + 1, 60}));
    }
}

// With an H-hour the assault starts at it; the time before it goes to the approach, or is taken out
// of the form-up and the approach (at Max rate), the rest out of the form-up.
TEST_F(PlanAttackTimetableTest, WithAnHHourTheAssaultStartsAtItAndTheEarlierPhasesFitBefore) {
    struct Case {
        int32_t hHour;
        Expected expected;
    };
    const Case cases[] = {
        {60, {{1, 51}, {52, 59}, {60, 79}, {80, 89}, 89, kNormalRate}},
        {31, {{1, 25}, {26, 30}, {31, 50}, {51, 60}, 60, kMaxRate}},
        {24, {{1, 20}, {21, 23}, {24, 43}, {44, 53}, 53, kMaxRate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hHour);
        SetUpPlan(100, c.hHour);
        approach->SetMoveRate(kNormalRate);
        const Result result = Schedule();
        EXPECT_EQ(result.fit, PlanAttack::PhaseFit::kReorgKept);
        ExpectPhases(result, c.expected);
    }
}

// Without a reorganisation task the assault runs from the H-hour to the mission's end; without an
// approach the extra time goes to the form-up.
TEST_F(PlanAttackTimetableTest, WithAnHHourAndNoReorganisationTheAssaultRunsToTheEnd) {
    SetUpPlan(100, 60);
    const Result result = Schedule(false, false);
    EXPECT_EQ(result.fit, PlanAttack::PhaseFit::kReorgDropped);
    EXPECT_EQ(result.formUp, (Phase{1, 59}));
    EXPECT_EQ(result.assault, (Phase{60, 100}));
    EXPECT_EQ(result.reorg, (Phase{80, 89}));
    EXPECT_EQ(result.missionEnd, 100);
}

// A shortage that would leave the form-up (with an H-hour) or the assault (without) no time keeps a
// minute of it: the phases then overrun, and the attack does not fit.
TEST_F(PlanAttackTimetableTest, PhasesThatCannotBeShortenedEnoughDoNotFit) {
    SetUpPlan(100, 10);
    Result result = Schedule();
    EXPECT_EQ(result.fit, PlanAttack::PhaseFit::kNoFit);
    EXPECT_EQ(result.approach, (Phase{1, 20}));
    EXPECT_EQ(result.formUp, (Phase{21, 21}));
    EXPECT_EQ(result.assault.start, 10);

    SetUpPlan(20, std::nullopt);
    result = Schedule();
    EXPECT_EQ(result.fit, PlanAttack::PhaseFit::kNoFit);
    EXPECT_EQ(result.formUp, (Phase{21, 25}));
    EXPECT_EQ(result.assault, (Phase{26, 26}));
    EXPECT_EQ(result.missionEnd, 26);
}
} // namespace
