#pragma once

// Asks whether to end the current game: return to it (button 2 or the close box), leave it (button
// 3) or quit the program (button 4).

#include "wgui/window/WGDialog.h"

class KVEndGameConfirmationDialog : public WGDialog {
public:
    static constexpr UINT kDialogId = 154;
    static constexpr UINT kLeaveId = 3;
    static constexpr UINT kQuitId = 4;

    static constexpr int kReturnToGame = 0;
    static constexpr int kLeaveGame = 1;
    static constexpr int kQuitProgram = 2;

    static void RegisterTemplate();

    explicit KVEndGameConfirmationDialog(CWnd* parent);

    void ReceiveNotification(int code, WGControl* sender) override;
    void OnCancel(bool& keepOpen) override;
    int GetResult() const { return m_result; }

private:
    int m_result = kReturnToGame;
};
