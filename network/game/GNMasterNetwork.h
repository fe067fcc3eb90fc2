#pragma once

#include "network/game/GNNetwork.h"

// The game network of a player who hosts a game for two: this machine runs the game server. The set-up
// with the other player comes with the two-player networks; until then no game is prepared and no
// action travels.
class GNMasterNetwork : public GNNetwork {
public:
    void SendAction(const GNAction&) override {}
};
