#pragma once

#include "network/messages/NetMessage.h"

#include <cstdint>

class CKepDatabase;

// Something a player does that the game event thread carries out: it travels as a message, and
// only the copy read back from its frame is executed.
class GNAction : public GNMessage {
public:
    static constexpr int32_t kClassID = 100;

    // The object references the action names, looked up in the game's database. An action read from
    // its frame has none yet: the reading thread may not touch the database, which the game changes
    // as it steps. The game event thread resolves them under the step lock, just before Execute.
    virtual void ResolveReferences(CKepDatabase&) {}
    // On the game event thread only.
    virtual void Execute() = 0;
    // What the game event thread does with an action: resolves its references in the game's
    // database, then executes it.
    void ExecuteIn(CKepDatabase& database) {
        ResolveReferences(database);
        Execute();
    }
};
