/*
 * Runs the hosting side of a two-player game, being the game server and the host's own client in
 * one object. PrepareGame leads from the player's name through listening and the set-up dialog to
 * a started game, after which no more machines are let in. While that dialog is open, ChooseGame
 * and SetScenarioOptions pass the host's choices to the server's set-up manager.
 */
#include "network/game/GNMasterNetwork.h"

#include "foundation/KSAlert.h"
#include "foundation/KSException.h"
#include "game/ScenarioValidation.h"
#include "network/messages/NetException.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/tcpip/Win32TCPIPListener.h"

GNMasterNetwork::GNMasterNetwork() = default;

// The host's own client goes first, then the server lets the other machines go.
GNMasterNetwork::~GNMasterNetwork() {
    // Base classes are destroyed in reverse order, GNServer before GNMultiPlayerNetwork, so
    // without this call the client would still be open when its server goes.
    GNMultiPlayerNetwork::Shutdown();
}

bool GNMasterNetwork::PrepareGame() {
    GNMultiPlayerPrompts* prompts = GetPrompts();
    std::string playerName;
    if (prompts == nullptr || !prompts->AskHostSettings(playerName))
        return false;
    std::string error;
    if (!StartHosting(playerName, error)) {
        KSAlert{error};
        return false;
    }
    if (!prompts->RunGameSetup(*this))
        return false;
    StopListening();
    return true;
}

void GNMasterNetwork::SetScenarioOptions(const GNScenarioOptions& options) {
    GetServerSetupManager().TweakScenario(options);
}

bool GNMasterNetwork::StartHosting(const std::string& playerName, std::string& error) {
    SetPlayerName(playerName);
    auto* listener = new Win32TCPIPListener;
    listener->SetPort(GetPort());
    try {
        // Listening comes before the local client joins, so a port that cannot be opened leaves no
        // client connected.
        AddListener(listener);
    } catch (const NetException& problem) {
        error = std::string(kListenFailedText) + problem.what();
        return false;
    }
    ConnectLocal(static_cast<GNServer*>(this));
    return true;
}

int GNMasterNetwork::GetListeningPort() const {
    const auto& listeners = GNServer::GetListeners();
    // The cast relies on StartHosting adding no other kind of listener.
    return listeners.empty() ? 0 : static_cast<Win32TCPIPListener*>(listeners.front())->GetListeningPort();
}

void GNMasterNetwork::StopListening() {
    // Walks a copy, since removing listeners would change the list under the loop.
    for (NetServerListener* listener : std::vector<NetServerListener*>(GNServer::GetListeners()))
        RemoveListener(listener);
}

void GNMasterNetwork::ChooseGame(const std::string& fileName, bool savedGame) {
    // The new game loads with none of the old one's objects current; they come back if it cannot.
    ScenarioDocument::ExportCurrentDocument();
    std::unique_ptr<Win32GameDocument> document;
    try {
        const int32_t kind = savedGame ? ScenarioValidation::kMultiPlayerGame : ScenarioValidation::kScenario;
        document = Win32GameDocument::CreateForKind(fileName, kind, GetGameFileLocations());
    } catch (const KSSilentException&) {
        // This failure brings the old objects back without showing an alert.
        ScenarioDocument::ImportCurrentDocument();
        return;
    } catch (const std::exception& problem) {
        ScenarioDocument::ImportCurrentDocument();
        KSAlert{problem.what()};
        return;
    }
    // Reached only once the new document has loaded. It must be set before the server's manager is
    // called below, which is handed the document through GetGameDocument.
    SetDocument(std::move(document));
    m_gameFileName = fileName;
    if (GNClientGameSetupManager* manager = GetClientSetupManager())
        manager->SetPath(fileName);
    GetServerSetupManager().ChooseScenario(*GetGameDocument(), fileName, savedGame);
}

void GNMasterNetwork::DisconnectUser(int32_t key) {
    NetServer::Disconnect(FindConnectionByUserKey(key));
}
