/*
 * Runs the modal dialogs that prepare a game for two and copies their answers to the caller's
 * strings, which stay untouched when a dialog is cancelled. The working window lives on between
 * calls until ShowWorking replaces or removes it.
 */
#include "network/dialogs/GNMultiPlayerDialogs.h"

#include "foundation/KSWorkingWindowDisplay.h"
#include "network/dialogs/MultiplayerGameSetupDialog.h"
#include "network/dialogs/PlayerConfigDialog.h"

GNMultiPlayerDialogs::GNMultiPlayerDialogs() = default;

// Defined here because m_working deletes a KSWorkingWindowDisplay, which the header only declares.
GNMultiPlayerDialogs::~GNMultiPlayerDialogs() = default;

GNMultiPlayerDialogs& GNMultiPlayerDialogs::Instance() {
    static GNMultiPlayerDialogs dialogs;
    return dialogs;
}

bool GNMultiPlayerDialogs::AskHostSettings(std::string& playerName) {
    MultiplayerHostConfigDialog dialog(nullptr);
    if (!dialog.DoModal())
        return false;
    playerName = dialog.GetName();
    return true;
}

bool GNMultiPlayerDialogs::AskJoinSettings(std::string& playerName, std::string& hostAddress) {
    MultiplayerSlaveConfigDialog dialog(nullptr);
    if (!dialog.DoModal())
        return false;
    playerName = dialog.GetName();
    hostAddress = dialog.GetHost();
    return true;
}

void GNMultiPlayerDialogs::ShowWorking(const std::string& text) {
    // The window's text changes by a new display taking the old one's place.
    m_working.reset();
    // An empty text only takes the window away.
    if (!text.empty())
        m_working = std::make_unique<KSWorkingWindowDisplay>(GNMultiPlayerNetwork::kWorkingTitle, text);
}

bool GNMultiPlayerDialogs::RunGameSetup(GNMultiPlayerNetwork& network) {
    MultiplayerGameSetupDialog dialog(network, nullptr);
    return dialog.DoModal();
}
