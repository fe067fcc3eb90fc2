#pragma once

#include "network/game/GNMultiPlayerNetwork.h"
#include "network/multiplayer/GNServer.h"

#include <cstdint>
#include <string>

// The game network of the player who hosts a game for two: it runs the game server, and its own
// client talks to it in the process.
class GNMasterNetwork : public GNMultiPlayerNetwork, public GNServer {
public:
    static constexpr const char* kListenFailedText = "Could not start server: ";

    GNMasterNetwork();
    ~GNMasterNetwork() override;

    bool PrepareGame() override;
    void SetScenarioOptions(const GNScenarioOptions& options) override;
    bool IsJoining() const override { return false; }

    // Listens on the port and joins the host's own client; false, with "Could not start server: "
    // and the reason, when it cannot.
    bool StartHosting(const std::string& playerName, std::string& error);
    // The port listened on (the one the system chose when asked for 0); 0 while not listening.
    int GetListeningPort() const;
    // No further machine can join.
    void StopListening();
    // The host picked a scenario, or a saved game: its document replaces the previous one, which is
    // kept when the file cannot be opened (the reason shown).
    void ChooseGame(const std::string& fileName, bool savedGame);
    const std::string& GetGameFileName() const { return m_gameFileName; }
    // GNServer::NoSuchUserException when no user has the key.
    void DisconnectUser(int32_t key);

private:
    std::string m_gameFileName;
};
