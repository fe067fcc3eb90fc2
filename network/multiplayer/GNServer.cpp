/*
 * Runs the host's side of a network game, from a new connection to the end of play. A connection
 * starts as a silent user with a deadline for its hello; the set-up manager, hooked in by the
 * constructor, logs the user in and later calls StartGame. From then on minute reports feed the
 * tally, and each advance the tally grants goes out as a step message. Messages are matched to
 * users through the list of held connections, so one from a connection already removed has no
 * effect here.
 */
#include "network/multiplayer/GNServer.h"

#include "game/Win32GameDocument.h"
#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/game/GNNetwork.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNActionManager.h"
#include "network/multiplayer/GNHelloWatch.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/multiplayer/GNUser.h"
#include "network/setup/GNGameSettings.h"
#include "platform/base/Clock.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>

namespace {

Win32GameDocument* CurrentGameDocument() {
    GNNetwork* network = GNNetwork::GetCurrent();
    return network != nullptr ? network->GetDocument() : nullptr;
}

} // namespace

GNServer::GNServer() : m_setupManager(new GNServerGameSetupManager(*this)) {
    GetHooks().AddHook(m_setupManager);
}

// The watch goes first, and with it the events it posted: none may reach a server half gone.
GNServer::~GNServer() {
    m_helloWatch.reset();
}

bool GNServer::OnMessage(NetMessage* message) {
    if (dynamic_cast<GNChatMessage*>(message) != nullptr) {
        OnChat(message);
        return true;
    }
    if (dynamic_cast<GNStartingNextMinuteMessage*>(message) != nullptr) {
        OnMinuteReport(message);
        return true;
    }
    return NetServer::OnMessage(message);
}

bool GNServer::AcceptConnection(NetServerConnection* connection) {
    if (!NetServer::AcceptConnection(connection))
        return false;
    GNServerUser& user = *UserOf(connection);
    WatchHello(user);
    SendUserUpdate(user);
    return true;
}

// A machine that never completes its hello would keep its place among the users for ever.
void GNServer::WatchHello(GNServerUser& user) {
    // The due time is stored per user, because one watch serves all connections and
    // CloseSilentConnections has to tell whose time is up.
    user.helloDue = GNHelloWatch::Clock::now() + m_helloDeadline;
    if (!m_helloWatch) {
        m_helloWatch = std::make_unique<GNHelloWatch>(*this);
        m_helloWatch->Resume();
    }
    m_helloWatch->WakeAt(user.helloDue);
}

void GNServer::CloseSilentConnections() {
    const auto now = GNHelloWatch::Clock::now();
    // The loop runs over a copy, since Disconnect may change the server's own list.
    for (NetServerConnection* connection : std::vector<NetServerConnection*>(GetConnections())) {
        GNServerUser& user = *UserOf(connection);
        if (user.state != GNUser::kConnected || connection->IsClosing())
            continue;
        if (user.helloDue <= now)
            Disconnect(connection);
        else
            m_helloWatch->WakeAt(user.helloDue);
    }
}

// A connection not in the list is ignored, so a second call for the same one neither sends another
// update nor ends the game again.
void GNServer::RemoveConnection(NetServerConnection* connection) {
    const auto& connections = GetConnections();
    if (std::find(connections.begin(), connections.end(), connection) == connections.end())
        return;
    GNServerUser* user = UserOf(connection);
    // Only a player's going ends the game; a stranger turned away changes nothing.
    const bool wasPlaying = user->state == GNUser::kLoggedIn;
    // wasPlaying must be read before this line, which overwrites the state it is taken from.
    user->state = GNUser::kDisconnected;
    SendUserUpdate(*user);
    NetServer::RemoveConnection(connection);
    Win32GameDocument* document = CurrentGameDocument();
    if (m_gameStarted && wasPlaying && document != nullptr)
        document->EndGameOnNetworkError(kOpponentLostText);
}

NetUser* GNServer::CreateUser() {
    auto* user = new GNServerUser;
    // Keys count up from 0 and are not given out again when a user leaves, so a late lookup cannot
    // hit a newcomer by mistake.
    user->id = m_nextKey++;
    return user;
}

void GNServer::SendUserUpdate(const GNServerUser& user) {
    CPtr<GNUserUpdateMessage> update(new GNUserUpdateMessage);
    update->userId = user.id;
    update->state = user.state;
    update->name = user.settings.name;
    Broadcast(update.Get());
}

// Users still in kConnected are passed over: they have not been admitted and get nothing but
// direct replies.
void GNServer::Broadcast(NetMessage* message) {
    for (NetServerConnection* connection : GetConnections())
        if (UserOf(connection)->state != GNUser::kConnected)
            SendTo(connection, message);
}

int32_t GNServer::CountLoggedInUsers() const {
    int32_t count = 0;
    for (NetServerConnection* connection : GetConnections())
        count += UserOf(connection)->state != GNUser::kConnected ? 1 : 0;
    return count;
}

// Throws instead of returning null, so callers use the result unchecked and must pass the key of a
// user still held.
NetServerConnection* GNServer::FindConnectionByUserKey(int32_t key) const {
    for (NetServerConnection* connection : GetConnections())
        if (UserOf(connection)->id == key)
            return connection;
    throw NoSuchUserException();
}

// The user is looked up among the held connections first. A reply to a sender already gone is
// dropped quietly, and the lookup by key cannot throw.
void GNServer::SendReply(NetMessage* received, NetMessage* reply) {
    if (GNServerUser* user = UserOfMessage(received); user != nullptr)
        SendTo(FindConnectionByUserKey(user->id), reply);
}

GNServerUser* GNServer::UserOf(const NetServerConnection* connection) {
    return static_cast<GNServerUser*>(connection->GetUser());
}

GNServerUser* GNServer::UserOfMessage(const NetMessage* message) const {
    const auto& connections = GetConnections();
    // The message's connection is only compared as a pointer until it is found in the list; a
    // stale one is not followed.
    const auto found = std::find(connections.begin(), connections.end(), message->GetConnection());
    return found == connections.end() ? nullptr : UserOf(*found);
}

std::vector<GNServerUser*> GNServer::GetServerUsers() const {
    std::vector<GNServerUser*> users;
    for (NetServerConnection* connection : GetConnections())
        users.push_back(UserOf(connection));
    return users;
}

void GNServer::DropConnectionOf(const NetMessage* message, int32_t code) {
    const auto& connections = GetConnections();
    const auto found = std::find(connections.begin(), connections.end(), message->GetConnection());
    if (found != connections.end())
        OnError(code, *found);
}

// The relayed copy takes its sender from the connection, not from the message, so a client cannot
// speak under another user's key. The sender gets his own line back through the broadcast.
void GNServer::OnChat(NetMessage* message) {
    const GNServerUser* sender = UserOfMessage(message);
    if (sender == nullptr || sender->state != GNUser::kLoggedIn)
        return;
    CPtr<GNChatMessage> relayed(new GNChatMessage);
    relayed->sender = sender->id;
    relayed->recipient = GNChatMessage::kEveryUser;
    relayed->text = static_cast<GNChatMessage*>(message)->text;
    Broadcast(relayed.Get());
}

// Reports that arrive after a difference are ignored, as the game is already over. One that comes
// before the start breaks the protocol and costs the sender his connection.
void GNServer::OnMinuteReport(NetMessage* message) {
    const GNServerUser* sender = UserOfMessage(message);
    if (sender == nullptr || m_syncLost)
        return;
    if (!m_gameStarted) {
        DropConnectionOf(message, NetEvent::kUnhandledMessageCode);
        return;
    }
    const auto& report = *static_cast<GNStartingNextMinuteMessage*>(message);
    switch (m_tally.AddReport(sender->id, report.time, report.report)) {
    case GNMinuteTally::kAccepted:
        // An accepted report may have completed the first open minute, which makes room for a
        // further step.
        HandOutPermissions();
        break;
    case GNMinuteTally::kDiffers:
        // Set before the document ends the game, so that reports still on their way are ignored
        // from here on.
        m_syncLost = true;
        if (Win32GameDocument* document = CurrentGameDocument())
            document->EndGame(kSyncLostText);
        break;
    case GNMinuteTally::kRefused:
        DropConnectionOf(message, NetEvent::kUnhandledMessageCode);
        break;
    }
}

// Sends one message for each minute gained: four at the start of a game, then one whenever a
// minute is confirmed.
void GNServer::HandOutPermissions() {
    while (m_tally.MayStepAhead()) {
        CPtr<GNStepNextMinuteMessage> step(new GNStepNextMinuteMessage);
        Broadcast(step.Get());
    }
}

// A connection that never said hello would never report a minute, and the game would stall.
void GNServer::DisconnectUnloggedUsers() {
    for (NetServerConnection* connection : std::vector<NetServerConnection*>(GetConnections()))
        if (UserOf(connection)->state != GNUser::kLoggedIn)
            Disconnect(connection);
}

void GNServer::StartGame() {
    if (m_gameStarted)
        return;
    DisconnectUnloggedUsers();
    std::vector<int32_t> keys;
    // The tally confirms a minute only when every key listed here has reported it, so a user who
    // does not play must not be among them.
    for (GNServerUser* user : GetServerUsers())
        if (user->state == GNUser::kLoggedIn)
            keys.push_back(user->id);
    const ScenScenario* scenario = m_setupManager->GetScenario();
    m_tally.Start(keys, scenario != nullptr ? scenario->GetCurrentTime() : KSDateTime());
    // Before the start goes out: a joining machine asks for its speed as its game starts, and that
    // request may come in while the host's own client is started below.
    GetHooks().AddHook(new GNServerActionManager(*this));
    CPtr<GNStartGameMessage> start(new GNStartGameMessage);
    start->seed = m_seed.value_or(GNGameSettings::SeedFromTicks(static_cast<uint32_t>(GetTickCount())));
    Broadcast(start.Get());
    // Must be set before the calls below run: a minute report handled while the flag is false
    // would get its sender disconnected.
    m_gameStarted = true;
    // The host's own client receives through the in-process pair: it starts its game now.
    RunMainThreadCalls();
    // Until now the tally allows no minute beyond the scenario's current time, so no machine can
    // report a new one before these first steps are granted.
    HandOutPermissions();
}
