#pragma once

#include "network/handlers/NetMessageHandler.h"
#include "persistence/CKepPtr.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class GNAction;
class GNClient;
class GNMessage;
class GNServer;

// Carries the actions and speed requests of a started game for two: a hook that takes every action
// and leaves the other messages to the manager's own handling.
class GNActionManager : public NetMessageHook {
public:
    bool HandleMessage(NetMessage* message) override;
    virtual void OnAction(GNAction* action) = 0;
};

// The host's relay: every action of a player goes to every machine, the sender's included, and a
// speed request to the other machines. A player may act only for himself.
class GNServerActionManager : public GNActionManager {
public:
    explicit GNServerActionManager(GNServer& server) : m_server(server) {}
    bool OnMessage(NetMessage* message) override;
    // An action naming any player but the sender's own is dropped and its sender disconnected:
    // relaying it would let one machine act for the other.
    void OnAction(GNAction* action) override;

private:
    GNServer& m_server;
};

// A machine's hand-over from the network to the game event thread: the actions and the host's step
// permissions in the order they arrived.
class GNClientActionManager : public GNActionManager {
public:
    // The client whose game document hears the other machine's speed requests.
    explicit GNClientActionManager(GNClient& client) : m_client(client) {}
    bool OnMessage(NetMessage* message) override;
    void OnAction(GNAction* action) override;

    // Whether a step permission has arrived: the next minute may begin.
    bool IsStepPending();
    // Waits until a step permission has arrived, woken by its arrival, or until the time is up:
    // whether one is pending.
    bool WaitForStep(uint32_t milliseconds);
    // Whether a clock waits in WaitForStep now, asleep until a permission or its time.
    bool IsClockWaiting();
    // Every action up to the first step permission, in order; the permission is used up.
    void TakeActionsForMinute(std::vector<CPtr<GNMessage>>& actions);
    void Clear();

private:
    struct Entry {
        bool isStep = false;
        CPtr<GNMessage> action;
    };

    bool HasStepLocked() const;

    GNClient& m_client;
    std::mutex m_lock;
    std::condition_variable m_stepArrived;
    std::deque<Entry> m_entries;
    int m_waitingClocks = 0;
};
