#include "ai/planning/ForceRating.h"
#include "ai/planning/FormationType.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/ScopedTimingAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The minutes after the scenario's start at which the clock first shows the whole hour.
int32_t FirstMinuteAtHour(int32_t hour) {
    for (int32_t minute = 0; minute < 1440; ++minute) {
        KSDateTimeParts parts;
        StaffFixture::AtMinute(minute).GetParts(parts);
        if (parts.hour == hour && parts.minute == 0)
            return minute;
    }
    return -1;
}

// A day of the fixed cycle: night falls at 21 and the day breaks at 4.
ScenDailyWeather CycleDay() {
    return ScenDailyWeather();
}

// A day whose record has the night fall and break at the hours given.
ScenDailyWeather NightBetween(int32_t nightfall, int32_t daybreak) {
    ScenDailyWeather day;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        day.GetHour(hour).sunState = HourlyWeather::kHighSun;
    day.GetHour(nightfall - 1).sunState = HourlyWeather::kSunset;
    for (int32_t hour = nightfall; hour != daybreak; hour = (hour + 1) % HourlyWeather::kHours)
        day.GetHour(hour).sunState = HourlyWeather::kNoSun;
    day.GetHour(daybreak).sunState = HourlyWeather::kSunrise;
    return day;
}

// A record without any change of light.
ScenDailyWeather EndlessDay() {
    ScenDailyWeather day;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        day.GetHour(hour) = HourlyWeather::ForHour(12);
    return day;
}

// w = 41 + (3645 x q >> 12), q = min(m x 4096 / L, 4096) with L the night's minutes (600 when 0).
TEST(NightRestFactorTest, IsHighestEarlyInALongNightAndNeverDividesByZero) {
    struct Case {
        const char* what;
        const ScenDailyWeather* day;
        int32_t minutes;
        int32_t raw;
    };
    const ScenDailyWeather cycle = CycleDay();
    const ScenDailyWeather longNight = NightBetween(18, 7);
    const ScenDailyWeather equalHours = EndlessDay();
    const Case cases[] = {
        {"seven-hour night, at nightfall", &cycle, 420, 3686},
        {"seven-hour night, half way", &cycle, 210, 1863},
        {"seven-hour night, at daybreak", &cycle, 0, 41},
        {"thirteen-hour night, at nightfall", &longNight, 780, 3686},
        {"thirteen-hour night, a minute before daybreak", &longNight, 1, 45},
        {"thirteen-hour night, longer than the night", &longNight, 2000, 3686},
        {"no change of light: ten hours", &equalHours, 300, 1863},
        {"no record: ten hours", nullptr, 600, 3686},
        {"no record, a minute left", nullptr, 1, 46},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskDoctrine::GetNightRestFactor(c.day, c.minutes).GetRaw(), c.raw) << c.what;
}

// An Axis company defending on a plan of its own to minute 2000, out of contact, under weather
// that follows the fixed cycle for the two days.
class RestOpportunityTest : public StaffTest {
protected:
    RestOpportunityTest() {
        for (int32_t day = 0; day < 3; ++day)
            region->AddDay(CycleDay());
        fixture.GetRoot().AddWeatherRegion(region);
        fixture.GetRoot().SetWeatherRegion(region);
        plan = fixture.AddOwnPlan(company, kTaskDefend, company->GetLocation(), 0, 2000,
                                  ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 2000);
        refusal.emplace(kRefused);
        SetNowAtHour(12);
    }

    void SetNowAtHour(int32_t hour) {
        now = FirstMinuteAtHour(hour);
        fixture.SetNow(now);
    }

    // The first hour neither of clear daylight nor of night.
    int32_t TwilightHour() {
        for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
            const KSDateTime time = StaffFixture::AtMinute(FirstMinuteAtHour(hour));
            if (!region->IsClearDaylightAt(time) && !region->IsDarkNow(time))
                return hour;
        }
        return -1;
    }

    // The verdict with the raw draw next, and the draws counted.
    int32_t CheckWith(int32_t draw) {
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        return TaskDoctrine::CheckRestOpportunity(*task, nullptr);
    }

    // The chance with every other factor 1.0: the commander's scale times the weather's share.
    CKepFloat ChanceWith(CKepFloat weather) {
        const CKepFloat chance = ScaleByCommander(*company, *task->GetForceGroupValues(false)) * weather;
        return std::min(chance, FixedRaw(4055));
    }

    // A draw of the chance rests, one above it does not; one draw each.
    void ExpectChance(CKepFloat chance, const char* what) {
        EXPECT_EQ(CheckWith(chance.GetRaw() + 1), kReassessContinue) << what;
        EXPECT_EQ(draws.GetCount(), 1) << what;
        EXPECT_EQ(CheckWith(chance.GetRaw()), kReassessReplan) << what;
        EXPECT_EQ(company->GetReactionStatus(), kReactionResting) << what;
    }

    static constexpr int32_t kRefused = 4;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenWeatherRegion* region = fixture.Add<ScenWeatherRegion>();
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    std::optional<ScopedTimingAnswer> refusal;
    int32_t now = 0;
    RandomDraws draws;
};

// r = the minutes to the task's end plus one: 30 gives 0.75, 120 the floor 0.1, above 120 the whole.
TEST_F(RestOpportunityTest, InClearDaylightTheChanceGrowsAsTheTaskEndDrawsNear) {
    struct Case {
        int32_t r;
        int32_t weather;
    };
    for (const Case& c : {Case{30, 3072}, Case{120, 410}, Case{121, 4096}}) {
        task->SetEndMinutes(StaffFixture::AtMinute(now + c.r - 1));
        ExpectChance(ChanceWith(FixedRaw(c.weather)), std::to_string(c.r).c_str());
    }
}

TEST_F(RestOpportunityTest, NoRestUnderFireInDisorderNearTheEnemyOrInPoorLight) {
    struct Case {
        const char* what;
        std::function<void()> shape;
    };
    ScenRealForce* enemy = fixture.GetCoalition().companies[0];
    const Case cases[] = {
        {"retreating", [&] { company->SetRoutStatus(kRoutRetreating); }},
        {"routing", [&] { company->SetRoutStatus(kRoutRouting); }},
        {"recent casualties", [&] { task->GetForceGroupValues(false)->casualties = CKepFloat(1); }},
        {"fired on 59 minutes ago",
         [&] { task->GetForceGroupValues(false)->lastFiredAt = StaffFixture::AtMinute(now - 59); }},
        {"twilight", [&] { SetNowAtHour(TwilightHour()); }},
        {"at night, the task ending at daybreak",
         [&] {
             SetNowAtHour(1);
             task->SetEndMinutes(StaffFixture::AtMinute(now + 180));
         }},
        {"a Hold the force gave itself",
         [&] {
             plan->GetMissionTask()->SetTaskType(kTaskHold);
             plan->GetMissionTask()->SetAssigner(company);
         }},
        // The last two stay once shaped.
        {"a known enemy close by",
         [&] {
             enemy->SetLocation({company->GetLocation().GetX() + 50, company->GetLocation().GetY()});
             fixture.AddKnownEnemy(fixture.Axis(), enemy);
         }},
        {"human player preferring no rest", [&] { fixture.GiveHumanPlayer(*company, "Player"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.shape();
        EXPECT_EQ(CheckWith(0), kReassessContinue);
        EXPECT_EQ(draws.GetCount(), 0);
        company->SetRoutStatus(kRoutNormal);
        task->GetForceGroupValues(false)->casualties = CKepFloat();
        task->GetForceGroupValues(false)->lastFiredAt = KSDateTime::FromMinutes(0);
        SetNowAtHour(12);
        plan->GetMissionTask()->SetTaskType(kTaskDefend);
        task->SetEndMinutes(StaffFixture::AtMinute(2000));
    }
}

// An H-hour an hour ahead falls before the weather changes at dusk: h = 0, so only a draw of 0
// rests.
TEST_F(RestOpportunityTest, AnHHourBeforeTheWeatherChangesLeavesOnlyADrawOfZero) {
    task->SetHHourMinutes(StaffFixture::AtMinute(now + 60));
    ASSERT_TRUE(task->IsHHourAfterStart());
    ExpectChance(CKepFloat(), "h = 0");
}

// A task without an H-hour is due at once: a force still 3 km short of the task's place draws no
// rest there; with an H-hour ahead the same force has time in hand, and a draw of 0 rests it.
class UntimedTaskRestTest : public RestOpportunityTest {
protected:
    UntimedTaskRestTest() {
        task->SetLocation({company->GetLocation().GetX() + 3000, company->GetLocation().GetY()});
        task->SetHHourMinutes(task->GetStartTime());
    }
};

TEST_F(UntimedTaskRestTest, AForceShortOfTheTasksPlaceDoesNotRestUntilAnHHourGivesItTime) {
    ASSERT_FALSE(task->IsHHourAfterStart());
    EXPECT_EQ(CheckWith(0), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    task->SetHHourMinutes(StaffFixture::AtMinute(now + 60));
    EXPECT_EQ(CheckWith(0), kReassessReplan);
}

// A fire-support task's place is its target, where the battery never stands.
TEST_F(UntimedTaskRestTest, FireSupportFarFromItsTargetMayStillRest) {
    task->SetTaskType(kTaskOnCallSupport);
    EXPECT_EQ(CheckWith(0), kReassessReplan);
}

// A reorganisation stands where the force halted: whether the force has arrived is judged at its
// objective's place, here a move 3 km on.
TEST_F(RestOpportunityTest, AForceReorganisingShortOfItsObjectiveDoesNotRest) {
    ScenTask* objective = plan->GetObjectiveTask();
    objective->SetTaskType(kTaskMove);
    objective->SetLocation({company->GetLocation().GetX() + 3000, company->GetLocation().GetY()});
    task->SetTaskType(kTaskReorg);
    task->SetHHourMinutes(task->GetStartTime());
    EXPECT_EQ(CheckWith(0), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    objective->SetLocation(company->GetLocation());
    EXPECT_EQ(CheckWith(0), kReassessReplan);
}

// A move brings the whole formation: the headquarters stands on the place, and it rests only once
// its companies and battery are there too.
class FormationMoveRestTest : public RestOpportunityTest {
protected:
    FormationMoveRestTest() {
        const KSPoint<int32_t> place = hq.hq->GetLocation();
        plan = fixture.AddOwnPlan(hq.hq, kTaskMove, place, 0, 2000, ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(hq.hq, kTaskMove, plan, 2000);
        task->SetHHourMinutes(task->GetStartTime());
        fixture.AddWholeGroup(hq.hq)->CopyTo(*task->GetForceGroup());
        for (ScenRealForce* unit : {hq.companies[0], hq.companies[1], hq.companies[2], hq.battery})
            unit->SetLocation(place);
    }

    StaffFixture::Formation& hq = fixture.GetAxis();
};

TEST_F(FormationMoveRestTest, TheHeadquartersRestsOnlyWithItsSubUnitsGathered) {
    ScenRealForce* straggler = hq.companies[2];
    straggler->SetLocation({straggler->GetLocation().GetX() + 1500, straggler->GetLocation().GetY()});
    EXPECT_EQ(CheckWith(0), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    // A company that has broken is not waited for.
    straggler->SetRoutStatus(kRoutRouting);
    EXPECT_EQ(CheckWith(0), kReassessReplan);
}

// Under a day without end the rest lasts to the scenario's end, capped by the objective's end and a
// minute; the Rest task ends a minute before that cap, and a rest shorter than half an hour is not
// taken. The force's other plans that start before the rest would be over are given up.
class EndlessDayRestTest : public RestOpportunityTest {
protected:
    EndlessDayRestTest() {
        for (int32_t day = 0; day < 3; ++day)
            endless->AddDay(EndlessDay());
        fixture.GetRoot().AddWeatherRegion(endless);
        fixture.GetRoot().SetWeatherRegion(endless);
        refusal.reset();
    }

    ScenWeatherRegion* endless = fixture.Add<ScenWeatherRegion>();
};

TEST_F(EndlessDayRestTest, TheRestRunsToTheScenarioEndCappedByTheObjective) {
    const CPtr<ScenMissionPlan> early = fixture.AddOwnPlan(company, kTaskDefend, company->GetLocation(), 1500,
                                                           1600, ScenMissionPlan::kFuture);
    const CPtr<ScenMissionPlan> late = fixture.AddOwnPlan(company, kTaskDefend, company->GetLocation(), 2900,
                                                          2950, ScenMissionPlan::kFuture);
    ASSERT_EQ(CheckWith(0), kReassessReplan);
    const ScenTask* rest = plan->GetMissionTask();
    ASSERT_EQ(rest->GetTaskType(), kTaskRest);
    EXPECT_EQ(rest->GetStartTime(), StaffFixture::AtMinute(now + 1));
    EXPECT_EQ(rest->GetEndTime(), StaffFixture::AtMinute(2000));
    EXPECT_EQ(rest->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(company->GetReactionStatus(), kReactionResting);
    // A plan of the force's own objective is dropped outright.
    EXPECT_FALSE(OpPlanOf(company).HasMissionPlan(early));
    EXPECT_TRUE(OpPlanOf(company).HasMissionPlan(late));
}

TEST_F(EndlessDayRestTest, ARestOfLessThanHalfAnHourIsNotTaken) {
    struct Case {
        int32_t objectiveEnd;
        int32_t verdict;
    };
    for (const Case& c : {Case{28, kReassessContinue}, Case{29, kReassessReplan}}) {
        plan->GetObjectiveTask()->SetEndMinutes(StaffFixture::AtMinute(now + c.objectiveEnd));
        EXPECT_EQ(CheckWith(0), c.verdict) << c.objectiveEnd;
    }
    EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), StaffFixture::AtMinute(now + 29));
}
} // namespace
