/*
 * Handles the host's set-up phase, from the first hello to the call that starts the game. A hello
 * is checked and either refused or turned into a logged-in user, who then receives the users, the
 * scenario and the players' settings. Each scenario choice raises a serial number;
 * acknowledgements and requests carry it back, which shows those that belong to an earlier choice.
 * The host's request to start is remembered and tried again with each valid acknowledgement, until
 * CanStartGame finds nothing in the way.
 */
#include "network/multiplayer/GNServerGameSetupManager.h"

#include "game/GameDocument.h"
#include "network/connections/NetConnection.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNServer.h"
#include "network/multiplayer/GNUser.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>

namespace {

constexpr int32_t kNoCommand = -1;

template <class Message>
CPtr<Message> NewSetupMessage() {
    return CPtr<Message>(new Message);
}

} // namespace

GNServerGameSetupManager::GNServerGameSetupManager(GNServer& server) : m_server(server) {}

GNServerGameSetupManager::~GNServerGameSetupManager() = default;

bool GNServerGameSetupManager::OnMessage(NetMessage* message) {
    if (auto* hello = dynamic_cast<GNClientHelloMessage*>(message)) {
        OnClientHello(*hello);
        return true;
    }
    auto* ack = dynamic_cast<GNScenarioAckMessage*>(message);
    auto* update = dynamic_cast<GNUpdatePlayerMessage*>(message);
    auto* change = dynamic_cast<GNChangeCommandMessage*>(message);
    // False leaves the message to the other handlers; the types named above count as handled even
    // when the request is turned down.
    if (ack == nullptr && update == nullptr && change == nullptr)
        return false;
    // A request that crossed the start on its way goes unanswered: the clients have left the set-up,
    // and an answer would be a message they no longer take, which ends their connection.
    if (m_server.IsGameStarted())
        return true;
    if (ack != nullptr)
        OnScenarioAck(*ack);
    else if (update != nullptr)
        OnUpdatePlayer(*update);
    else
        OnChangeCommand(*change);
    return true;
}

std::string GNServerGameSetupManager::IncompatibleVersionText(uint32_t helloVersion, uint32_t hostVersion) {
    return "Your version of the game (" + FormatNetVersion(helloVersion) + ")" +
           " is incompatible with the version running on the host (" + FormatNetVersion(hostVersion) + ").";
}

// The checks run in a fixed order and the first failure is the one reason sent, so a player with
// the wrong game hears of that and not of a full or locked one.
std::string GNServerGameSetupManager::RefusalOf(const GNClientHelloMessage& hello) const {
    if (hello.identity != GNClientHelloMessage::kGameIdentity)
        return kNotSameGameText;
    constexpr uint32_t kHostVersion = GNClientHelloMessage::kVersion;
    constexpr uint32_t kHostLowest = GNClientHelloMessage::kVersion;
    // The version ranges of both sides must overlap. If the host were at version 5, a hello with
    // version 7 and lowest 4 would pass, while version 4, or a lowest of 6, would be refused.
    if (hello.version < kHostLowest || hello.lowestVersion > kHostVersion)
        return IncompatibleVersionText(hello.version, kHostVersion);
    // A newcomer is still kConnected at this point and does not count himself, so the first two
    // get in and the third finds two players.
    int32_t players = 0;
    for (const GNServerUser* user : m_server.GetServerUsers())
        players += user->state != GNUser::kConnected ? 1 : 0;
    if (players >= kMaxPlayers)
        return kTwoPlayersText;
    if (m_locked)
        return kLockedText;
    return {};
}

void GNServerGameSetupManager::OnClientHello(GNClientHelloMessage& hello) {
    GNServerUser* user = m_server.UserOfMessage(&hello);
    if (user == nullptr)
        return;
    const std::string refusal = RefusalOf(hello);
    if (refusal.empty())
        Accept(hello, *user);
    else
        Refuse(hello, refusal);
}

void GNServerGameSetupManager::Refuse(GNClientHelloMessage& hello, const std::string& reason) {
    auto rejected = NewSetupMessage<GNClientRejectedMessage>();
    rejected->reason = reason;
    // The reason has to be sent while the connection is still held; after the disconnect there
    // would be no one to reply to.
    m_server.SendReply(&hello, rejected.Get());
    m_server.Disconnect(m_server.FindConnectionByUserKey(m_server.UserOfMessage(&hello)->id));
}

void GNServerGameSetupManager::Accept(GNClientHelloMessage& hello, GNServerUser& user) {
    user.settings.name = hello.playerName;
    // The state changes before anything is sent, because Broadcast skips users in kConnected and
    // the newcomer would miss the updates about himself.
    user.state = GNUser::kLoggedIn;
    auto accepted = NewSetupMessage<GNClientAcceptedMessage>();
    accepted->userId = user.id;
    m_server.SendReply(&hello, accepted.Get());
    m_server.SendUserUpdate(user);
    SendUserList(user);
    // The scenario goes out before the player updates below, which carry its serial and the
    // command assigned here.
    if (m_scenario != nullptr) {
        SendScenarioDetails(&hello);
        AssignDefaultCommand(user);
    }
    for (const GNServerUser* other : m_server.GetServerUsers()) {
        if (other->state == GNUser::kConnected)
            continue;
        const CPtr<GNUpdatePlayerMessage> update = UpdatePlayerOf(*other);
        // The newcomer's settings go to everyone, himself included, while those of the others go
        // to him alone, since the rest have them already. Afterwards all machines know the same
        // players.
        if (other == &user)
            m_server.Broadcast(update.Get());
        else
            m_server.SendReply(&hello, update.Get());
    }
}

// Lists every held connection, the receiver's own and those still silent among them, each with its
// state.
void GNServerGameSetupManager::SendUserList(GNServerUser& user) {
    NetServerConnection* connection = m_server.FindConnectionByUserKey(user.id);
    for (const GNServerUser* other : m_server.GetServerUsers()) {
        auto update = NewSetupMessage<GNUserUpdateMessage>();
        update->userId = other->id;
        update->state = other->state;
        update->name = other->settings.name;
        m_server.SendTo(connection, update.Get());
    }
}

// To the sender of the received message, or to every logged-in user without one.
void GNServerGameSetupManager::SendScenarioDetails(NetMessage* received) {
    auto details = NewSetupMessage<GNScenarioDetailsMessage>();
    details->file = m_fileSpec;
    details->savedGame = m_savedGame;
    details->serial = static_cast<int32_t>(m_scenarioSerial);
    details->details = m_details;
    details->options = m_options;
    if (received != nullptr)
        m_server.SendReply(received, details.Get());
    else
        m_server.Broadcast(details.Get());
}

CPtr<GNUpdatePlayerMessage> GNServerGameSetupManager::UpdatePlayerOf(const GNServerUser& user) const {
    auto update = NewSetupMessage<GNUpdatePlayerMessage>();
    // The serial tells the receiver which scenario choice the command belongs to.
    update->serial = static_cast<int32_t>(m_scenarioSerial);
    update->userId = user.id;
    update->hasScenario = user.scenarioStatus == GNServerUser::kHasFile;
    update->command = user.settings.command;
    update->staffSupport = user.settings.staffSupport;
    update->playerOption = user.settings.playerOption;
    return update;
}

void GNServerGameSetupManager::BroadcastUpdatePlayer(const GNServerUser& user) {
    m_server.Broadcast(UpdatePlayerOf(user).Get());
}

// Takes the first command of each side and skips a side without commands. The list is empty until
// a scenario is chosen, so no command is a candidate before then.
std::vector<int32_t> GNServerGameSetupManager::CandidateCommands() const {
    std::vector<int32_t> candidates;
    if (m_scenario == nullptr)
        return candidates;
    for (const GNSideDescription& side : m_details.sides)
        if (!side.commands.empty())
            candidates.push_back(side.commands.front().command);
    return candidates;
}

bool GNServerGameSetupManager::IsCandidate(int32_t command) const {
    const std::vector<int32_t> candidates = CandidateCommands();
    return std::find(candidates.begin(), candidates.end(), command) != candidates.end();
}

// The exception lets a user ask whether someone else holds a command without finding himself; null
// searches all users.
GNServerUser* GNServerGameSetupManager::HolderOf(int32_t command, const GNServerUser* except) const {
    for (GNServerUser* user : m_server.GetServerUsers())
        if (user != except && user->settings.command == command)
            return user;
    return nullptr;
}

// A command that is still a candidate is kept, so a player stays on his side when the new scenario
// offers it too. Otherwise he gets the first one nobody holds: with candidates 10 and 20 and 10
// taken, he gets 20. If both are taken he is left with kNoCommand.
void GNServerGameSetupManager::AssignDefaultCommand(GNServerUser& user) {
    if (m_scenario == nullptr) {
        user.settings.command = kNoCommand;
        return;
    }
    if (IsCandidate(user.settings.command))
        return;
    user.settings.command = kNoCommand;
    for (const int32_t candidate : CandidateCommands()) {
        if (HolderOf(candidate, &user) == nullptr) {
            user.settings.command = candidate;
            return;
        }
    }
}

void GNServerGameSetupManager::ChooseScenario(GameDocument& game, const std::string& path, bool savedGame) {
    ScenScenario* scenario = game.GetScenario();
    m_fileSpec.Fill(path);
    m_path = path;
    m_savedGame = savedGame ? 1 : 0;
    // Both pointers are kept without ownership, so the game must stay alive for as long as this
    // manager may use them.
    m_game = &game;
    m_scenario = scenario;
    // From here on, acknowledgements and command requests with the old serial count as outdated,
    // and each player has to confirm the new file before the game can start.
    ++m_scenarioSerial;
    if (savedGame)
        m_options.ReadFromScenario(*scenario);
    else
        m_options.SetDefaults(*scenario);
    m_details.Fill(*scenario);
    // The details go first, so that the clients know the new serial before player updates arrive
    // that bear it.
    SendScenarioDetails(nullptr);
    // Only a user whose hello was accepted plays; a connection still silent stays outside.
    for (GNServerUser* user : m_server.GetServerUsers()) {
        if (user->state != GNUser::kLoggedIn)
            continue;
        AssignDefaultCommand(*user);
        BroadcastUpdatePlayer(*user);
    }
}

// Copies just these three settings and leaves the other options as they were, but sends the whole
// set. The serial stays the same, so the players' acknowledgements remain valid.
void GNServerGameSetupManager::TweakScenario(const GNScenarioOptions& newOptions) {
    m_options.weather = newOptions.weather;
    m_options.ordersDelay = newOptions.ordersDelay;
    m_options.sides = newOptions.sides;
    auto tweak = NewSetupMessage<GNTweakScenarioMessage>();
    tweak->options = m_options;
    m_server.Broadcast(tweak.Get());
}

void GNServerGameSetupManager::SetLock(bool value) {
    // Setting the same value again sends nothing. The lock turns away new players and freezes the
    // settings of those already in.
    if (value == m_locked)
        return;
    m_locked = value;
    auto lock = NewSetupMessage<GNGameSetupLockMessage>();
    lock->locked = value ? 1 : 0;
    m_server.Broadcast(lock.Get());
}

void GNServerGameSetupManager::OnUpdatePlayer(GNUpdatePlayerMessage& update) {
    GNServerUser* user = m_server.UserOfMessage(&update);
    // A user may change only his own settings, so the key in the message must match the connection
    // it came on.
    if (user == nullptr || update.userId != user->id || user->state != GNUser::kLoggedIn)
        return;
    CPtr<GNUpdatePlayerMessage> reply = UpdatePlayerOf(*user);
    const bool validRequest = (update.command == kNoCommand || IsCandidate(update.command)) &&
                              (update.staffSupport == 0 || update.staffSupport == 1);
    if (!validRequest) {
        // An invalid request is answered to the sender alone, with his settings as they stand on
        // the host.
        m_server.SendReply(&update, reply.Get());
        return;
    }
    bool changed = false;
    // The command and the other settings are judged separately. With the current serial at 3, a
    // request bearing 2 that asks for another command and new staff support keeps the old command
    // but gets the staff support. The same happens when another user holds the command.
    if (update.command != user->settings.command && !m_locked &&
        update.serial == static_cast<int32_t>(m_scenarioSerial) &&
        (update.command == kNoCommand || HolderOf(update.command, user) == nullptr)) {
        user->settings.command = update.command;
        changed = true;
    }
    if (!m_locked && (update.staffSupport != user->settings.staffSupport ||
                      update.playerOption != user->settings.playerOption)) {
        user->settings.staffSupport = update.staffSupport;
        user->settings.playerOption = update.playerOption;
        changed = true;
    }
    reply = UpdatePlayerOf(*user);
    // The answer bears the serial of the request, even an outdated one, in place of the current
    // one that UpdatePlayerOf fills in.
    reply->serial = update.serial;
    if (changed)
        m_server.Broadcast(reply.Get());
    else
        m_server.SendReply(&update, reply.Get());
}

void GNServerGameSetupManager::OnChangeCommand(GNChangeCommandMessage& change) {
    GNServerUser* user = m_server.UserOfMessage(&change);
    if (user == nullptr || change.userId != user->id || user->state != GNUser::kLoggedIn ||
        m_scenario == nullptr || m_locked || change.serial != static_cast<int32_t>(m_scenarioSerial))
        return;
    const std::vector<int32_t> candidates = CandidateCommands();
    if (candidates.empty())
        return;
    const auto current = std::find(candidates.begin(), candidates.end(), user->settings.command);
    // Steps to the next candidate and wraps round after the last. A user without a valid command
    // starts at the first; the test for the end comes first, so the iterator is not moved past it.
    const int32_t next =
        current == candidates.end() || current + 1 == candidates.end() ? candidates.front() : *(current + 1);
    // The holder of the wanted command takes over the user's old one, so no command is held twice.
    // With candidates 10 and 20, a user on 20 moves to 10 and the player there moves to 20; if the
    // user had none, the other is left without one.
    GNServerUser* other = HolderOf(next, user);
    if (other != nullptr)
        other->settings.command = user->settings.command;
    user->settings.command = next;
    BroadcastUpdatePlayer(*user);
    if (other != nullptr)
        BroadcastUpdatePlayer(*other);
}

void GNServerGameSetupManager::OnScenarioAck(GNScenarioAckMessage& ack) {
    GNServerUser* user = m_server.UserOfMessage(&ack);
    // An acknowledgement for a serial not yet given out is ignored. With the serial at 3, a 4 is
    // dropped, a 2 is recorded as kOtherSerial, and a 3 is judged by whether the file is there.
    if (user == nullptr || user->state != GNUser::kLoggedIn || ack.serial < 0 ||
        static_cast<uint32_t>(ack.serial) > m_scenarioSerial)
        return;
    user->scenarioSerial = static_cast<uint32_t>(ack.serial);
    if (user->scenarioSerial != m_scenarioSerial)
        user->scenarioStatus = GNServerUser::kOtherSerial;
    else
        user->scenarioStatus = ack.hasFile != 0 ? GNServerUser::kHasFile : GNServerUser::kLacksFile;
    BroadcastUpdatePlayer(*user);
    // This may be the last thing a requested start was waiting for.
    StartIfReady();
}

bool GNServerGameSetupManager::CanStartGame(std::vector<std::string>& reasons) {
    reasons.clear();
    if (m_scenario == nullptr)
        reasons.push_back(kNoScenarioReason);
    // Only those who said hello count: anyone can open a connection and stay silent on it, and the
    // game of the two players must not wait for him. The start lets such connections go.
    size_t players = 0;
    bool silentConnection = false;
    for (const GNServerUser* user : m_server.GetServerUsers()) {
        if (user->state != GNUser::kLoggedIn) {
            silentConnection = true;
            continue;
        }
        ++players;
        if (m_scenario == nullptr)
            continue;
        // The status alone is not enough: ChooseScenario raises the serial without clearing it, so
        // kHasFile may still refer to the previous choice.
        if (user->scenarioStatus != GNServerUser::kHasFile || user->scenarioSerial != m_scenarioSerial)
            reasons.push_back(user->settings.name + " doesn't have this " +
                              (m_savedGame != 0 ? "saved game." : "scenario."));
        else if (user->settings.command == kNoCommand)
            reasons.push_back(user->settings.name + " needs to choose a side.");
    }
    if (players < 2) {
        // The opponent may be the machine whose hello is on its way.
        if (silentConnection)
            reasons.push_back(kNotLoggedInReason);
        reasons.push_back(kWaitingReason);
        return false;
    }
    if (m_scenario == nullptr)
        return false;
    // A saved game goes on only with a person at every command a person played.
    for (const auto& entry : m_scenario->GetCommands()) {
        // Each command with a human player in the scenario must be held by one of the users.
        const ScenCommand* command = entry.Get();
        if (command == nullptr || dynamic_cast<const ScenHumanPlayer*>(command->GetPlayer()) == nullptr)
            continue;
        if (HolderOf(command->GetObjectID(), nullptr) == nullptr)
            return false;
    }
    return reasons.empty();
}

void GNServerGameSetupManager::RequestStart() {
    auto downloadOrDie = NewSetupMessage<GNDownloadOrDieMessage>();
    m_server.Broadcast(downloadOrDie.Get());
    // The request stays on record, so when a player still lacks the file, his later
    // acknowledgement can start the game without the host asking again.
    m_startRequested = true;
    StartIfReady();
}

void GNServerGameSetupManager::StartIfReady() {
    std::vector<std::string> reasons;
    // The check for a running game keeps a late acknowledgement from starting it a second time.
    if (!m_startRequested || m_server.IsGameStarted() || !CanStartGame(reasons))
        return;
    // Done only for a new scenario, and before StartGame, which already runs the host's own
    // client.
    if (m_savedGame == 0)
        m_options.SaveOrdersDelay();
    m_server.StartGame();
}
