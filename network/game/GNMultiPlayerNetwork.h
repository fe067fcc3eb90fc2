#pragma once

#include "network/game/GNNetwork.h"
#include "network/multiplayer/GNClient.h"

#include <cstdint>
#include <string>

class GNMultiPlayerNetwork;

// What preparing a game for two asks of the player: the configuration dialogs, the waiting text
// and the network game set-up dialog. The front end installs its dialogs; without them no game for
// two is prepared.
class GNMultiPlayerPrompts {
public:
    virtual ~GNMultiPlayerPrompts() = default;
    // The host's name; false when cancelled.
    virtual bool AskHostSettings(std::string& playerName) = 0;
    // The joining player's name and the host's address; false when cancelled.
    virtual bool AskJoinSettings(std::string& playerName, std::string& hostAddress) = 0;
    // The working window while the connection is made (text empty: take it down).
    virtual void ShowWorking(const std::string&) {}
    // The set-up dialog, modally: true when the game started.
    virtual bool RunGameSetup(GNMultiPlayerNetwork& network) = 0;
};

// The game network of a game for two: this machine's game client as well. Its minutes run only as
// the host permits, and its actions go to the host, which relays them to both machines.
class GNMultiPlayerNetwork : public GNNetwork, public GNClient {
public:
    static constexpr int kDefaultPort = 1944;
    static constexpr const char* kWorkingTitle = "Corvane Ridge";
    static constexpr const char* kConnectingText = "Connecting to host.";
    static constexpr const char* kPleaseWaitText = "Please wait...";

    // The port both the host and the joining machine use; tests and the headless driver set another.
    static void SetPort(int port);
    static int GetPort();
    // The front end's dialogs (not owned); null: none.
    static void SetPrompts(GNMultiPlayerPrompts* prompts);
    static GNMultiPlayerPrompts* GetPrompts();

    bool IsLoadingSavedGame() const override { return false; }
    int32_t IsMultiPlayer() const override { return 1; }
    int32_t GetSlotCount() const override { return 2; }
    int32_t GetLocalPlayerKey() const override { return GetUserKey(); }
    void GetPlayerKeys(std::vector<int32_t>& keys) const override;
    void GetScenarioOptions(GNScenarioOptions& options) const override;
    void SetScenarioOptions(const GNScenarioOptions&) override {}
    void GetGameSettings(GNGameSettings& settings) const override;
    void Shutdown() override;
    void SendAction(const GNAction& action) override;
    void SetGameSpeed(int32_t speed) override;
    Win32GameDocument* GetDocument() const override { return GetGameDocument(); }
    bool IsReadyForNextMinute() override { return IsStepPending(); }
    bool WaitUntilReadyForNextMinute(uint32_t milliseconds) override { return WaitForStep(milliseconds); }
    void MinuteDone() override;
    virtual bool IsJoining() const = 0;

    // Closing the client is the network's shutdown, so that the inbound queue goes too.
    void Close() override;

protected:
    GNMultiPlayerNetwork() = default;
};
