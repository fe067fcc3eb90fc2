#pragma once

#include "foundation/ThreadResource.h"
#include "game/GameDocument.h"

#include <optional>

// Held while a map tool reads the scenario outside the handling of the game thread's step
// notifications: the current game's step lock, so that no step changes what the tool reads. Nothing
// is held when the current document is no game.
class ToolModelLock {
public:
    ToolModelLock() {
        if (GameDocument* game = GetGame()) {
            m_lock.emplace(game->GetStepLock());
        }
    }

    // The current document when it is a game.
    static GameDocument* GetGame() { return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()); }

private:
    std::optional<ThreadResourceLock> m_lock;
};
