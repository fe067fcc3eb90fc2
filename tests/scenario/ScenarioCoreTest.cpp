/*
 * Checks the small objects around a scenario: which scenario is current, the two-way link between
 * player and command, staff support notices, and the defaults of commanders and weather regions.
 * Each test builds its own ScenarioFixture, whose root becomes the current scenario for as long as
 * the fixture lives. Change counters show whether a setter really changed something.
 */
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

TEST(ScenarioCore, ScenarioIsCurrentWhileItLives) {
    // Holds only if no earlier test in the same process has left a scenario alive.
    EXPECT_EQ(ScenScenario::Get(), nullptr);
    {
        ScenarioFixture fixture;
        EXPECT_EQ(ScenScenario::Get(), &fixture.GetRoot());
    }
    EXPECT_EQ(ScenScenario::Get(), nullptr);
}

TEST(ScenarioCore, PlayersMoveBetweenCommandsKeepingBothLinks) {
    ScenarioFixture fixture;
    auto* first = fixture.Add<ScenCommand>();
    auto* second = fixture.Add<ScenCommand>();
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->SetCommand(first);
    EXPECT_EQ(first->GetPlayer(), player);
    const int32_t counter = player->GetChangeCounter();
    // Setting the command the player already has is no change, so the counter stands still.
    player->SetCommand(first);
    EXPECT_EQ(player->GetChangeCounter(), counter);
    // The move must also clear the old command's link, or two commands would name the same player.
    player->SetCommand(second);
    EXPECT_EQ(first->GetPlayer(), nullptr);
    EXPECT_EQ(second->GetPlayer(), player);
    EXPECT_EQ(player->GetCommand(), second);
    EXPECT_FALSE(player->IsComputer());
    EXPECT_TRUE(fixture.Add<ScenComputerPlayer>()->IsComputer());
    EXPECT_EQ(first->GetFirstColour(), KSColor(KSColor::kWhite));
    EXPECT_EQ(first->GetSecondColour(), KSColor(KSColor::kBlack));
}

TEST(ScenarioCore, StaffSupportChangesAreHeardByTheLocalPlayersObservers) {
    ScenarioFixture fixture;
    auto* player = fixture.Add<ScenHumanPlayer>();
    EXPECT_EQ(player->GetStaffSupport(), 1);
    NotificationLog log(*player);
    int32_t counter = player->GetChangeCounter();
    player->SetStaffSupport(1);
    EXPECT_EQ(player->GetChangeCounter(), counter);
    // The change is counted, but no notice goes out because the player is not yet the local one.
    player->SetStaffSupport(0);
    EXPECT_EQ(player->GetChangeCounter(), ++counter);
    EXPECT_TRUE(log.Codes().empty());
    LocalPlayerDocument document(player);
    EXPECT_TRUE(player->IsLocalPlayer());
    player->SetStaffSupport(1);
    EXPECT_EQ(log.Codes(), std::vector<int32_t>{ScenHumanPlayer::kStaffSupportChanged});
}

TEST(ScenarioCore, ANewCommanderIsAverageInEverything) {
    ScenarioFixture fixture;
    auto* commander = fixture.Add<ScenCommander>();
    // Raw 2048 is one half, as 4096 stands for 1.
    for (const CKepFloat rating : {commander->GetRating1(), commander->GetRating2(), commander->GetRating3(),
                                   commander->GetRating4(), commander->GetRating5()})
        EXPECT_EQ(rating.GetRaw(), 2048);
    EXPECT_EQ(commander->GetRank(), 0);
}

TEST(ScenarioCore, AWeatherRegionWithoutDaysIsClearInTheAfternoon) {
    ScenarioFixture fixture;
    const auto* region = fixture.Add<ScenWeatherRegion>();
    HourlyWeather weather;
    // Set to something other than clear, so that the check proves the call overwrites it.
    weather.baseType = 2;
    region->GetWeatherNow(weather);
    EXPECT_EQ(weather.baseType, 0);
    EXPECT_EQ(region->GetWeatherIndex(weather), 0);
    EXPECT_EQ(region->GetLightIndex(weather, region->GetMoonPhase()), 6);
}
