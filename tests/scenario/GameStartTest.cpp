#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>

TEST(GameStart, Explore) {
    SampleBattleFixture battle;
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    EXPECT_TRUE(root.StartGame());
    std::cout << "queue " << root.GetEventQueue().size() << " time " << root.GetCurrentTime().GetMinutes()
              << "\n";
}
