#include "game/GameEventThread.h"
#include "game/GameSpeedManager.h"
#include "game/TestFile.h"
#include "mapview/GameAnimManager.h"
#include "network/game/GNNetwork.h"
#include "network/messages/NetClass.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class FailingAction : public GNAction {
public:
    const NetClass& GetClass() const override {
        static const NetClassImp<FailingAction> descriptor("FailingAction", 998, GNAction::kClassID);
        return descriptor;
    }
    void Execute() override { throw std::runtime_error("the order could not be carried out"); }
};

// Counts what the event thread tells the network.
class CountingNetwork : public GNNetwork {
public:
    void SendAction(const GNAction&) override {}
    void AfterSubStep() override { ++subSteps; }
    void MinuteDone() override { ++minutes; }

    std::atomic<int32_t> subSteps{0};
    std::atomic<int32_t> minutes{0};
};

// The fixture battle played on the event thread in fast mode, the test's thread draining the
// notifications as the interface does.
class GameEventThreadTest : public ::testing::Test {
protected:
    GameEventThreadTest() {
        TestFile::Instance().SetFastMode(true);
        m_battle.Open();
        m_battle.GetRoot().StartGame();
        m_speed.AddPlayer(0);
    }
    ~GameEventThreadTest() override {
        m_thread.Stop();
        TestFile::Instance().SetFastMode(false);
    }

    // Drains until the condition holds or five seconds have passed.
    template <class Condition>
    bool DrainUntil(Condition condition) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!condition() && Clock::now() < deadline) {
            KSObserver::DrainQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        KSObserver::DrainQueue();
        return condition();
    }

    int32_t Count(int32_t code) const {
        const std::vector<int32_t> codes = m_log.Codes();
        return static_cast<int32_t>(std::count(codes.begin(), codes.end(), code));
    }

    SampleBattleFixture m_battle;
    KSSubject m_document;
    NotificationLog m_log{m_document};
    std::unique_ptr<CountingNetwork> m_network = std::make_unique<CountingNetwork>();
    GameSpeedManager m_speed{0};
    ThreadResource m_stepLock;
    GameEventThread m_thread{m_speed, m_document, m_stepLock, m_battle.GetRoot(),
                             m_battle.GetScenarioDatabase()};
};

TEST_F(GameEventThreadTest, EachMinuteIsItsSubStepsThenMinuteDoneAndAfterMinute) {
    const KSDateTime start = m_battle.GetRoot().GetCurrentTime();
    m_speed.SetRequestedSpeed(0, 4);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 2; }));
    m_thread.Stop();
    KSObserver::DrainQueue();
    const int32_t steps = m_thread.GetStepsPerMinute();
    EXPECT_EQ(steps, 42);
    std::vector<int32_t> minute;
    for (int32_t code : m_log.Codes()) {
        if (code != 9005 && code != 9007) {
            minute.push_back(code);
        }
    }
    std::vector<int32_t> expected(static_cast<size_t>(steps), 9004);
    expected.push_back(9001);
    expected.push_back(9003);
    ASSERT_GE(minute.size(), 2 * expected.size());
    EXPECT_EQ(std::vector<int32_t>(minute.begin(), minute.begin() + steps + 2), expected);
    EXPECT_EQ(std::vector<int32_t>(minute.begin() + steps + 2, minute.begin() + 2 * steps + 4), expected);
    EXPECT_EQ(m_battle.GetRoot().GetCurrentTime() - start, KSDuration(Count(9001)));
    EXPECT_GE(Count(9005), 1);
    // The network hears of every sub-step and minute; the animation moves 1/42 of a minute a step.
    EXPECT_EQ(m_network->subSteps, Count(9004));
    EXPECT_EQ(m_network->minutes, Count(9001));
    EXPECT_EQ(GameAnimManager::Instance().GetStepFraction().GetRaw(), 97);
}

// What the document told, in order, with the clock as the notification was handled: the game
// thread waits for the hand-over after it has sent them, so that is the time the interface reads.
class ToldWithClock : public KSObserver {
public:
    ToldWithClock(KSSubject& document, const ScenScenario& scenario) : m_scenario(scenario) {
        document.Attach(this);
    }

    void ReceiveNotification(int32_t code, void*) override {
        told.push_back({code, m_scenario.GetCurrentTime()});
    }

    struct Minute {
        int32_t subSteps = 0;
        // Told when the clock had already moved on to the minute's end.
        int32_t toldAtItsEnd = 0;
        // Told earlier, with the sub-steps that followed it up to a refresh tick.
        int32_t toldAtATick = 0;
    };
    // The index-th minute told (from 0) of a game that began at start.
    Minute Summarise(int32_t index, const KSDateTime& start) const {
        Minute minute;
        const KSDateTime end = start + KSDuration(index + 1);
        int32_t minutesBefore = 0;
        int32_t earlyRun = 0;
        for (const auto& [code, time] : told) {
            if (code == GameEventThread::kMinuteDone && minutesBefore++ == index)
                break;
            if (minutesBefore != index)
                continue;
            if (code == GameEventThread::kSubStepDone) {
                ++minute.subSteps;
                time == end ? ++minute.toldAtItsEnd : ++earlyRun;
            } else if (code == GameEventThread::kRefreshTick) {
                minute.toldAtATick += std::exchange(earlyRun, 0);
            }
        }
        return minute;
    }

    std::vector<std::pair<int32_t, KSDateTime>> told;

private:
    const ScenScenario& m_scenario;
};

// Below the fastest speed each sub-step is handed over as it ends, so that all but a minute's last
// are seen before the clock moves; at the fastest they are told together at the minute's end, or,
// when one comes first, at a refresh tick.
TEST_F(GameEventThreadTest, AtTheFastestSpeedAMinutesSubStepsAreToldTogetherAtItsEnd) {
    ToldWithClock log(m_document, m_battle.GetRoot());
    const KSDateTime start = m_battle.GetRoot().GetCurrentTime();
    m_speed.SetRequestedSpeed(0, 2);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 1; }));
    m_speed.SetRequestedSpeed(0, 4);
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 4; }));
    const int32_t steps = m_thread.GetStepsPerMinute();

    const ToldWithClock::Minute normal = log.Summarise(0, start);
    EXPECT_EQ(normal.subSteps, steps);
    EXPECT_EQ(normal.toldAtItsEnd, 1);
    // The second minute may have changed speed in its middle.
    for (const int32_t index : {2, 3}) {
        SCOPED_TRACE(index);
        const ToldWithClock::Minute fastest = log.Summarise(index, start);
        EXPECT_EQ(fastest.subSteps, steps);
        EXPECT_EQ(fastest.toldAtItsEnd + fastest.toldAtATick, steps);
    }
}

// A sub-step held at the fastest speed is told when the game pauses in the middle of a minute.
TEST_F(GameEventThreadTest, APauseTellsTheSubStepsHeldAtTheFastestSpeed) {
    m_speed.SetRequestedSpeed(0, 4);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 1; }));
    m_speed.SetRequestedSpeed(0, 0);
    EXPECT_TRUE(
        DrainUntil([&] { return m_speed.GetAppliedSpeed() == 0 && Count(9004) == m_network->subSteps; }));
    EXPECT_EQ(Count(9004), m_network->subSteps);
}

TEST_F(GameEventThreadTest, RefreshTicksFollowTheSpeed) {
    // Sub-steps per refresh tick at speed 1 and 2; the 500 ms bound may only add ticks.
    m_speed.SetRequestedSpeed(0, 1);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 1; }));
    EXPECT_NEAR(Count(9005), Count(9004), 1); // the last sub-step's tick may still be on its way
    m_speed.SetRequestedSpeed(0, 2);
    const int32_t ticks = Count(9005);
    const int32_t steps = Count(9004);
    ASSERT_TRUE(DrainUntil([&] { return Count(9003) >= 3; }));
    EXPECT_GE(Count(9005) - ticks, (Count(9004) - steps) / 6);
    EXPECT_LT(Count(9005) - ticks, Count(9004) - steps);
}

TEST_F(GameEventThreadTest, NothingStepsWhilePausedAndAStopThenEndsAtOnce) {
    m_thread.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KSObserver::DrainQueue();
    EXPECT_EQ(Count(9004), 0);
    EXPECT_EQ(Count(9005), 0);
    const auto before = Clock::now();
    EXPECT_TRUE(m_thread.Stop());
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1000));
}

TEST_F(GameEventThreadTest, NoStepRunsWhileAnotherThreadHoldsTheStepLock) {
    m_speed.SetRequestedSpeed(0, 4);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9004) >= 1; }));
    {
        ThreadResourceLock lock(m_stepLock);
        KSObserver::DrainQueue();
        const int32_t steps = Count(9004);
        const KSDateTime time = m_battle.GetRoot().GetCurrentTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        KSObserver::DrainQueue();
        EXPECT_EQ(Count(9004), steps);
        EXPECT_EQ(m_battle.GetRoot().GetCurrentTime(), time);
    }
    const int32_t held = Count(9004);
    EXPECT_TRUE(DrainUntil([&] { return Count(9004) > held; }));
}

TEST_F(GameEventThreadTest, AFailureStopsTheGameWithItsTextAndReleasesTheWaits) {
    m_speed.SetRequestedSpeed(0, 2);
    m_network->QueueInboundAction(new FailingAction);
    m_thread.Start();
    ASSERT_TRUE(DrainUntil([&] { return Count(9011) == 1; }));
    const auto stopped = std::find_if(m_log.received.begin(), m_log.received.end(),
                                      [](const auto& entry) { return entry.first == 9011; });
    EXPECT_EQ(*static_cast<std::string*>(stopped->second), "the order could not be carried out");
    EXPECT_EQ(m_thread.GetFailure(), "the order could not be carried out");
    // The pause of the local player and the stop return although nobody acknowledges any more.
    m_speed.SetRequestedSpeed(0, 0);
    EXPECT_TRUE(m_thread.Stop());
}

} // namespace
