#pragma once

#include "network/handlers/NetServer.h"
#include "network/multiplayer/GNMinuteTally.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class GNHelloWatch;
class GNServerGameSetupManager;
class GNServerUser;
class NetMessage;
class NetServerConnection;

// The host's game server of a game for two: it admits the players (through its set-up manager),
// relays chat and actions, starts the game and keeps the machines in lock-step, never letting one
// run more than three minutes beyond the first minute not yet confirmed by both.
class GNServer : public NetServer {
public:
    class NoSuchUserException : public std::runtime_error {
    public:
        NoSuchUserException() : std::runtime_error("No such user") {}
    };

    static constexpr const char* kOpponentLostText = "Connection with your opponent machine has been lost.";
    static constexpr const char* kSyncLostText =
        "Synchronisation with your opponent has been lost, and the game cannot continue.";

    // How long a machine that connects has to complete its hello.
    static constexpr std::chrono::milliseconds kHelloDeadline{5000};

    GNServer();
    ~GNServer() override;

    bool OnMessage(NetMessage* message) override;
    bool AcceptConnection(NetServerConnection* connection) override;
    void RemoveConnection(NetServerConnection* connection) override;
    NetUser* CreateUser() override;

    // Sends the message on every connection whose user is logged in.
    void Broadcast(NetMessage* message);
    int32_t CountLoggedInUsers() const;
    // NoSuchUserException when no connection has a user of that key.
    NetServerConnection* FindConnectionByUserKey(int32_t key) const;
    void SendReply(NetMessage* received, NetMessage* reply);
    static GNServerUser* UserOf(const NetServerConnection* connection);
    // The user whose connection the message came on; null for a connection this server no longer holds.
    GNServerUser* UserOfMessage(const NetMessage* message) const;
    // Every user, in the order of their connections.
    std::vector<GNServerUser*> GetServerUsers() const;
    // Tells every logged-in user of the user's key, state and name.
    void SendUserUpdate(const GNServerUser& user);
    // Ends a peer that broke the protocol (code 1) or sent what cannot be (code 2).
    void DropConnectionOf(const NetMessage* message, int32_t code);

    // The host starts the game: the seed goes to every player, and the first permissions.
    void StartGame();
    bool IsGameStarted() const { return m_gameStarted; }
    // Every connection whose hello has not come by its deadline is let go.
    void CloseSilentConnections();
    void SetHelloDeadline(std::chrono::milliseconds deadline) { m_helloDeadline = deadline; }

    // Replaces the start message's seed (a repeatable run); the tick count otherwise.
    void SetSeed(std::optional<uint32_t> seed) { m_seed = seed; }

    GNServerGameSetupManager& GetServerSetupManager() const { return *m_setupManager; }
    const GNMinuteTally& GetTally() const { return m_tally; }

private:
    void OnChat(NetMessage* message);
    void OnMinuteReport(NetMessage* message);
    void HandOutPermissions();
    void DisconnectUnloggedUsers();
    void WatchHello(GNServerUser& user);

    GNServerGameSetupManager* m_setupManager;
    GNMinuteTally m_tally;
    int32_t m_nextKey = 0;
    bool m_gameStarted = false;
    bool m_syncLost = false;
    std::optional<uint32_t> m_seed;
    std::chrono::milliseconds m_helloDeadline = kHelloDeadline;
    std::unique_ptr<GNHelloWatch> m_helloWatch;
};
