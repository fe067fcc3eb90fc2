/*
 * Checks that game settings turn a loaded scenario document into a running game. StartGame seeds
 * the random generator, applies the options and gives the local player a command; for a saved game
 * it takes the player from the document instead. The fixture opens a document from an edited copy
 * of the game data and hands it to a single player network, through which the tests reach the
 * scenario. The generator's state is shared by the whole process, so several tests check the mode
 * it is left in after a start.
 */
#include "network/setup/GNGameSettings.h"
#include "foundation/KSException.h"
#include "foundation/KSRandom.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "network/messages/GNGameMessages.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tests/fixtures/GameDataFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

ScenScenario& RootOf(CKepDatabase& database) {
    return *dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
}

ScenSide& SideOf(CKepDatabase& database, size_t index) {
    return *RootOf(database).GetSides()[index].Get();
}

// With listed false the schedule exists in the database but not in the side's own list, which
// gives a side a current schedule that its list of kinds cannot explain.
ScenReinforcementSchedule* AddSchedule(CKepDatabase& database, ScenSide& side, int32_t kind,
                                       bool listed = true) {
    auto* schedule = new ScenReinforcementSchedule;
    database.Add(schedule);
    schedule->SetKind(kind);
    if (listed)
        side.AddReinforcementSchedule(schedule);
    return schedule;
}

// Side 0 offers kinds 0 (two schedules, so that choosing one draws) and 1, then no reinforcements.
void AddSchedules(CKepDatabase& database) {
    ScenSide& side = SideOf(database, 0);
    AddSchedule(database, side, 0);
    AddSchedule(database, side, 0);
    AddSchedule(database, side, 1);
}

// The fixture battle saved by a single player, who plays the second command.
void MakeSavedGame(CKepDatabase& database) {
    auto* player = new ScenHumanPlayer;
    database.Add(player);
    player->SetCommand(RootOf(database).GetCommands()[1].Get());
}

// Each test gets its own data folder, edited before the document is opened; kind 0 opens it as a
// new scenario and kind 1 as a saved game. Fast mode belongs to a shared instance, so the
// destructor turns it off again for the tests that follow, after the network has been shut down.
class GNGameSettingsTest : public ::testing::Test {
protected:
    explicit GNGameSettingsTest(const GameDataFolder::Edit& edit = AddSchedules, int32_t kind = 0)
        : m_kind(kind), m_folder(edit) {
        TestFile::Instance().SetFastMode(true);
        Open();
    }
    ~GNGameSettingsTest() override {
        m_network->Shutdown();
        TestFile::Instance().SetFastMode(false);
    }

    // Gives the network a newly loaded document, so that a test can start over from the unchanged
    // file. The accessors below ask the network each time and follow the change; references
    // obtained earlier do not.
    void Open() {
        m_network->SetDocument(
            Win32GameDocument::CreateForKind(m_folder.ScenarioFile(), m_kind, {m_folder.Path(), {}, {}}));
    }
    Win32GameDocument& Document() const { return *m_network->GetDocument(); }
    CKepDatabase& Database() const { return Document().GetScenarioDatabase(); }
    ScenScenario& Scenario() const { return *Document().GetScenario(); }
    int32_t CommandId(size_t index) const { return Scenario().GetCommands()[index]->GetObjectID(); }

    // A new game of the second side, staff support on, with options that differ from the defaults.
    GNGameSettings NewGameSettings(uint32_t seed) const {
        GNGameSettings settings;
        settings.seed = seed;
        // Must come before the lines that index sides, because it provides one entry for each side
        // of the scenario.
        settings.options.SetDefaults(Scenario());
        settings.options.weather = 1;
        settings.options.ordersDelay = kFixedHalf;
        settings.options.sides[0].scheduleIndex = 0;
        settings.options.sides[1].supplyLevel = 2;
        GNPlayerSettings player;
        player.name = "Ann";
        player.command = CommandId(1);
        player.staffSupport = 1;
        settings.players = {player};
        return settings;
    }

    int32_t m_kind;
    GameDataFolder m_folder;
    // Declared after m_folder and so destroyed before it, while the files of the document still
    // exist.
    std::unique_ptr<GNSinglePlayerNetwork> m_network = GNSinglePlayerNetwork::Create();
};

TEST_F(GNGameSettingsTest, APlayerTakesHisCommandOnlyWhenTheDatabaseHasIt) {
    GNPlayerSettings settings;
    settings.command = 99999;
    EXPECT_EQ(settings.Apply(Database()), nullptr);
    // A refused command must not leave behind a player without one.
    EXPECT_EQ(Database().CountObjectsOfKind(ScenHumanPlayer::kClassID), 0);

    settings.name = "Ann";
    settings.command = CommandId(1);
    settings.staffSupport = 0;
    settings.playerOption = 4;
    ScenHumanPlayer* player = settings.Apply(Database());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetName(), "Ann");
    EXPECT_EQ(player->GetSkillLevel(), 4);
    EXPECT_EQ(player->GetStaffSupport(), 0);
    EXPECT_EQ(player->GetCommand(), Scenario().GetCommands()[1].Get());
    // The link is checked from both ends, from the player to the command and back.
    EXPECT_EQ(Scenario().GetCommands()[1]->GetPlayer(), player);
    // The same command again keeps its player.
    settings.name = "Bea";
    EXPECT_EQ(settings.Apply(Database()), player);
    EXPECT_EQ(player->GetName(), "Bea");
}

// Options that do not fit the scenario change nothing of it.
TEST_F(GNGameSettingsTest, OptionsThatDoNotFitTheScenarioAreRefusedWhole) {
    const GNGameSettings good = NewGameSettings(1);
    // Each entry spoils one thing in options that otherwise fit. Side 1 has no schedules, so its
    // only valid index is 0, for no reinforcements, and 1 is already too high. Supply level 2 is
    // still accepted elsewhere in these tests, so 3 is the first value above the range.
    const std::vector<std::pair<const char*, std::function<void(GNScenarioOptions&)>>> faults = {
        {"one side short", [](GNScenarioOptions& o) { o.sides.pop_back(); }},
        {"a side too many", [](GNScenarioOptions& o) { o.sides.emplace_back(); }},
        {"a schedule beyond the kinds", [](GNScenarioOptions& o) { o.sides[1].scheduleIndex = 1; }},
        {"a negative schedule", [](GNScenarioOptions& o) { o.sides[0].scheduleIndex = -1; }},
        {"supply 3", [](GNScenarioOptions& o) { o.sides[0].supplyLevel = 3; }},
        {"weather 4", [](GNScenarioOptions& o) { o.weather = 4; }},
        {"a delay above 1", [](GNScenarioOptions& o) { o.ordersDelay = CKepFloat(2); }},
    };
    const int32_t weather = Scenario().GetWeatherSetting();
    for (const auto& [name, spoil] : faults) {
        // A new copy for each fault, so that the faults do not add up.
        GNScenarioOptions options = good.options;
        spoil(options);
        try {
            options.Apply(Scenario());
            ADD_FAILURE() << name;
        } catch (const KSException& problem) {
            EXPECT_STREQ(problem.what(), "The game settings do not match the scenario.") << name;
        }
        // Apply has to check everything before it writes anything. The options also carry valid
        // values, such as schedule index 0 for side 0, and these must not reach the scenario when
        // another value is refused.
        EXPECT_EQ(Scenario().GetWeatherSetting(), weather) << name;
        EXPECT_EQ(SideOf(Database(), 0).GetCurrentReinforcementSchedule(), nullptr) << name;
    }
}

TEST_F(GNGameSettingsTest, ASavedGamesScheduleIsFoundAmongItsSidesKinds) {
    ScenSide& side = SideOf(Database(), 0);
    // The third schedule is of kind 1. The index counts kinds and not schedules, so with the kinds
    // 0, 0, 1 the expected result is 1 and not 2.
    side.SetCurrentReinforcementSchedule(side.GetReinforcementSchedules()[2].Get());
    side.SetSupplyLevel(1);
    SideOf(Database(), 1)
        .SetCurrentReinforcementSchedule(AddSchedule(Database(), SideOf(Database(), 1), 2, false));
    Scenario().SetOption2(0);
    GNScenarioOptions options;
    // One entry more than the scenario has sides: reading must bring the list down to two.
    options.sides = {GNSideOptions(), GNSideOptions(), GNSideOptions()};
    options.ReadFromScenario(Scenario());
    ASSERT_EQ(options.sides.size(), 2u);
    EXPECT_EQ(options.sides[0].scheduleIndex, 1);
    EXPECT_EQ(options.sides[0].supplyLevel, 1);
    // Kind 2 is not among the second side's kinds: the index stays.
    EXPECT_EQ(options.sides[1].scheduleIndex, 0);
    EXPECT_EQ(options.weather, 0);
}

TEST_F(GNGameSettingsTest, ANewGameStartsWithItsSeedOptionsAndPlayerAndLeavesActionMode) {
    GNGameSettings settings = NewGameSettings(0x01234567);
    settings.StartGame(Document());
    EXPECT_EQ(KSRandom::GetStartValue(), 0x01234567);
    EXPECT_EQ(KSRandom::GetMode(), 0);
    EXPECT_EQ(settings.resuming, 0);
    EXPECT_TRUE(Document().IsRunning());
    EXPECT_EQ(Scenario().GetWeatherSetting(), 1);
    EXPECT_EQ(Scenario().GetOrdersDelay(), kFixedHalf);
    ASSERT_NE(SideOf(Database(), 0).GetCurrentReinforcementSchedule(), nullptr);
    // Only the kind is certain here: two schedules have kind 0, and the generator draws one of
    // them.
    EXPECT_EQ(SideOf(Database(), 0).GetCurrentReinforcementSchedule()->GetKind(), 0);
    EXPECT_EQ(SideOf(Database(), 1).GetSupplyLevel(), 2);
    ScenHumanPlayer* local = Document().GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetCommand()->GetObjectID(), CommandId(1));
    EXPECT_EQ(local->GetName(), "Ann");
    EXPECT_EQ(local->GetStaffSupport(), 1);
}

TEST_F(GNGameSettingsTest, AStartThatFailsStillLeavesActionMode) {
    GNGameSettings settings = NewGameSettings(5);
    // Outside the accepted weather settings, so applying the options throws in the middle of the
    // start. The mode must be put back on this path too, or it would carry over into whatever uses
    // the generator next.
    settings.options.weather = 7;
    EXPECT_THROW(settings.StartGame(Document()), KSException);
    EXPECT_EQ(KSRandom::GetMode(), 0);
    EXPECT_FALSE(Document().IsRunning());
}

TEST_F(GNGameSettingsTest, TwoStartsWithOneSeedGoAlike) {
    std::vector<GNMinuteReport> reports;
    std::vector<int32_t> schedules;
    for (int run = 0; run < 2; ++run) {
        if (run != 0)
            Open();
        GNGameSettings settings = NewGameSettings(777);
        settings.StartGame(Document());
        Document().StopGame();
        GNMinuteReport report;
        report.Fill(Scenario());
        reports.push_back(report);
        // Object ids are compared because the two runs use different documents, whose pointers say
        // nothing about each other.
        schedules.push_back(SideOf(Database(), 0).GetCurrentReinforcementSchedule()->GetObjectID());
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(schedules[0], schedules[1]);
    // The state has moved away from the seed, so something was drawn; without a draw, equal
    // reports would prove little.
    EXPECT_NE(reports[0].randomState, 777u);
}

// Opens the data as a saved game in which a person already plays the second command.
class GNSavedGameSettingsTest : public GNGameSettingsTest {
protected:
    GNSavedGameSettingsTest() : GNGameSettingsTest(MakeSavedGame, 1) {}
};

TEST_F(GNSavedGameSettingsTest, ASavedGameResumesWithTheFirstCommandAPersonPlays) {
    GNGameSettings settings;
    settings.seed = 3;
    // A new game would be refused with this weather. The start succeeds, so a resumed game does
    // not apply the options given here, and the empty player list does no harm either.
    settings.options.weather = 9;
    settings.StartGame(Document());
    EXPECT_EQ(settings.resuming, 1);
    ASSERT_NE(Document().GetLocalPlayer(), nullptr);
    EXPECT_EQ(Document().GetLocalPlayer()->GetCommand()->GetObjectID(), CommandId(1));
    EXPECT_EQ(KSRandom::GetMode(), 0);
}

} // namespace

namespace {

// A zero seed would hold the generator at zero for the whole game; the tick count never gives one.
TEST(GNGameSettingsSeedTest, TheTickCountSeedsAGeneratorThatMoves) {
    // The cases fit keeping the low 28 bits and turning zero into 1: 0x10000000 has no low bits
    // left and gives 1, while 0xFFFFFFFF gives 0x0FFFFFFF.
    const struct {
        uint32_t ticks;
        uint32_t seed;
    } cases[] = {{0, 1}, {0x10000000, 1}, {5, 5}, {0xFFFFFFFF, 0x0FFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(GNGameSettings::SeedFromTicks(c.ticks), c.seed) << c.ticks;
}

} // namespace
