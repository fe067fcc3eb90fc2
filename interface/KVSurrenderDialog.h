#pragma once

// Asks the player to confirm a surrender: offering one to the enemy, or accepting the enemy's offer.
// Button 1 confirms, button 2 cancels.

#include "wgui/window/WGDialog.h"

class KVSurrenderDialog : public WGDialog {
public:
    static constexpr UINT kDialogId = 155;
    static constexpr UINT kQuestionId = 1146;

    static void RegisterTemplate();

    KVSurrenderDialog(bool accept, CWnd* parent);
    void OnInitDialog() override;

private:
    bool m_accept;
};
