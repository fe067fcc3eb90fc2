#pragma once

#include "network/dialogs/ScenarioSetupDialog.h"

class ScenScenario;

// "New Game Options": the scenario's options and the side the player plays. "Begin Game" is
// disabled while no side with a command is chosen.
class SinglePlayerSetupDialog : public ScenarioSetupDialog {
public:
    static constexpr UINT kDialogId = 14006;
    static constexpr UINT kPlayAsId = 15007;

    static void RegisterTemplate();

    // The scenario's details and default options; the player plays side 0's top command.
    SinglePlayerSetupDialog(const ScenScenario& scenario, CWnd* parent);

    const GNPlayerSettings& GetSettings() const { return m_settings; }

    void OnInitDialog() override;
    void ReceiveNotification(int code, WGControl* sender) override;

private:
    void EnableBeginGame();

    GNPlayerSettings m_settings;
    bool m_playAsLocked = false;
};
