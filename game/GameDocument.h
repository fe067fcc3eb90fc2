#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/ThreadResource.h"
#include "game/ScenarioDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GameEventThread;
class GameSpeedManager;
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

    static constexpr int32_t kOrdersChanged = 9002;
    static constexpr int32_t kRequestedSpeedChanged = 9006;
    static constexpr int32_t kEndOfGameShown = 9009;
    static constexpr int32_t kGameEnded = 9010;
    static constexpr int32_t kGameStopped = 9011;

    GameDocument();
    ~GameDocument() override;

    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    ScenHumanPlayer* GetLocalPlayer() const override { return m_localPlayer; }
    ScenCommand* GetLocalCommand() const override { return m_localCommand; }
    ScenSide* GetLocalSide() const override { return m_localSide; }

    // Binds the local player, his command and its side.
    void BindLocalPlayer(ScenHumanPlayer* player);

    // Starts the game with the first human player of the scenario; throws GameStartupException
    // when there is none.
    void StartSinglePlayer(bool savedGame);
    void StartMultiPlayer(ScenHumanPlayer* player, bool savedGame);
    // Every command nobody plays gets the staff AI as its player, saved games included.
    static void GiveComputerPlayers(CKepDatabase& database);
    // Stops the event thread (by the pause hand-shake) and lets the speed manager go. With a limit,
    // false when the thread did not end within it.
    virtual bool StopGame(std::optional<uint32_t> maxMilliseconds = std::nullopt);
    bool IsRunning() const { return m_running != 0; }
    bool IsGameRunning() const override { return IsRunning(); }
    GameEventThread* GetEventThread() const { return m_eventThread.get(); }
    // Held by the event thread while it runs a step. Interface code that reads or changes the
    // scenario other than in its handling of the thread's step notifications takes it, through a
    // ThreadResourceLock, for that work only, and never waits for the event thread meanwhile (no
    // pause, no stop). Taken before the animation manager's lock, never after it.
    ThreadResource& GetStepLock() { return m_stepLock; }

    // The player's orders and actions, through the current game network.
    virtual void SendOrders();
    virtual void RevertOrders();
    virtual void DeleteOrders();
    void NotifyOrdersChanged();
    void ChangeStaffSupport(int32_t level);
    void RequestStrike(const KSPoint<int32_t>& point);
    void OfferSurrender();
    void AcceptSurrender();
    bool IsSurrenderOfferPending() const;

    // Speeds; pausing waits for the event thread's acknowledgement.
    void SetGameSpeed(int32_t speed);
    void TogglePause();
    int32_t GetGameSpeed();
    int32_t GetEffectiveSpeed();
    bool IsPaused();
    void SetRunFastUntil(const KSDateTime& time);
    // The local player's; a time long past when he does not run fast.
    KSDateTime GetRunFastUntil();
    void SetPlayerSpeed(int32_t key, int32_t speed);

    // The game is over: the player's speed drops to 0, 9011 then 9010 with the message.
    void EndGame(const std::string& message);
    // Once only, and not while the player is leaving.
    void EndGameOnNetworkError(const std::string& message);
    void MarkEndShown() { m_endShown = 1; }
    // Both sides' results, the enemy shown as it truly stands, 9009, then the end-of-game window
    // through the window factory: true when the player chose to look on at the final situation
    // (false without a factory, as in a run with no display). Nothing before the local player is bound.
    bool ShowEndOfGame();

    void ReceiveNotification(int32_t code, void* data) override;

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
    // False while the local side's surrender offer is pending, while the local player leaves his
    // whole command to his staff, after the game ended, and once the scenario is over.
    bool CanGiveOrders();
    bool IsEnded() const { return m_ended != 0; }
    // The player is leaving: network errors from now on end nothing.
    void MarkLeaving() { m_leaving = true; }
    bool IsLeaving() const { return m_leaving; }

protected:
    void SetEnded() { m_ended = 1; }

private:
    void BeginGame(ScenHumanPlayer* player, bool savedGame);
    void LoadEveryObject();
    int32_t LocalKey() const;
    void RequestLocalSpeed(int32_t speed);
    // The random generator's state and what else the game needs to go on exactly as before.
    void StoreResumeState();
    bool IsOwnScenarioFile(const std::string& fileName) const;

    ScenHumanPlayer* m_localPlayer = nullptr;
    ScenCommand* m_localCommand = nullptr;
    ScenSide* m_localSide = nullptr;
    uint8_t m_restAfterBombard = 1;
    // The document's own handling of the minute's end: the play statistics.
    class MinuteStatistics : public KSObserver {
    public:
        void ReceiveNotification(int32_t code, void* data) override;
        // Only the minute's end: the clock need not wait for the rest to be passed over.
        bool TakesQueued(int32_t code) const override;
    };

    MinuteStatistics m_minuteStatistics;
    uint8_t m_running = 0;
    uint8_t m_ended = 0;
    uint8_t m_endShown = 0;
    std::unique_ptr<GameSpeedManager> m_speedManager;
    ThreadResource m_stepLock;
    std::unique_ptr<GameEventThread> m_eventThread;
    int32_t m_speedBeforePause = 0;
    std::string m_endMessage;
    bool m_savedGame = false;
    bool m_leaving = false;
    // The scenario file the game was begun from, which no save may overwrite.
    std::string m_scenarioFile;
};
