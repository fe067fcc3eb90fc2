#pragma once

#include "foundation/ThreadResource.h"
#include "network/actions/GNAction.h"
#include "network/setup/GNGameSettings.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class Win32GameDocument;

// The game's connection to its players: it chooses and opens the game, takes the actions of the
// local player and queues those due to run, in the order they come, for the game event thread. One
// network is current while a game is being played.
class GNNetwork {
public:
    GNNetwork();
    virtual ~GNNetwork();
    GNNetwork(const GNNetwork&) = delete;
    GNNetwork& operator=(const GNNetwork&) = delete;

    // Null while no game network exists.
    static GNNetwork* GetCurrent();

    // The inbound queue, shared by the threads that fill it and the game event thread.
    void QueueInboundAction(const CPtr<GNMessage>& action);
    // The oldest queued action; null when none is queued.
    CPtr<GNMessage> PopInboundAction();
    void ClearInboundActions();

    virtual bool IsLoadingSavedGame() const { return false; }
    // 0 for a game alone, 1 for a game for two.
    virtual int32_t IsMultiPlayer() const { return 0; }
    // The slot table: one slot, player key 0, the local player's, in a single-player game.
    virtual int32_t GetSlotCount() const { return 1; }
    virtual int32_t GetLocalPlayerKey() const { return 0; }
    // Appends the key of every player.
    virtual void GetPlayerKeys(std::vector<int32_t>& keys) const { keys.push_back(0); }
    // Readies the game to open (file choice, set-up dialogs, loading); false when nothing was started.
    // A network that cannot prepare a game yet answers false.
    virtual bool PrepareGame() { return false; }
    virtual void GetScenarioOptions(GNScenarioOptions& options) const { options = m_settings.options; }
    virtual void SetScenarioOptions(const GNScenarioOptions& options) { m_settings.options = options; }
    virtual void GetGameSettings(GNGameSettings& settings) const { settings = m_settings; }
    // Ends the game and lets its document and connections go; the network can then be deleted.
    virtual void Shutdown() { ClearInboundActions(); }
    // Sends an action of the local player: the network keeps a copy read back from the action's
    // frame, never the caller's object.
    virtual void SendAction(const GNAction& action) = 0;
    // The local player asks for a speed; the other player hears of it in a game for two.
    virtual void SetGameSpeed(int32_t) {}
    // Null while the network has no game document.
    virtual Win32GameDocument* GetDocument() const { return nullptr; }
    virtual bool HasDocument() const { return GetDocument() != nullptr; }
    // Whether the next game minute may begin; a single-player game always may.
    virtual bool IsReadyForNextMinute() { return true; }
    // Waits, woken as soon as it may, until the next minute may begin or the time is up: whether
    // it may. Called without the step lock.
    virtual bool WaitUntilReadyForNextMinute(uint32_t) { return IsReadyForNextMinute(); }
    // The game event thread has run a sub-step, or completed a minute; nothing to do alone.
    virtual void AfterSubStep() {}
    virtual void MinuteDone() {}

    // The scenario or saved game PrepareGame opens without asking, for a network that opens one.
    virtual void SetGameFileName(const std::string&) {}

protected:
    GNGameSettings m_settings;

private:
    ThreadResource m_inboundLock;
    std::deque<CPtr<GNMessage>> m_inbound;
    GNNetwork* m_previous;
};

// The current game network, or null.
GNNetwork* GetGameNetwork();
