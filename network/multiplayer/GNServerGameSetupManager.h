#pragma once

#include "foundation/KSObserver.h"
#include "network/handlers/NetMessageHandler.h"
#include "network/setup/GNFileSpec.h"
#include "network/setup/GNGameSettings.h"
#include "network/setup/GNScenarioDetails.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class GameDocument;
class GNChangeCommandMessage;
class GNClientHelloMessage;
class GNScenarioAckMessage;
class GNServer;
class GNServerUser;
class GNUpdatePlayerMessage;
class ScenScenario;

// The host's side of the set-up of a game for two, the server's first hook: it admits players,
// publishes the chosen scenario or saved game with its options, settles who plays which side, and
// starts the game once everything is ready.
class GNServerGameSetupManager : public NetMessageHook, public KSObserver {
public:
    static constexpr const char* kNotSameGameText =
        "You cannot join this game because you aren't running the same game!";
    static constexpr const char* kTwoPlayersText =
        "You cannot join this game because there are already 2 players.";
    static constexpr const char* kLockedText = "You cannot join this game because it is locked.";
    static constexpr const char* kNoScenarioReason = "No scenario or saved-game chosen.";
    static constexpr const char* kNotLoggedInReason = "Not all users have logged in.";
    static constexpr const char* kWaitingReason = "Waiting for an opponent.";
    static constexpr int32_t kMaxPlayers = 2;

    explicit GNServerGameSetupManager(GNServer& server);
    ~GNServerGameSetupManager() override;

    bool OnMessage(NetMessage* message) override;
    void ReceiveNotification(int32_t, void*) override {}

    // The host picked a scenario or saved game, opened as the game (which stays the caller's).
    void ChooseScenario(GameDocument& game, const std::string& path, bool savedGame);
    void TweakScenario(const GNScenarioOptions& newOptions);
    void SetLock(bool value);
    // True when the game can start; else the reasons the host is shown.
    bool CanStartGame(std::vector<std::string>& reasons);
    void RequestStart();

    // The reason a hello of that version is refused for.
    static std::string IncompatibleVersionText(uint32_t helloVersion, uint32_t hostVersion);
    // The top command of every side, in side order; a side of which no command is a person's offers
    // none.
    std::vector<int32_t> CandidateCommands() const;
    void AssignDefaultCommand(GNServerUser& user);

    bool IsLocked() const { return m_locked; }
    bool IsStartRequested() const { return m_startRequested; }
    uint32_t GetScenarioSerial() const { return m_scenarioSerial; }
    ScenScenario* GetScenario() const { return m_scenario; }
    // The host's game; null until one is chosen.
    GameDocument* GetGame() const { return m_game; }
    const GNFileSpec& GetFileSpec() const { return m_fileSpec; }
    const std::string& GetPath() const { return m_path; }
    bool IsSavedGame() const { return m_savedGame != 0; }
    const GNScenarioOptions& GetOptions() const { return m_options; }

private:
    void OnClientHello(GNClientHelloMessage& hello);
    void OnScenarioAck(GNScenarioAckMessage& ack);
    void OnUpdatePlayer(GNUpdatePlayerMessage& update);
    void OnChangeCommand(GNChangeCommandMessage& change);
    // The refusal reason of a hello, or empty when it is accepted.
    std::string RefusalOf(const GNClientHelloMessage& hello) const;
    void Refuse(GNClientHelloMessage& hello, const std::string& reason);
    void Accept(GNClientHelloMessage& hello, GNServerUser& user);
    void SendUserList(GNServerUser& user);
    void SendScenarioDetails(NetMessage* received);
    CPtr<GNUpdatePlayerMessage> UpdatePlayerOf(const GNServerUser& user) const;
    void BroadcastUpdatePlayer(const GNServerUser& user);
    GNServerUser* HolderOf(int32_t command, const GNServerUser* except) const;
    bool IsCandidate(int32_t command) const;
    void StartIfReady();

    GNServer& m_server;
    bool m_locked = false;
    uint32_t m_scenarioSerial = 0;
    GameDocument* m_game = nullptr;
    ScenScenario* m_scenario = nullptr;
    GNFileSpec m_fileSpec;
    std::string m_path;
    int32_t m_savedGame = 0;
    GNScenarioOptions m_options;
    GNScenarioDetails m_details;
    bool m_startRequested = false;
};
