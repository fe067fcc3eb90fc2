#pragma once

#include "network/messages/NetMessage.h"

#include <cstdint>

// Something a player does that the game event thread carries out: it travels as a message, and
// only the copy read back from its frame is executed.
class GNAction : public GNMessage {
public:
    static constexpr int32_t kClassID = 100;

    // On the game event thread only.
    virtual void Execute() = 0;
};
