#pragma once

// A scenario opened as a game load opens it, for the programs that look at its scene without
// playing: the game started and stopped again at once, so that the scene is built and the
// simulation stands still, and the map drawing prepared.

#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimForceHandlers.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace SceneOpening {

// A scenario as the set-up leaves it for one person giving his own orders: the first command his,
// unless a person already has one.
inline void GiveHumanPlayer(CKepDatabase& database) {
    const std::vector<ScenHumanPlayer*> players = ObjectsOf<ScenHumanPlayer>(database);
    if (!players.empty() && players.front()->GetCommand() != nullptr)
        return;
    const std::vector<ScenCommand*> commands = ObjectsOf<ScenCommand>(database);
    if (commands.empty())
        throw std::runtime_error("the scenario has no command to play");
    ScenHumanPlayer* player = players.empty() ? new ScenHumanPlayer : players.front();
    if (players.empty())
        database.Add(player);
    player->SetCommand(commands.front());
    // He gives the orders himself, so that the map links his units as his plan has them.
    player->SetStaffSupport(0);
}

// A scenario whose player has no plan of his own yet shows the links of the side's whole tree.
inline void PlanTheWholeSide(Win32GameDocument& document) {
    ScenSide* side = document.GetLocalSide();
    if (side == nullptr || document.GetGamePlan().GetMasterGroup().GetSubject() != nullptr)
        return;
    CKepPtr<ScenForceGroup> whole = new ScenForceGroup;
    whole->SetSubjectFromForce(*side);
    document.GetGamePlan().PruneTasks(whole.Get());
    if (GameAnimRealForceHandler* icons = side->GetForceAnimHandler())
        icons->Relink();
}

// Throws the reason when the scenario cannot be opened or played.
inline std::unique_ptr<Win32GameDocument> Open(const std::filesystem::path& scenario,
                                               const std::filesystem::path& dataFolder) {
    std::unique_ptr<Win32GameDocument> document =
        Win32GameDocument::Create(scenario.string(), {dataFolder, {}, {}});
    GiveHumanPlayer(document->GetScenarioDatabase());
    document->StartSinglePlayer(false);
    document->StopGame();
    document->CreateMapDrawConfig();
    PlanTheWholeSide(*document);
    return document;
}

} // namespace SceneOpening
