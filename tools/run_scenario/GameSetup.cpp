#include "tools/run_scenario/GameSetup.h"

#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"

namespace {
constexpr uint8_t kActionMode = 1;
const char* const kPlayerName = "Player";
} // namespace

uint8_t GameSetup::SeedRandom(int32_t seed) {
    const uint8_t mode = KSRandom::GetMode();
    KSRandom::Seed(seed);
    KSRandom::SetMode(kActionMode);
    return mode;
}

bool GameSetup::GivePlayerTheFirstCommand(CKepDatabase& database, const ScenScenario& scenario) {
    if (database.GetObjectCount(ScenHumanPlayer::kClassID) != 0)
        return true;
    const auto& commands = scenario.GetCommands();
    ScenCommand* command = commands.empty() ? nullptr : commands.front().Get();
    if (command == nullptr)
        return false;
    auto* player = new ScenHumanPlayer;
    database.Add(player);
    player->ApplyNetworkSetup(kPlayerName, "");
    player->SetCommand(command);
    player->SetStaffSupport(kStaffSupport);
    return false;
}
