#pragma once

#include "foundation/KSSubject.h"
#include "game/Win32GameDocument.h"
#include "network/handlers/NetClient.h"
#include "network/multiplayer/GNUser.h"
#include "network/setup/GNGameSettings.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GNClientActionManager;
class GNClientGameSetupManager;
class GNMessage;

// What 131275001 carries: a user's new state.
struct GNUserChange {
    int32_t state = 0;
    int32_t key = -1;
    std::string name;
};

// A machine's game client in a game for two (the host's too, through the in-process pair): it
// follows the host's set-up and users, shows chat, starts the game the host starts, and runs the
// game's minutes only as the host permits, reporting each one.
class GNClient : public NetClient, public KSSubject {
public:
    static constexpr int32_t kChatLine = 131275000;
    static constexpr int32_t kUserChanged = 131275001;
    static constexpr int32_t kConnectionClosed = 131275002;
    static constexpr int32_t kRefused = 131275003;
    static constexpr int32_t kScenarioChosen = 131275004;
    static constexpr int32_t kOptionsChanged = 131275005;
    static constexpr int32_t kPlayerUpdated = 131275006;
    static constexpr int32_t kGameStarted = 131275007;
    static constexpr const char* kHostLostText = "Connection with the host has been lost.";
    static constexpr const char* kUnknownUserText = "Received information about an unknown user!";
    static constexpr const char* kLoggingInName = "Logging in...";
    static constexpr const char* kChatSeparator = " : ";

    GNClient();
    ~GNClient() override;

    bool OnMessage(NetMessage* message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    virtual void SendChat(int32_t recipient, const std::string& text);
    // Closed by its own side: the game stops, the document goes and the connection is shut.
    virtual void Close();
    virtual void ReportError(const std::string&) {}

    // Stops and deletes the old document; keeps the new one.
    void SetDocument(std::unique_ptr<Win32GameDocument> document);
    Win32GameDocument* GetGameDocument() const { return m_document.get(); }
    // The game the host started: the settings applied to the document, the minutes through the
    // action manager.
    void StartGame();

    // Where the game files are opened from: the map and establishment a scenario names.
    void SetGameFileLocations(const GameFileLocations& locations) { m_locations = locations; }
    const GameFileLocations& GetGameFileLocations() const { return m_locations; }

    GNUserList& GetUsers() { return m_users; }
    const GNUserList& GetUsers() const { return m_users; }
    // NoSuchUserException when the key is not in the list.
    GNUser& FindUser(int32_t key) { return m_users.Find(key); }
    int32_t GetUserKey() const { return m_userKey; }
    void SetUserKey(int32_t key) { m_userKey = key; }
    const std::string& GetPlayerName() const { return m_playerName; }
    void SetPlayerName(const std::string& name) { m_playerName = name; }
    void SetSecondText(const std::string& text) { m_secondText = text; }
    GNGameSettings& GetSettings() { return m_settings; }
    const GNGameSettings& GetSettings() const { return m_settings; }
    // Null before the connection is up and once the game has started.
    GNClientGameSetupManager* GetClientSetupManager() const { return m_setupManager; }
    void SetClientSetupManager(GNClientGameSetupManager* manager) { m_setupManager = manager; }
    uint32_t GetScenarioSerial() const;
    bool IsRefused() const { return m_refused; }
    void SetRefused() { m_refused = true; }
    bool IsClosing() const { return m_closing; }
    bool IsGameStarted() const { return m_gameStarted; }

    // Asks the host to change this machine's player: command, staff support and player option.
    void SendUpdatePlayer(int32_t command, int32_t staffSupport, int32_t playerOption);
    // Asks the host for the next side.
    void SendChangeCommand();

    // The lock-step, on the game event thread: whether the host has permitted the next minute; and
    // the minute just completed is reported, with the actions due before the next one handed over.
    bool IsStepPending();
    // Waits at most the milliseconds given for the host's permission: whether one has come.
    bool WaitForStep(uint32_t milliseconds);
    void StartingNextMinute(std::vector<CPtr<GNMessage>>& actions);

private:
    bool OnUserUpdate(NetMessage* message);
    bool OnChat(NetMessage* message);

    std::unique_ptr<Win32GameDocument> m_document;
    int32_t m_userKey = -1;
    std::string m_playerName = GNPlayerSettings::kDefaultName;
    std::string m_secondText;
    GNUserList m_users;
    GNClientGameSetupManager* m_setupManager = nullptr;
    GNClientActionManager* m_actionManager = nullptr;
    GNGameSettings m_settings;
    GameFileLocations m_locations;
    bool m_closing = false;
    bool m_gameStarted = false;
    bool m_refused = false;
};
