#pragma once

#include "game/ScenarioDocument.h"

#include <cstdint>
#include <string>

class ScenCommand;
class ScenHumanPlayer;
class ScenSide;

// The scenario document of a game: the local player with his command and side, the game's saving
// rules, and the player's orders and other actions.
class GameDocument : public ScenarioDocument {
public:
    // The meta-data key under which a saved game keeps the random generator's state, so that a
    // resumed game draws on as the uninterrupted one would.
    static constexpr int32_t kRandomStateKey = 2;

    GameDocument() = default;

    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    ScenHumanPlayer* GetLocalPlayer() const override { return m_localPlayer; }
    ScenCommand* GetLocalCommand() const override { return m_localCommand; }
    ScenSide* GetLocalSide() const override { return m_localSide; }

    // Binds the local player, his command and its side.
    void BindLocalPlayer(ScenHumanPlayer* player);

    // Writes the saved game in place. A game begun from a scenario has no saved game yet: false,
    // and it needs SaveAs to a name of its own; a scenario file is never written.
    bool Save() override;
    // Writes a saved game under the name (complete, or not at all); refuses the scenario file the
    // game was begun from.
    bool SaveAs(const std::string& fileName) override;
    bool IsSavedGame() const { return m_savedGame; }
    // The document was opened from a saved game.
    void SetOpenedAsSavedGame(bool savedGame) { m_savedGame = savedGame; }
    // Sets the random generator's state kept in the saved game; false when it keeps none.
    bool RestoreRandomState();

    bool GetRestAfterBombard() const { return m_restAfterBombard != 0; }
    void SetRestAfterBombard(bool rest);
    // False while the local side's surrender offer is pending, after the game ended, and once the
    // scenario is over.
    bool CanGiveOrders();
    bool IsEnded() const { return m_ended != 0; }
    // The player is leaving: network errors from now on end nothing.
    void MarkLeaving() { m_leaving = true; }
    bool IsLeaving() const { return m_leaving; }

protected:
    void SetEnded() { m_ended = 1; }

private:
    void StoreRandomState();
    bool IsOwnScenarioFile(const std::string& fileName) const;

    ScenHumanPlayer* m_localPlayer = nullptr;
    ScenCommand* m_localCommand = nullptr;
    ScenSide* m_localSide = nullptr;
    uint8_t m_restAfterBombard = 1;
    uint8_t m_ended = 0;
    bool m_savedGame = false;
    bool m_leaving = false;
    // The scenario file the game was begun from, which no save may overwrite.
    std::string m_scenarioFile;
};
