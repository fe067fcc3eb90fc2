/*
 * Turns the choices made before a game into a started one. SetDefaults or ReadFromScenario fill
 * the options, and the Serialize methods carry the records over an archive. StartGame then seeds
 * the generator, applies the options to a new scenario, puts players at their commands and starts
 * the document. Limits known beforehand are checked on reading; those that depend on the loaded
 * scenario wait for CheckFits.
 */
#include "network/setup/GNGameSettings.h"

#include "foundation/KSException.h"
#include "foundation/KSRandom.h"
#include "game/GameDocument.h"
#include "game/GameResumeState.h"
#include "network/messages/NetException.h"
#include "persistence/CKepDatabase.h"
#include "platform/framework/CWinApp.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

#include <algorithm>

namespace {

constexpr const char* kSettingsMismatch = "The game settings do not match the scenario.";
// The least bytes a record takes on the wire: a side's options, a player's settings.
constexpr uint32_t kSideOptionsBytes = 5;
// Four bytes each for two empty strings and the command, and one for each of the two options; the
// preferences write nothing. A field added to GNPlayerSettings::Serialize changes this sum.
constexpr uint32_t kPlayerSettingsBytes = 14;
constexpr int32_t kMissingOrdersDelay = -1;
constexpr uint8_t kActionMode = 1;
constexpr uint8_t kIdleMode = 0;

std::vector<int32_t> ScheduleKindsOf(const ScenSide& side) {
    std::vector<int32_t> kinds;
    side.GetScheduleKinds(kinds);
    return kinds;
}

int32_t CurrentScheduleKind(const ScenSide& side) {
    const ScenReinforcementSchedule* schedule = side.GetCurrentReinforcementSchedule();
    return schedule ? schedule->GetKind() : ScenSide::kNoReinforcements;
}

bool IsWithin(int32_t value, int32_t count) {
    return value >= 0 && value < count;
}

// The generator leaves action mode however the start ends.
class ActionModeScope {
public:
    // The destructor also runs when the start throws, so the mode is reset on that path too.
    ActionModeScope() { KSRandom::SetMode(kActionMode); }
    ~ActionModeScope() { KSRandom::SetMode(kIdleMode); }
    ActionModeScope(const ActionModeScope&) = delete;
    ActionModeScope& operator=(const ActionModeScope&) = delete;
};

} // namespace

// The wide parameters take both signed and unsigned 32-bit values unchanged, so a negative count
// stays negative and is refused.
void CheckReadLimit(int64_t value, int64_t limit) {
    if (value < 0 || value > limit)
        throw NetDataErrorException();
}

void GNPlayerSettings::Serialize(CKepArchive& archive) {
    archive.SerializeString(name);
    archive.SerializeString(secondText);
    archive.SerializeLong(command);
    archive.SerializeAsByte(playerOption);
    archive.SerializeAsByte(staffSupport);
    preferences.Serialize(archive);
}

ScenHumanPlayer* GNPlayerSettings::Apply(CKepDatabase& database) const {
    // The cast gives null both for a missing object and for one that is not a command.
    auto* scenCommand = dynamic_cast<ScenCommand*>(database.LoadByID(ScenCommand::kClassID, command));
    if (scenCommand == nullptr)
        return nullptr;
    auto* player = dynamic_cast<ScenHumanPlayer*>(scenCommand->GetPlayer());
    // A command with no player, or with one who is not human, gets a new human player. Only a
    // player made here receives secondText; one already there is given just the name and the two
    // options.
    if (player == nullptr) {
        player = new ScenHumanPlayer;
        database.Add(player);
        player->ApplyNetworkSetup(name, secondText);
        player->SetCommand(scenCommand);
    }
    player->SetName(name);
    player->SetSkillLevel(playerOption);
    player->SetStaffSupport(staffSupport);
    return player;
}

void GNSideOptions::Serialize(CKepArchive& archive) {
    // The index is not limited here, because its bound is the number of schedule kinds of a side
    // the archive does not know. CheckFits tests it later.
    archive.SerializeLong(scheduleIndex);
    archive.SerializeAsByte(supplyLevel);
    if (!archive.IsStoring())
        CheckReadLimit(supplyLevel, kSupplyLevels - 1);
}

void GNSideOptions::Apply(ScenSide& side) const {
    const std::vector<int32_t> kinds = ScheduleKindsOf(side);
    // The index counts within this side's kinds and is not itself a kind: with kinds 0 and 2,
    // index 1 chooses kind 2. A bad index makes at() throw, which CheckFits prevents when the call
    // comes from GNScenarioOptions::Apply.
    side.ChooseReinforcementSchedule(kinds.at(static_cast<size_t>(scheduleIndex)));
    side.SetSupplyLevel(supplyLevel);
}

void GNScenarioOptions::Serialize(CKepArchive& archive) {
    SerializeRecords(archive, sides, kMaxSides, kSideOptionsBytes);
    archive.SerializeAsByte(weather);
    if (!archive.IsStoring())
        CheckReadLimit(weather, kWeatherChoices - 1);
    // The delay travels as its raw fixed-point number, so both ends hold exactly the same value.
    // Its range of 0 to 1 is tested only in CheckFits.
    int32_t delay = ordersDelay.GetRaw();
    archive.SerializeLong(delay);
    ordersDelay = CKepFloat::FromRaw(delay);
}

void GNScenarioOptions::SetDefaults(const ScenScenario& scenario) {
    weather = kHistoricalWeather;
    ordersDelay = CKepFloat();
    sides.assign(scenario.GetSides().size(), GNSideOptions());
    // Must follow the reset of ordersDelay above, which would otherwise wipe out the value kept in
    // the profile.
    LoadOrdersDelay();
}

void GNScenarioOptions::ReadFromScenario(const ScenScenario& scenario) {
    weather = scenario.GetWeatherSetting();
    ordersDelay = scenario.GetOrdersDelay();
    const auto& scenarioSides = scenario.GetSides();
    // Entries that survive the resize keep their old values where the side is null or its current
    // kind is not among its kinds.
    sides.resize(scenarioSides.size());
    for (size_t index = 0; index < sides.size(); ++index) {
        const ScenSide* side = scenarioSides[index].Get();
        if (side == nullptr)
            continue;
        sides[index].supplyLevel = side->GetSupplyLevel();
        const std::vector<int32_t> kinds = ScheduleKindsOf(*side);
        const auto found = std::find(kinds.begin(), kinds.end(), CurrentScheduleKind(*side));
        if (found != kinds.end())
            sides[index].scheduleIndex = static_cast<int32_t>(found - kinds.begin());
    }
}

void GNScenarioOptions::CheckFits(const ScenScenario& scenario) const {
    const auto& scenarioSides = scenario.GetSides();
    bool fits = sides.size() == scenarioSides.size() && IsWithin(weather, kWeatherChoices) &&
                ordersDelay >= CKepFloat() && ordersDelay <= CKepFloat(1);
    // The loop stops at the first misfit and never runs when the sizes differ, so scenarioSides is
    // not indexed past its end. A side without schedule kinds never fits, as no index lies within
    // a count of 0.
    for (size_t index = 0; fits && index < sides.size(); ++index) {
        const ScenSide* side = scenarioSides[index].Get();
        fits = side != nullptr && IsWithin(sides[index].supplyLevel, GNSideOptions::kSupplyLevels) &&
               IsWithin(sides[index].scheduleIndex, static_cast<int32_t>(ScheduleKindsOf(*side).size()));
    }
    if (!fits)
        throw KSException(kSettingsMismatch);
}

void GNScenarioOptions::Apply(ScenScenario& scenario) const {
    // Everything is checked before the first change, so a misfit in the last side leaves the
    // earlier ones untouched.
    CheckFits(scenario);
    const auto& scenarioSides = scenario.GetSides();
    for (size_t index = 0; index < sides.size(); ++index)
        sides[index].Apply(*scenarioSides[index].Get());
    scenario.SetOption2(weather);
    scenario.SetOption1(ordersDelay);
}

void GNScenarioOptions::LoadOrdersDelay() {
    const CWinApp* application = AfxGetApp();
    if (application == nullptr)
        return;
    // The fallback of -1 tells a missing entry from a stored 0, which is a real choice of no
    // delay.
    const auto percent =
        static_cast<int32_t>(const_cast<CWinApp*>(application)
                                 ->GetProfileInt(kSettingsSection, kOrdersDelayEntry, kMissingOrdersDelay));
    if (percent != kMissingOrdersDelay)
        ordersDelay = CKepFloat(percent) / CKepFloat(100);
}

// Only whole percents survive the profile: 0.356 becomes 35.6, then 36.1, is written as 36 and
// loads again as 0.36.
void GNScenarioOptions::SaveOrdersDelay() const {
    CWinApp* application = AfxGetApp();
    if (application == nullptr)
        return;
    // The percentage rounded to the nearest whole: half a unit added, then cut.
    const int32_t percent = ToInt(ordersDelay * CKepFloat(100) + kFixedHalf);
    application->WriteProfileInt(kSettingsSection, kOrdersDelayEntry, percent);
}

void GNGameSettings::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(multiplayer);
    archive.SerializeAsByte(resuming);
    options.Serialize(archive);
    archive.SerializeLong(seed);
    SerializeRecords(archive, players, kMaxPlayers, kPlayerSettingsBytes);
}

uint32_t GNGameSettings::SeedFromTicks(uint32_t ticks) {
    // The mask keeps the low 28 bits: 0x10000005 gives 5, while 0x30000000 gives 0 and so seeds 1.
    const uint32_t seed = ticks & kSeedMask;
    return seed != 0 ? seed : 1;
}

void GNGameSettings::StartGame(GameDocument& document) {
    KSRandom::Seed(static_cast<int32_t>(seed));
    const ActionModeScope actionMode;
    CKepDatabase& database = document.GetScenarioDatabase();
    // Human players in the database mark a saved game, whatever resuming held before. The count
    // must be taken before SetUpPlayers, which may add human players and make a new game look
    // saved.
    resuming = database.CountObjectsOfKind(ScenHumanPlayer::kClassID) > 0 ? 1 : 0;
    if (resuming == 0)
        options.Apply(*document.GetScenario());
    ScenHumanPlayer* local = SetUpPlayers(document);
    if (multiplayer == 0) {
        document.StartSinglePlayer(resuming != 0);
    } else {
        document.StartMultiPlayer(local, resuming != 0);
    }
    // A saved game draws on, and its forces and sides see, from where it was saved.
    if (resuming != 0) {
        document.RestoreRandomState();
        GameResumeState::Restore(database);
    }
}

ScenHumanPlayer* GNGameSettings::SetUpPlayers(GameDocument& document) const {
    ScenHumanPlayer* local = nullptr;
    for (const auto& entry : document.GetScenario()->GetCommands()) {
        ScenCommand* command = entry.Get();
        if (command == nullptr)
            continue;
        // In a game for one, a person already at a command is the local player and is returned
        // with his name and options unchanged. When no such person turns up, the settings below
        // provide him.
        if (multiplayer == 0) {
            if (auto* player = dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()))
                return player;
        }
        const auto settings =
            std::find_if(players.begin(), players.end(), [command](const GNPlayerSettings& s) {
                return s.command == command->GetObjectID();
            });
        if (settings == players.end())
            continue;
        ScenHumanPlayer* player = settings->Apply(document.GetScenarioDatabase());
        // The first record in players is the local player's, so their order matters. The result
        // stays null when no command of the scenario matches that record.
        if (settings == players.begin())
            local = player;
    }
    return local;
}
