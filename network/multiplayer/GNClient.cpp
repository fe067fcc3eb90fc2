/*
 * Runs one machine's side of a game for two: it answers the host's messages, tells its observers
 * what changed and owns the game document. A connection brings the set-up manager as a hook, which
 * fills the settings and calls StartGame; that adds the action manager, through which the game
 * asks for its minutes. The hook list owns both managers, and the pointers kept here only refer to
 * them.
 */
#include "network/multiplayer/GNClient.h"

#include "game/Win32GameDocument.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNActionManager.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "scenario/core/ScenScenario.h"

GNClient::GNClient() {
    m_settings.multiplayer = 1;
}

GNClient::~GNClient() {
    if (m_actionManager != nullptr)
        m_actionManager->Clear();
    // The game is stopped before the hooks are deleted, because its minutes still reach the action
    // manager through IsStepPending and WaitForStep.
    SetDocument(nullptr);
    // The action and set-up managers are hooks, and the set-up manager lets go of the client as it
    // goes: they go while the client is whole.
    GetHooks().DeleteAll();
    m_actionManager = nullptr;
}

bool GNClient::OnMessage(NetMessage* message) {
    if (dynamic_cast<GNUserUpdateMessage*>(message) != nullptr)
        return OnUserUpdate(message);
    if (dynamic_cast<GNChatMessage*>(message) != nullptr)
        return OnChat(message);
    return NetClient::OnMessage(message);
}

void GNClient::OnConnected() {
    CPtr<GNClientHelloMessage> hello(new GNClientHelloMessage);
    hello->playerName = m_playerName;
    hello->secondText = m_secondText;
    Send(hello.Get());
    // The manager's constructor sets m_setupManager, so nothing is assigned here.
    GetHooks().AddHook(new GNClientGameSetupManager(*this));
}

void GNClient::OnDisconnected() {
    NetClient::OnDisconnected();
    // Listeners read 1 when Close began this and 0 when the connection was lost. The byte is a
    // local, good only during Notify. m_document is tested afterwards, since a listener may have
    // dropped it.
    uint8_t closing = m_closing ? 1 : 0;
    Notify(kConnectionClosed, &closing);
    if (!m_closing && m_gameStarted && m_document != nullptr)
        m_document->EndGameOnNetworkError(kHostLostText);
}

void GNClient::SendChat(int32_t recipient, const std::string& text) {
    if (!IsConnected())
        return;
    CPtr<GNChatMessage> chat(new GNChatMessage);
    chat->sender = m_userKey;
    chat->recipient = recipient;
    chat->text = text;
    Send(chat.Get());
}

void GNClient::SendUpdatePlayer(int32_t command, int32_t staffSupport, int32_t playerOption) {
    CPtr<GNUpdatePlayerMessage> update(new GNUpdatePlayerMessage);
    update->serial = static_cast<int32_t>(GetScenarioSerial());
    update->userId = m_userKey;
    update->command = command;
    update->staffSupport = staffSupport;
    update->playerOption = playerOption;
    Send(update.Get());
}

void GNClient::SendChangeCommand() {
    CPtr<GNChangeCommandMessage> change(new GNChangeCommandMessage);
    change->serial = static_cast<int32_t>(GetScenarioSerial());
    change->userId = m_userKey;
    Send(change.Get());
}

void GNClient::Close() {
    if (m_actionManager != nullptr)
        m_actionManager->Clear();
    SetDocument(nullptr);
    // Set before Disconnect, so that OnDisconnected reports a closing by this side.
    m_closing = true;
    Disconnect();
}

void GNClient::SetDocument(std::unique_ptr<Win32GameDocument> document) {
    if (m_document != nullptr && m_document->IsRunning())
        m_document->StopGame();
    m_document = std::move(document);
}

void GNClient::StartGame() {
    if (m_document == nullptr || m_actionManager != nullptr)
        return;
    // The manager exists before the game clock asks it for a permission.
    auto* manager = new GNClientActionManager(*this);
    m_actionManager = manager;
    // Until AddHook the hook list does not own the manager, so a failed start deletes it here and
    // clears the pointer, which lets a later start try again. The exception goes on to the set-up
    // manager's OnStartGame, which shows it.
    try {
        m_settings.StartGame(*m_document);
    } catch (...) {
        m_actionManager = nullptr;
        delete manager;
        throw;
    }
    m_gameStarted = true;
    GetHooks().AddHook(manager);
}

// 0 without a set-up manager, and also before one has taken its first scenario details.
uint32_t GNClient::GetScenarioSerial() const {
    return m_setupManager != nullptr ? m_setupManager->GetScenarioSerial() : 0;
}

bool GNClient::IsStepPending() {
    return m_actionManager != nullptr && m_actionManager->IsStepPending();
}

bool GNClient::WaitForStep(uint32_t milliseconds) {
    return m_actionManager != nullptr && m_actionManager->WaitForStep(milliseconds);
}

// Once the connection is lost the report is skipped, but queued actions are still handed over.
void GNClient::StartingNextMinute(std::vector<CPtr<GNMessage>>& actions) {
    if (IsConnected() && m_document != nullptr) {
        CPtr<GNStartingNextMinuteMessage> report(new GNStartingNextMinuteMessage);
        report->report.Fill(*m_document->GetScenario());
        report->time = m_document->GetScenario()->GetCurrentTime();
        Send(report.Get());
    }
    if (m_actionManager != nullptr)
        m_actionManager->TakeActionsForMinute(actions);
}

bool GNClient::OnUserUpdate(NetMessage* message) {
    const auto& update = *static_cast<GNUserUpdateMessage*>(message);
    switch (update.state) {
    case GNUser::kConnected:
    case GNUser::kLoggedIn: {
        GNUser* user = m_users.FindOrNull(update.userId);
        if (user == nullptr)
            user = &m_users.AddUser(update.userId, update.name);
        user->state = update.state;
        user->settings.name = update.state == GNUser::kConnected ? kLoggingInName : update.name;
        break;
    }
    case GNUser::kDisconnected:
        if (!m_users.Remove(update.userId))
            ReportError(kUnknownUserText);
        break;
    default:
        // Not a state a user can have: the host breaks the protocol.
        return false;
    }
    // The list is changed first, so for a user who has left, this copy is where a listener still
    // finds the name. For one logging in it holds the host's name, not the placeholder.
    GNUserChange change{update.state, update.userId, update.name};
    Notify(kUserChanged, &change);
    return true;
}

// Sender -1 has no user, so its text stands alone; otherwise "Host" and "hello" make "Host :
// hello". A line from an unknown or not yet logged-in sender is dropped but counts as handled.
bool GNClient::OnChat(NetMessage* message) {
    const auto& chat = *static_cast<GNChatMessage*>(message);
    std::string line;
    if (chat.sender != -1) {
        const GNUser* sender = m_users.FindOrNull(chat.sender);
        if (sender == nullptr || !sender->IsLoggedIn())
            return true;
        line = sender->settings.name + kChatSeparator;
    }
    line += chat.text;
    Notify(kChatLine, &line);
    return true;
}
