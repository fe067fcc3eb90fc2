#include "tools/run_scenario/HeadlessGameLoop.h"
#include "foundation/KSRandom.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tools/run_scenario/ScenarioChecksum.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {
// Notes which sub-step of which minute it ran in.
class RecordingEvent : public FixtureEvent {
public:
    struct Run {
        int32_t objectID;
        int32_t minute;
        int32_t subStep;
    };

    RecordingEvent(const HeadlessGameLoop& loop, std::vector<Run>& runs) : m_loop(loop), m_runs(runs) {}

    void Execute() override {
        const int32_t minute =
            ScenScenario::Get()->GetCurrentTime().GetMinutes() - ScenarioFixture::kStartMinute;
        m_runs.push_back({GetObjectID(), minute, m_loop.GetSubStep()});
    }

private:
    const HeadlessGameLoop& m_loop;
    std::vector<Run>& m_runs;
};

// Runs at the very end of the minute, after every event whose key is a fraction of it.
class LateEvent : public RecordingEvent {
public:
    using RecordingEvent::RecordingEvent;
    CKepFloat GetOrderKey() const override { return CKepFloat(2); }
};

class HeadlessGameLoopTest : public ::testing::Test {
protected:
    template <class Kind = RecordingEvent>
    void Queue(int32_t objectID, int32_t minute) {
        auto* event = new Kind(loop, runs);
        event->SetObjectID(objectID);
        fixture.GetScenarioDatabase().Add(event);
        event->SetTime(ScenarioFixture::AtMinute(minute));
        fixture.GetRoot().ScheduleEvent(event);
    }

    ScenarioFixture fixture;
    std::ostringstream warnings;
    HeadlessGameLoop loop{fixture.GetRoot(), fixture.GetScenarioDatabase(), warnings};
    std::vector<RecordingEvent::Run> runs;
};
} // namespace

TEST(HeadlessGameLoopSteps, MoreForcesCutTheMinuteIntoMoreSubSteps) {
    for (const auto& [forces, steps] :
         {std::pair{0, 42}, std::pair{39, 42}, std::pair{40, 49}, std::pair{80, 56}, std::pair{200, 77}})
        EXPECT_EQ(HeadlessGameLoop::ComputeStepsPerMinute(forces), steps) << forces;
}

// Events overdue from earlier minutes run in the present one, each in the sub-step its key reaches.
TEST_F(HeadlessGameLoopTest, OverdueEventsRunInTheSubStepOfTheirKey) {
    fixture.SetNow(1);
    Queue(90, -3);
    Queue(121, -5);
    loop.PlayMinute();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].objectID, 121);
    EXPECT_EQ(runs[0].subStep, 1);
    EXPECT_EQ(runs[1].objectID, 90);
    EXPECT_EQ(runs[1].subStep, 21);
    EXPECT_EQ(fixture.GetRoot().GetCurrentTime(), ScenarioFixture::AtMinute(2));
    EXPECT_EQ(loop.GetEventsRun(), 2);
}

// An event runs in the first sub-step whose share of the minute reaches its key: 1/60 of a minute
// (ID 61) in the first of 42, 30/60 in the 21st, 59/60 in the 42nd, and a key beyond the minute
// (a reinforcement's 2.0) after all of them in the last.
TEST_F(HeadlessGameLoopTest, AMinutesEventsRunByKeyAndTheLateOnesLast) {
    Queue<LateEvent>(2, 0);
    Queue(59, 0);
    Queue(30, 0);
    Queue(61, 0);
    Queue(7, 1);
    loop.PlayMinute();
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const RecordingEvent::Run& run : runs)
        order.emplace_back(run.objectID, run.subStep);
    const std::vector<std::pair<int32_t, int32_t>> expected{{61, 1}, {30, 21}, {59, 42}, {2, 42}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().size(), 1u);
    EXPECT_EQ(fixture.GetRoot().GetCurrentTime(), ScenarioFixture::AtMinute(1));
    EXPECT_TRUE(warnings.str().empty());
}

namespace {
// The fixture battle started with the seed and played for the minutes, with the checksum of every
// minute.
std::vector<uint64_t> PlayFixtureBattle(int32_t seed, int32_t minutes, int64_t& eventsRun) {
    SampleBattleFixture battle;
    battle.Open();
    KSRandom::Seed(seed);
    battle.GetRoot().StartGame();
    std::ostringstream warnings;
    HeadlessGameLoop loop(battle.GetRoot(), battle.GetScenarioDatabase(), warnings);
    std::vector<uint64_t> checksums;
    for (int32_t minute = 0; minute < minutes; ++minute) {
        loop.PlayMinute();
        checksums.push_back(ComputeScenarioChecksum(battle.GetScenarioDatabase()));
    }
    eventsRun = loop.GetEventsRun();
    return checksums;
}
} // namespace

// The four defenders act once a minute while the attackers wait for their attack to be planned;
// two games from one seed agree on every minute's state.
TEST(HeadlessGameLoopBattle, TheFixtureBattleReplaysBitForBit) {
    int64_t firstEvents = 0;
    int64_t secondEvents = 0;
    const std::vector<uint64_t> first = PlayFixtureBattle(5, 240, firstEvents);
    const std::vector<uint64_t> second = PlayFixtureBattle(5, 240, secondEvents);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstEvents, secondEvents);
    EXPECT_GE(firstEvents, 4 * 240);
    EXPECT_NE(first.front(), first.back());
}
