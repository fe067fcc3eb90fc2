/*
 * Checks how the speeds requested by several players combine into one game speed, how a change of
 * that speed is announced, and how a local pause waits for another thread. Each test adds its
 * players before giving them speeds, because the slowest request is sought among the players known
 * to the manager. Calls to GetAndApplyEffectiveSpeed play the event thread's part: they put the
 * speed into effect and release a waiting pause.
 */
#include "game/GameSpeedManager.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int32_t kLocal = 0;
constexpr int32_t kRemote = 7;

class GameSpeedManagerTest : public ::testing::Test {
protected:
    SampleBattleFixture m_battle;
    GameSpeedManager m_speed{kLocal};
};

TEST_F(GameSpeedManagerTest, TheSlowestRequestWinsAndNoPlayersMeansPaused) {
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 0);
    m_speed.AddPlayer(kLocal);
    m_speed.AddPlayer(kRemote);
    // Adding the same id twice is accepted, and the player's later requests still count.
    m_speed.AddPlayer(kRemote);
    m_speed.SetRequestedSpeed(kLocal, 3);
    m_speed.SetRequestedSpeed(kRemote, 1);
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 1);
    m_speed.SetRequestedSpeed(kRemote, 0);
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 0);
    EXPECT_EQ(m_speed.GetRequestedSpeed(99), 0);
}

TEST_F(GameSpeedManagerTest, RunFastUntilCountsAsFastestUntilThatTime) {
    m_speed.AddPlayer(kLocal);
    m_speed.AddPlayer(kRemote);
    m_speed.SetRequestedSpeed(kLocal, 3);
    m_speed.SetRequestedSpeed(kRemote, 1);
    ScenScenario& root = m_battle.GetRoot();
    m_speed.SetRunFastUntil(kRemote, root.GetCurrentTime() + KSDuration(30));
    // While it runs fast, the remote player's request of 1 does not hold the others back, so the 3
    // wins; at exactly the end time the 1 counts again.
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 3);
    root.SetCurrentTime(root.GetCurrentTime() + KSDuration(30));
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 1);
    m_speed.SetRunFastUntil(kRemote, root.GetCurrentTime() + KSDuration(30));
    m_speed.SetRequestedSpeed(kRemote, 2);
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 2); // setting a speed cancels running fast
}

TEST_F(GameSpeedManagerTest, ThePlayersSpeedIsToldOnlyWhenItChanges) {
    NotificationLog log(m_speed);
    m_speed.AddPlayer(kLocal);
    m_speed.SetRequestedSpeed(kLocal, 2);
    EXPECT_EQ(m_speed.GetAndApplyEffectiveSpeed(), 2);
    EXPECT_EQ(m_speed.GetAndApplyEffectiveSpeed(), 2);
    m_speed.ApplySpeed(3); // not the minimum: ignored
    // Two calls with the same result send one notification, whose pointer argument carries the
    // speed itself.
    ASSERT_EQ(log.Codes(), std::vector<int32_t>{9007});
    EXPECT_EQ(reinterpret_cast<intptr_t>(log.received[0].second), 2);
    EXPECT_EQ(m_speed.GetAppliedSpeed(), 2);
}

TEST_F(GameSpeedManagerTest, ALocalPauseWaitsForTheEventThread) {
    m_speed.AddPlayer(kLocal);
    m_speed.SetRequestedSpeed(kLocal, 2);
    m_speed.GetAndApplyEffectiveSpeed();
    std::atomic<bool> applied{false};
    std::thread eventThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Set before the speed is applied, so a pause that returned without waiting would find it
        // still false.
        applied = true;
        m_speed.GetAndApplyEffectiveSpeed();
    });
    m_speed.SetRequestedSpeed(kLocal, 0);
    EXPECT_TRUE(applied);
    EXPECT_TRUE(m_speed.IsAcknowledged());
    eventThread.join();
    // Pausing again when paused does not wait.
    m_speed.SetRequestedSpeed(kLocal, 0);
    EXPECT_TRUE(m_speed.IsAcknowledged());
}

TEST_F(GameSpeedManagerTest, NobodyWaitsForAnEventThreadThatHasEnded) {
    m_speed.AddPlayer(kLocal);
    m_speed.SetRequestedSpeed(kLocal, 2);
    m_speed.SetEventThreadEnded();
    m_speed.SetRequestedSpeed(kLocal, 0);
    m_speed.PauseAll();
    EXPECT_FALSE(m_speed.IsAcknowledged());
    EXPECT_EQ(m_speed.GetMinimumRequestedSpeed(), 0);
}

} // namespace
