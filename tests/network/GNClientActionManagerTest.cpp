#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNActionManager.h"
#include "network/multiplayer/GNClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

void DeliverPermission(GNClientActionManager& manager) {
    CPtr<GNStepNextMinuteMessage> step(new GNStepNextMinuteMessage);
    manager.OnMessage(step.Get());
}

TEST(GNClientActionManagerTest, AWaitEndsWithThePermissionOrTheTime) {
    GNClient client;
    GNClientActionManager manager(client);
    EXPECT_FALSE(manager.WaitForStep(5));

    DeliverPermission(manager);
    EXPECT_TRUE(manager.WaitForStep(0));
    std::vector<CPtr<GNMessage>> actions;
    manager.TakeActionsForMinute(actions);
    EXPECT_FALSE(manager.WaitForStep(0));
}

// The game clock sleeps while it waits for the host; the permission must wake it, or every minute
// of a game for two would last as long as the wait.
TEST(GNClientActionManagerTest, APermissionFromTheNetworkWakesTheWaitingClock) {
    GNClient client;
    GNClientActionManager manager(client);
    constexpr uint32_t kLongWait = 20000;
    auto clock = std::async(std::launch::async, [&] {
        const auto start = steady_clock::now();
        const bool permitted = manager.WaitForStep(kLongWait);
        return std::make_pair(permitted, steady_clock::now() - start);
    });
    // The permission must come while the clock sleeps, not before it begins to wait.
    const auto deadline = steady_clock::now() + milliseconds(kLongWait / 4);
    while (!manager.IsClockWaiting() && steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(manager.IsClockWaiting());
    DeliverPermission(manager);
    const auto [permitted, waited] = clock.get();
    EXPECT_TRUE(permitted);
    EXPECT_LT(waited, milliseconds(kLongWait / 2));
}

} // namespace
