#pragma once

#include "network/game/GNMultiPlayerNetwork.h"

#include <string>

// The game network of the player who joins a game for two hosted on another machine.
class GNSlaveNetwork : public GNMultiPlayerNetwork {
public:
    static constexpr const char* kConnectFailedText = "Connection failed: ";

    GNSlaveNetwork() = default;
    ~GNSlaveNetwork() override;

    bool PrepareGame() override;
    bool IsJoining() const override { return true; }

    // Connects to the host at the address ("name" or "name:port"; the set port otherwise) and says
    // hello; false, with "Connection failed: " and the reason, when it cannot.
    bool ConnectToHost(const std::string& playerName, const std::string& address, std::string& error);
};
