#pragma once

#include "network/handlers/NetMessageHandler.h"
#include "network/setup/GNGameSettings.h"
#include "network/setup/GNScenarioDetails.h"

#include <cstdint>
#include <memory>
#include <string>

class GNClient;
class GNFileHeaderMessage;
class GNFileWanted;
class GNScenarioDetailsMessage;
class GNStartGameMessage;
class GNTweakScenarioMessage;
class GNUpdatePlayerMessage;

// What the 131275004 notification carries: the scenario the host chose, as the set-up dialog shows it.
struct GNScenarioChoice {
    const GNScenarioDetails* details = nullptr;
    const GNScenarioOptions* options = nullptr;
    bool savedGame = false;
};

// A machine's side of the set-up of a game for two, a hook of its client until the game starts: it
// follows the host's set-up messages, finds the chosen file here, and starts the game. Whatever the
// host sends is checked against the scenario the host described before it is kept.
class GNClientGameSetupManager : public NetMessageHook {
public:
    static constexpr const char* kCouldNotFindText = "Couldn't find the scenario file";

    explicit GNClientGameSetupManager(GNClient& client);
    ~GNClientGameSetupManager() override;

    bool OnMessage(NetMessage* message) override;

    uint32_t GetScenarioSerial() const { return m_scenarioSerial; }
    const std::string& GetPath() const { return m_path; }
    // The host's own client takes the host's choice instead of searching.
    void SetPath(const std::string& path) { m_path = path; }
    const GNScenarioDetails& GetDetails() const { return m_details; }
    bool HasDetails() const { return m_hasDetails; }
    bool IsLocked() const { return m_locked; }
    // Whether the options fit the described scenario, by the rule the options are applied with.
    static bool OptionsFit(const GNScenarioOptions& options, const GNScenarioDetails& details);
    // -1, or a command the details list.
    static bool CommandFits(int32_t command, const GNScenarioDetails& details);

private:
    bool OnScenarioDetails(GNScenarioDetailsMessage& message);
    bool OnFileHeader(GNFileHeaderMessage& header);
    bool OnUpdatePlayer(GNUpdatePlayerMessage& message);
    bool OnTweakScenario(GNTweakScenarioMessage& message);
    void OnStartGame(GNStartGameMessage& message);
    bool OpenGameDocument();
    void CollectPlayers();

    GNClient& m_client;
    uint32_t m_scenarioSerial = 0;
    std::string m_path;
    GNScenarioDetails m_details;
    bool m_hasDetails = false;
    bool m_locked = false;
    // Shared with the receiver of a transfer, which may outlive this manager.
    std::shared_ptr<GNFileWanted> m_wanted;
};
