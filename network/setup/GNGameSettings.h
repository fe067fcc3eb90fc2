#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepStorable.h"

#include <cstdint>
#include <string>
#include <vector>

class CKepDatabase;
class GameDocument;
class ScenHumanPlayer;
class ScenScenario;
class ScenSide;

// The choices made before a game starts. The same records fill the set-up dialogs, travel in the
// set-up messages of a game for two, and are applied to the freshly loaded scenario when the game
// starts. Reading refuses counts and values no scenario can have, before anything is allocated.

// A player's preferences: nothing yet, kept for its place on the wire.
class GNPlayerPreferences : public CKepStorable {
public:
    void Serialize(CKepArchive&) override {}
};

class GNPlayerSettings : public CKepStorable {
public:
    static constexpr const char* kDefaultName = "Anonymous";

    void Serialize(CKepArchive& archive) override;
    // The human player who now plays the command (made when the command has none); null when the
    // database has no such command.
    ScenHumanPlayer* Apply(CKepDatabase& database) const;

    std::string name = kDefaultName;
    std::string secondText;
    int32_t command = -1;
    int32_t playerOption = 2;
    int32_t staffSupport = 0;
    GNPlayerPreferences preferences;
};

class GNSideOptions : public CKepStorable {
public:
    static constexpr int32_t kSupplyLevels = 3;

    void Serialize(CKepArchive& archive) override;
    // The reinforcement schedule of the kind at scheduleIndex of the side's kinds, and the supply.
    void Apply(ScenSide& side) const;

    int32_t scheduleIndex = 0;
    int32_t supplyLevel = 0;
};

class GNScenarioOptions : public CKepStorable {
public:
    static constexpr int32_t kHistoricalWeather = 3;
    static constexpr int32_t kWeatherChoices = 4;
    static constexpr int32_t kMaxSides = 16;
    static constexpr const char* kSettingsSection = "Scenario Settings";
    static constexpr const char* kOrdersDelayEntry = "Orders Delay";

    void Serialize(CKepArchive& archive) override;
    // A new game: historical weather, no orders delay unless the profile keeps one, every side at
    // its first schedule kind and historical supply.
    void SetDefaults(const ScenScenario& scenario);
    // A saved game: the choices the scenario carries.
    void ReadFromScenario(const ScenScenario& scenario);
    // Throws KSException, changing nothing, when the options do not fit the scenario.
    void Apply(ScenScenario& scenario) const;
    // The profile keeps the delay as a whole percentage; a missing value leaves the delay as it is.
    void LoadOrdersDelay();
    void SaveOrdersDelay() const;

    int32_t weather = kHistoricalWeather;
    CKepFloat ordersDelay;
    std::vector<GNSideOptions> sides;

private:
    void CheckFits(const ScenScenario& scenario) const;
};

class GNGameSettings : public CKepStorable {
public:
    static constexpr int32_t kMaxPlayers = 16;

    void Serialize(CKepArchive& archive) override;
    // Seeds the generator, applies the options to a new game, makes the players and starts the
    // document's game. The generator leaves its action mode on every path.
    void StartGame(GameDocument& document);
    // The seed of a new game from the tick count. The generator never leaves a zero state (every
    // draw would be 0 and no force would ever pass a chance roll), so a count whose seed bits are
    // all clear seeds 1.
    static uint32_t SeedFromTicks(uint32_t ticks);
    static constexpr uint32_t kSeedMask = 0x0FFFFFFF;

    int32_t multiplayer = 0;
    int32_t resuming = 0;
    GNScenarioOptions options;
    uint32_t seed = 0;
    std::vector<GNPlayerSettings> players;

private:
    ScenHumanPlayer* SetUpPlayers(GameDocument& document) const;
};

// The upper limit of a value read from a peer: NetDataErrorException above it (or below 0).
void CheckReadLimit(int64_t value, int64_t limit);

// Reads or writes a vector of records as a count and the records; a count read beyond the limit,
// or beyond what the archive still holds, is refused before anything is allocated.
template <class Record>
void SerializeRecords(CKepArchive& archive, std::vector<Record>& records, int32_t maxCount,
                      uint32_t leastBytesEach) {
    int32_t count = static_cast<int32_t>(records.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        CheckReadLimit(count, maxCount);
        archive.CheckCount(count, leastBytesEach);
        records.resize(static_cast<size_t>(count));
    }
    for (Record& record : records)
        record.Serialize(archive);
}
