#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tools/run_scenario/HeadlessGameLoop.h"
#include "tools/sample/ScenarioParts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

namespace {
constexpr int32_t kDays = 3;
constexpr int32_t kMinutesPerDay = 1440;
constexpr int32_t kArrivalsPerDay = 2;

// The events of a kind that were queued at some time during the run, each once.
class QueuedEvents {
public:
    void Collect(const ScenScenario& root) {
        for (const ScenQueuedEvent& queued : root.GetEventQueue())
            if (const ScenEvent* event = queued.Get())
                m_seen.emplace(event->GetEventType(), event->GetTime().GetMinutes(), event->GetObjectID());
    }

    // The due times of the kind, in order.
    std::vector<int32_t> TimesOf(int32_t type) const {
        std::vector<int32_t> times;
        for (const auto& [seenType, minutes, objectID] : m_seen)
            if (seenType == type)
                times.push_back(minutes);
        return times;
    }

private:
    std::set<std::tuple<int32_t, int32_t, int32_t>> m_seen;
};
} // namespace

// Three game days of the fixture battle from 06:00 on the first: the weather turns every hour from
// 06:59, each side starts its air day at the start and every midnight, the sides are resupplied at
// 03:00 each morning, the day's close air support arrives from 07:00 to 17:30, and forces that hold
// their ground dig in.
TEST(ThreeDayBattle, DailyEventsKeepTheirRhythm) {
    FixtureScenarioOptions options;
    options.days = kDays;
    options.dailyAirEvents = true;
    options.closeSupportArrivals = kArrivalsPerDay;
    SampleBattleFixture battle(options);
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    KSRandom::Seed(25);
    ASSERT_TRUE(root.StartGame());
    const int32_t start = root.GetStartTime().GetMinutes();
    std::ostringstream warnings;
    HeadlessGameLoop loop(root, battle.GetScenarioDatabase(), warnings);
    QueuedEvents queued;
    for (int32_t minute = 0; minute < kDays * kMinutesPerDay && !root.IsEnded(); ++minute) {
        queued.Collect(root);
        loop.PlayMinute();
    }

    const std::vector<int32_t> weather = queued.TimesOf(ScenEvent::kTypeWeather);
    ASSERT_GE(weather.size(), 72U);
    for (size_t hour = 0; hour < 72; ++hour)
        EXPECT_EQ(weather[hour], start + 59 + static_cast<int32_t>(hour) * 60) << hour;
    // From 06:00: midnights 18, 42 and 66 hours on; the next one after the end is already queued.
    std::vector<int32_t> air;
    for (int32_t time : {start, start + 18 * 60, start + 42 * 60, start + 66 * 60, start + 90 * 60})
        air.insert(air.end(), 2, time);
    EXPECT_EQ(queued.TimesOf(ScenEvent::kTypeDailyAir), air);
    EXPECT_EQ(queued.TimesOf(ScenEvent::kTypeDailySupply),
              (std::vector<int32_t>{start + 21 * 60, start + 45 * 60, start + 69 * 60}));
    EXPECT_EQ(root.GetDay(), 4);

    // Each side's arrivals of the three days with records, none on the fourth.
    const std::vector<int32_t> arrivals = queued.TimesOf(ScenEvent::kTypeCASArrival);
    EXPECT_EQ(arrivals.size(), static_cast<size_t>(kDays * kArrivalsPerDay * 2));
    const int32_t firstMidnight = start - 6 * 60;
    for (int32_t time : arrivals) {
        const int32_t ofDay = (time - firstMidnight) % kMinutesPerDay;
        EXPECT_GE(ofDay, 7 * 60) << time;
        EXPECT_LE(ofDay, 17 * 60 + 30) << time;
    }

    int32_t dugIn = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces())
            dugIn += force->GetDeployment() >= kDeploymentDugIn ? 1 : 0;
    EXPECT_GT(dugIn, 0);
}

// A gun section of the first side is given a bombard event, through the events' creation contract,
// whenever none is pending, aimed at the spot where an enemy company stands; within half an hour its
// shells have cost the company men, which the loss tally credits to the first side.
TEST(ThreeDayBattle, ABatteryHitsTheEnemyCompanyUnderItsPattern) {
    SampleBattleFixture battle;
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    CKepDatabase& database = battle.GetScenarioDatabase();
    KSRandom::Seed(25);
    ASSERT_TRUE(root.StartGame());
    ScenSide* own = root.GetSides()[0].Get();
    ScenRealForce* company = root.GetSides()[1]->GetForces()[1].Get();
    ASSERT_NE(company, nullptr);
    const int32_t men = company->GetCount();

    auto* battery = AddObject<ScenRealForce>(database);
    EstabForce* section = FindTemplate(battle.GetEstablishment(), "Drovanian Army", "Gun Section");
    battery->SetEstabForce(section);
    battery->SetCount(section->GetFigures().personnel);
    battery->SetName("Gun Section");
    battery->SetSide(own);
    own->AddForce(battery);
    battery->SetMapStatus(kMapStatusOnMap);
    battery->SetLocation({company->GetLocation().GetX() - 4000, company->GetLocation().GetY()});
    battery->InitFromEstab();
    auto* task = AddObject<ScenTask>(database);
    auto* group = AddObject<ScenForceGroup>(database);
    group->SetForceAlone(battery);
    task->SetForceGroup(group);
    task->SetTaskType(kTaskBombard);
    task->SetAssignedForce(battery);
    task->SetLocation(company->GetLocation());
    battery->SetCurrentTask(task);

    std::ostringstream warnings;
    HeadlessGameLoop loop(root, database, warnings);
    for (int32_t minute = 0; minute < 30 && !root.IsEnded(); ++minute) {
        const ScenEvent* pending = battery->GetCurrentEvent();
        if (!pending || pending->GetEventType() != ScenEvent::kTypeBombard ||
            pending->GetTime() < root.GetCurrentTime()) {
            auto* event = AddObject<ScenBombardEvent>(database);
            event->AttachToForce(*task);
            event->SetDuration(KSDuration(5));
            root.ScheduleEvent(event);
        }
        loop.PlayMinute();
    }
    EXPECT_LT(company->GetCount(), men);
    EXPECT_GE(own->GetLossCount(ScenSide::kLossPersonnel), men - company->GetCount());
    EXPECT_TRUE(battery->IsUnderBombardment());
}
