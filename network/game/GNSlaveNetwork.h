#pragma once

#include "network/game/GNNetwork.h"

// The game network of a player who joins a game for two hosted on another machine. The set-up
// with the other player comes with the two-player networks; until then no game is prepared and no
// action travels.
class GNSlaveNetwork : public GNNetwork {
public:
    void SendAction(const GNAction&) override {}
};
