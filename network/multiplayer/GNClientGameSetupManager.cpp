/*
 * Takes the host's set-up messages until the game starts and turns them into the client's
 * settings. OnMessage sorts them by type; the scenario details have to come first, because player
 * commands, option changes and file offers are checked against what they left in m_details and
 * m_wanted. A check that fails ends in the client's OnError. The start message opens the document
 * if there is none, fills in seed and players and calls the client's StartGame.
 */
#include "network/multiplayer/GNClientGameSetupManager.h"

#include "foundation/KSAlert.h"
#include "foundation/KSException.h"
#include "game/ScenarioValidation.h"
#include "game/Win32GameDocument.h"
#include "network/events/NetEvent.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNClient.h"
#include "network/multiplayer/GNFileReceive.h"

#include <algorithm>

namespace {

// The limit itself is excluded, so a limit of 0 fits nothing: a side without schedules makes the
// options unfit.
bool IsBelow(int32_t value, int32_t limit) {
    return value >= 0 && value < limit;
}

} // namespace

GNClientGameSetupManager::GNClientGameSetupManager(GNClient& client)
    : m_client(client), m_wanted(std::make_shared<GNFileWanted>()) {
    m_client.SetClientSetupManager(this);
}

GNClientGameSetupManager::~GNClientGameSetupManager() {
    // Another manager may have registered since, and its pointer must stay.
    if (m_client.GetClientSetupManager() == this)
        m_client.SetClientSetupManager(nullptr);
}

bool GNClientGameSetupManager::OptionsFit(const GNScenarioOptions& options,
                                          const GNScenarioDetails& details) {
    // The side counts are compared first, since the loop uses one index for both lists. With 3
    // schedules on a side, index 2 fits and 3 does not; an orders delay of exactly 0 or 1 fits.
    bool fits = options.sides.size() == details.sides.size() &&
                IsBelow(options.weather, GNScenarioOptions::kWeatherChoices) &&
                options.ordersDelay >= CKepFloat() && options.ordersDelay <= CKepFloat(1);
    for (size_t index = 0; fits && index < options.sides.size(); ++index) {
        const GNSideOptions& side = options.sides[index];
        fits = IsBelow(side.supplyLevel, GNSideOptions::kSupplyLevels) &&
               IsBelow(side.scheduleIndex, static_cast<int32_t>(details.sides[index].schedules.size()));
    }
    return fits;
}

// Before details have come the list is empty, so -1 is the only command that fits.
bool GNClientGameSetupManager::CommandFits(int32_t command, const GNScenarioDetails& details) {
    if (command == -1)
        return true;
    for (const GNSideDescription& side : details.sides)
        for (const GNCommandDescription& listed : side.commands)
            if (listed.command == command)
                return true;
    return false;
}

bool GNClientGameSetupManager::OnMessage(NetMessage* message) {
    bool valid = true;
    if (const auto* accepted = dynamic_cast<GNClientAcceptedMessage*>(message)) {
        m_client.SetUserKey(accepted->userId);
    } else if (auto* rejected = dynamic_cast<GNClientRejectedMessage*>(message)) {
        m_client.SetRefused();
        m_client.Notify(GNClient::kRefused, &rejected->reason);
    } else if (auto* details = dynamic_cast<GNScenarioDetailsMessage*>(message)) {
        valid = OnScenarioDetails(*details);
    } else if (auto* update = dynamic_cast<GNUpdatePlayerMessage*>(message)) {
        valid = OnUpdatePlayer(*update);
    } else if (const auto* lock = dynamic_cast<GNGameSetupLockMessage*>(message)) {
        m_locked = lock->locked != 0;
    } else if (dynamic_cast<GNDownloadOrDieMessage*>(message) != nullptr) {
    } else if (auto* start = dynamic_cast<GNStartGameMessage*>(message)) {
        OnStartGame(*start);
    } else if (auto* tweak = dynamic_cast<GNTweakScenarioMessage*>(message)) {
        valid = OnTweakScenario(*tweak);
    } else if (auto* header = dynamic_cast<GNFileHeaderMessage*>(message)) {
        // The later headers of a transfer are its receiver's, a later hook.
        if (header->status != GNFileHeaderMessage::kBegin)
            return false;
        valid = OnFileHeader(*header);
    } else {
        return false;
    }
    // What does not fit the scenario the host described would corrupt the game: the host is left.
    if (!valid)
        m_client.OnError(NetEvent::kInvalidDataCode);
    // A message found invalid also counts as handled.
    return true;
}

bool GNClientGameSetupManager::OnScenarioDetails(GNScenarioDetailsMessage& message) {
    if (!OptionsFit(message.options, message.details))
        return false;
    CPtr<GNScenarioAckMessage> ack(new GNScenarioAckMessage);
    ack->serial = message.serial;
    // User key 0 reports the file as present without a search. The accepted message therefore has
    // to come before the details: until then the key is -1 and the search runs.
    if (m_client.GetUserKey() != 0)
        ack->hasFile = message.file.FindFile(m_path) ? 1 : 0;
    else
        ack->hasFile = 1;
    // Settled before the ack goes out, so that a transfer sent in reply finds the spec in place.
    // With the file already here, MayBegin refuses an offer.
    if (ack->hasFile != 0)
        m_wanted->spec.reset();
    else
        m_wanted->spec = message.file;
    m_client.Send(ack.Get());
    m_scenarioSerial = static_cast<uint32_t>(message.serial);
    m_details = message.details;
    m_hasDetails = true;
    GNGameSettings& settings = m_client.GetSettings();
    settings.options = message.options;
    settings.resuming = message.savedGame != 0 ? 1 : 0;
    // Points into m_details and the client's settings, which is why both are stored before the
    // listeners are told. The choice itself lasts only for this call.
    GNScenarioChoice choice{&m_details, &settings.options, message.savedGame != 0};
    m_client.Notify(GNClient::kScenarioChosen, &choice);
    m_client.Notify(GNClient::kOptionsChanged, &settings.options);
    return true;
}

// A file comes only while this machine waits for the scenario it said it lacks: anything else the
// host offers could overwrite this machine's files or fill its disk.
bool GNClientGameSetupManager::OnFileHeader(GNFileHeaderMessage& header) {
    if (!m_wanted->MayBegin())
        return false;
    // The receiver's constructor reads the awaited spec, so MayBegin must have passed. It also
    // marks the transfer as running, and a second opening header is refused until that ends.
    m_client.GetHooks().AddHook(new GNFileReceive(header, m_wanted));
    return true;
}

bool GNClientGameSetupManager::OnUpdatePlayer(GNUpdatePlayerMessage& message) {
    if (!CommandFits(message.command, m_details))
        return false;
    GNUser* user = m_client.GetUsers().FindOrNull(message.userId);
    // A player's settings may arrive before the user is listed; OnUserUpdate puts the name in
    // later.
    if (user == nullptr)
        user = &m_client.GetUsers().AddUser(message.userId, "");
    user->settings.command = message.command;
    user->settings.staffSupport = message.staffSupport;
    user->settings.playerOption = message.playerOption;
    m_client.Notify(GNClient::kPlayerUpdated, &message);
    return true;
}

bool GNClientGameSetupManager::OnTweakScenario(GNTweakScenarioMessage& message) {
    // Without the m_hasDetails test, options with no sides could fit the empty default details.
    if (!m_hasDetails || !OptionsFit(message.options, m_details))
        return false;
    GNScenarioOptions& options = m_client.GetSettings().options;
    options.weather = message.options.weather;
    options.ordersDelay = message.options.ordersDelay;
    options.sides = message.options.sides;
    m_client.Notify(GNClient::kOptionsChanged, &options);
    return true;
}

void GNClientGameSetupManager::OnStartGame(GNStartGameMessage& message) {
    m_client.Notify(GNClient::kGameStarted, nullptr);
    try {
        if (m_client.GetGameDocument() == nullptr && !OpenGameDocument())
            return;
        // Seed and players must be in the settings before StartGame, which applies them to the
        // document.
        m_client.GetSettings().seed = message.seed;
        CollectPlayers();
        m_client.StartGame();
    } catch (const std::exception& problem) {
        KSAlert{problem.what()};
        return;
    }
    // Reached only after a successful start; after a failure the manager stays unfinished.
    SetFinished();
}

bool GNClientGameSetupManager::OpenGameDocument() {
    if (m_path.empty()) {
        KSAlert{kCouldNotFindText};
        return false;
    }
    const int32_t kind = m_client.GetSettings().resuming != 0 ? ScenarioValidation::kMultiPlayerGame
                                                              : ScenarioValidation::kScenario;
    m_client.SetDocument(Win32GameDocument::CreateForKind(m_path, kind, m_client.GetGameFileLocations()));
    return true;
}

// The own player first, then the others by key.
void GNClientGameSetupManager::CollectPlayers() {
    std::vector<GNPlayerSettings>& players = m_client.GetSettings().players;
    players.clear();
    for (const auto& [key, user] : m_client.GetUsers().GetUsers()) {
        // With keys 0 and 1 and own key 1, user 0 is added first and user 1 then goes in front of
        // it, giving 1, 0.
        if (key == m_client.GetUserKey())
            players.insert(players.begin(), user.settings);
        else
            players.push_back(user.settings);
    }
}
