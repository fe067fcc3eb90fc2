/*
 * Takes a local game from the choice of a file to its shutdown. PrepareGame opens the file as the
 * owned document, gathers seed and options in m_settings and then starts the game; an exception on
 * the way ends in Shutdown. Actions sent are copied into the base class's inbound queue, which has
 * to be emptied before the document is deleted.
 */
#include "network/game/GNSinglePlayerNetwork.h"

#include "foundation/KSAlert.h"
#include "foundation/KSApplication.h"
#include "foundation/KSException.h"
#include "foundation/KSSystem.h"
#include "foundation/KSWorkingWindowDisplay.h"
#include "game/Win32GameDocument.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "network/messages/NetArchive.h"
#include "platform/base/Clock.h"

namespace {

// The saved-game kinds a document is opened as: alone, or for two.
constexpr int32_t kSinglePlayerSavedGame = 1;
constexpr int32_t kNetworkSavedGame = 2;

} // namespace

std::unique_ptr<GNSinglePlayerNetwork> GNSinglePlayerNetwork::Create(int mode) {
    return std::unique_ptr<GNSinglePlayerNetwork>(new GNSinglePlayerNetwork(mode));
}

GNSinglePlayerNetwork::GNSinglePlayerNetwork(int mode) : m_mode(mode) {
    // Any mode other than kLoadGame counts as a new game.
    m_settings.resuming = mode == kLoadGame ? 1 : 0;
}

GNSinglePlayerNetwork::~GNSinglePlayerNetwork() {
    // Done here because m_document is already gone when the base destructor runs.
    Shutdown();
}

void GNSinglePlayerNetwork::SetGameFileName(const std::string& fileName) {
    m_gameFileName = fileName;
    m_fileChosen = true;
}

void GNSinglePlayerNetwork::SetDocument(std::unique_ptr<Win32GameDocument> document) {
    // Clears the inbound queue as well, so actions queued for the old document never reach the new
    // one.
    Shutdown();
    m_document = std::move(document);
}

bool GNSinglePlayerNetwork::PrepareGame() {
    try {
        // Cancelling the choice returns before anything is opened, so a document already held
        // stays as it was.
        if (!m_fileChosen && !ChooseGameFile())
            return false;
        OpenGameFile();
        ScenScenario& scenario = *m_document->GetScenario();
        m_settings.seed = GNGameSettings::SeedFromTicks(GetTickCount());
        // A saved game keeps these options; in a new game those from the set-up dialog replace
        // them.
        m_settings.options.ReadFromScenario(scenario);
        if (!IsLoadingSavedGame()) {
            RunSetupDialog(scenario);
            m_settings.options.SaveOrdersDelay();
        }
        // Comes last, since it works from the seed, options and players gathered above.
        m_settings.StartGame(*m_document);
        return true;
    } catch (const KSException& problem) {
        Shutdown();
        if (!problem.IsSilent())
            KSAlert(problem.what());
    } catch (const std::exception& problem) {
        // A damaged file's own exceptions are told the same way.
        Shutdown();
        KSAlert(problem.what());
    }
    return false;
}

bool GNSinglePlayerNetwork::ChooseGameFile() {
    if (IsLoadingSavedGame())
        return KSSystem::ChooseFile(m_gameFileName, kChooseSavedGameTitle, kSavedGameFiles);
    GNScenarioSelectionDialog selection(GetMainWindow());
    if (!selection.DoModal())
        return false;
    m_gameFileName = selection.GetSelectedPath();
    return true;
}

void GNSinglePlayerNetwork::OpenGameFile() {
    KSWorkingWindowDisplay loading(kWorkingTitle, kLoadingText);
    if (IsLoadingSavedGame()) {
        const int32_t kind = m_settings.multiplayer != 0 ? kNetworkSavedGame : kSinglePlayerSavedGame;
        // The new document is created before SetDocument runs, so if creation throws, the old one
        // is still held until PrepareGame's handler shuts it down.
        SetDocument(Win32GameDocument::CreateForKind(m_gameFileName, kind));
    } else {
        SetDocument(Win32GameDocument::Create(m_gameFileName));
    }
}

void GNSinglePlayerNetwork::RunSetupDialog(const ScenScenario& scenario) {
    SinglePlayerSetupDialog dialog(scenario, GetMainWindow());
    // The document is already open here, so cancelling throws to reach the handler in PrepareGame
    // that closes it.
    if (!dialog.DoModal())
        throw KSSilentException();
    m_settings.players.push_back(dialog.GetSettings());
    m_settings.options = dialog.GetOptions();
}

void GNSinglePlayerNetwork::Shutdown() {
    // A repeated call finds no document and just clears the queue.
    if (m_document) {
        m_document->MarkLeaving();
        m_document->StopGame();
    }
    // The queued copies (orders sent after the game's end, say) hold objects of the document's
    // database: they go while it is still there.
    ClearInboundActions();
    m_document.reset();
}

void GNSinglePlayerNetwork::SendAction(const GNAction& action) {
    const CPtr<NetMessage> copy = CopyMessageThroughMemory(action);
    QueueInboundAction(dynamic_cast<GNMessage*>(copy.Get()));
}
