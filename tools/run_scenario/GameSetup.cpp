/*
 * Prepares the random generator and the human players for a game started without dialogs. A game
 * alone has its player written into the scenario database, while a game for two gets a settings
 * object that the caller starts the document with. Both give their persons the same staff support
 * value.
 */
#include "tools/run_scenario/GameSetup.h"

#include "foundation/KSRandom.h"
#include "network/setup/GNScenarioDetails.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"

#include <iterator>
#include <vector>

namespace {
constexpr uint8_t kActionMode = 1;
const char* const kPlayerName = "Player";
} // namespace

uint8_t GameSetup::SeedRandom(int32_t seed) {
    // Read before the mode is overwritten below, since the caller sets it back once the game has
    // started.
    const uint8_t mode = KSRandom::GetMode();
    KSRandom::Seed(seed);
    KSRandom::SetMode(kActionMode);
    return mode;
}

bool GameSetup::GivePlayerTheFirstCommand(CKepDatabase& database, const ScenScenario& scenario) {
    // A single human player in the database is enough to count as a saved game, and nothing is
    // changed then.
    if (database.GetObjectCount(ScenHumanPlayer::kClassID) != 0)
        return true;
    const auto& commands = scenario.GetCommands();
    ScenCommand* command = commands.empty() ? nullptr : commands.front().Get();
    // With no command to give, no player is added and the game still counts as new.
    if (command == nullptr)
        return false;
    auto* player = new ScenHumanPlayer;
    database.Add(player);
    player->ApplyNetworkSetup(kPlayerName, "");
    player->SetCommand(command);
    player->SetStaffSupport(kStaffSupport);
    return false;
}

GNGameSettings GameSetup::SettingsOfTwo(const ScenScenario& scenario, int32_t seed) {
    GNGameSettings settings;
    settings.multiplayer = 1;
    settings.seed = static_cast<uint32_t>(seed);
    settings.options.SetDefaults(scenario);
    // The host hands the sides' top commands out, side by side, in the order the persons logged in.
    GNScenarioDetails details;
    details.Fill(scenario);
    std::vector<int32_t> topCommands;
    for (const GNSideDescription& side : details.sides)
        if (!side.commands.empty())
            topCommands.push_back(side.commands.front().command);
    const char* const names[] = {kHostName, kJoinerName};
    // The shorter list decides. Sides without commands were skipped above, so if the second of
    // three sides has none, the joiner gets the third side's command.
    for (size_t index = 0; index < std::size(names) && index < topCommands.size(); ++index) {
        GNPlayerSettings& player = settings.players.emplace_back();
        player.name = names[index];
        player.command = topCommands[index];
        player.staffSupport = kStaffSupport;
    }
    return settings;
}
