#pragma once

#include "network/game/GNMultiPlayerNetwork.h"

#include <memory>

class KSWorkingWindowDisplay;

// The dialogs a game for two is prepared with: the host's and the joining player's configuration,
// the working window while connecting, and the network game set-up.
class GNMultiPlayerDialogs : public GNMultiPlayerPrompts {
public:
    GNMultiPlayerDialogs();
    ~GNMultiPlayerDialogs() override;

    // The one the program installs.
    static GNMultiPlayerDialogs& Instance();

    bool AskHostSettings(std::string& playerName) override;
    bool AskJoinSettings(std::string& playerName, std::string& hostAddress) override;
    void ShowWorking(const std::string& text) override;
    bool RunGameSetup(GNMultiPlayerNetwork& network) override;

private:
    std::unique_ptr<KSWorkingWindowDisplay> m_working;
};
