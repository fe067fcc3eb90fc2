/*
 * Puts a three-button question to the player and keeps the answer in m_result, which the caller
 * reads through GetResult after DoModal. RegisterTemplate files the layout under kDialogId, the id
 * the constructor hands to WGDialog, so it has to run before the dialog is shown. Leaving and
 * quitting are caught in ReceiveNotification, while a cancel ends in OnCancel, which sets the
 * answer back to returning.
 */
#include "interface/KVEndGameConfirmationDialog.h"

#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGControl.h"
#include "wgui/controls/WGNotification.h"

namespace {

// Positions are in dialog units: buttons 72 wide at 8, 86 and 164 end at 80, 158 and 236, which
// leaves gaps of 6 and a margin of 8 in a dialog 244 wide.
platform::DialogItemTemplate EndGameButton(WORD id, const char* text, short x) {
    return {.id = id,
            .className = "Button",
            .style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
            .text = text,
            .x = x,
            .y = 32,
            .cx = 72,
            .cy = 14};
}

} // namespace

void KVEndGameConfirmationDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(
        platform::ProgramModule(), kDialogId,
        platform::DialogTemplate{.caption = "End Game",
                                 .cx = 244,
                                 .cy = 54,
                                 .fontName = "MS Sans Serif",
                                 .pointSize = 8,
                                 .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                          DS_CENTER,
                                 .items = {{.className = "Static",
                                            .style = WS_CHILD | WS_VISIBLE | SS_CENTER,
                                            .text = "Are you sure you want to end the current game?",
                                            .x = 8,
                                            .y = 10,
                                            .cx = 228,
                                            .cy = 12},
                                           EndGameButton(IDCANCEL, "Return to Game", 8),
                                           EndGameButton(kLeaveId, "Leave Game", 86),
                                           EndGameButton(kQuitId, "Quit Corvane Ridge", 164)}});
}

KVEndGameConfirmationDialog::KVEndGameConfirmationDialog(CWnd* parent) : WGDialog(kDialogId, parent) {}

void KVEndGameConfirmationDialog::ReceiveNotification(int code, WGControl* sender) {
    // Without a sender the id is 0, which matches neither button, so the notification goes on to
    // the base class.
    const UINT id = sender ? sender->GetControlID() : 0;
    if (code == kWGNotify_Command && (id == kLeaveId || id == kQuitId)) {
        // Set before CloseOK, so that the answer stands when DoModal returns.
        m_result = id == kLeaveId ? kLeaveGame : kQuitProgram;
        CloseOK();
        return;
    }
    WGDialog::ReceiveNotification(code, sender);
}

void KVEndGameConfirmationDialog::OnCancel(bool&) {
    m_result = kReturnToGame;
}
