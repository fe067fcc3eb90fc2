/*
 * Asks the player to confirm either a surrender or the acceptance of the enemy's, with one
 * template for both. The constructor stores which case it is, and OnInitDialog words the question
 * and the confirming button to match once the controls exist. RegisterTemplate has to run before
 * the dialog is shown, since the layout is found by kDialogId.
 */
#include "interface/KVSurrenderDialog.h"

#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGControl.h"

namespace {

// In dialog units, buttons 70 wide at 25 and 105 end at 95 and 175: a gap of 10 and equal margins
// of 25 in a width of 200.
platform::DialogItemTemplate SurrenderButton(WORD id, const char* text, short x) {
    return {.id = id,
            .className = "Button",
            .style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
            .text = text,
            .x = x,
            .y = 40,
            .cx = 70,
            .cy = 14};
}

} // namespace

// The question has an id, unlike a plain label, so that OnInitDialog can find it, and no text, as
// that depends on the case.
void KVSurrenderDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(
        platform::ProgramModule(), kDialogId,
        platform::DialogTemplate{.caption = "Surrender",
                                 .cx = 200,
                                 .cy = 62,
                                 .fontName = "MS Sans Serif",
                                 .pointSize = 8,
                                 .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                          DS_CENTER,
                                 .items = {{.id = kQuestionId,
                                            .className = "Static",
                                            .style = WS_CHILD | WS_VISIBLE | SS_CENTER,
                                            .x = 8,
                                            .y = 10,
                                            .cx = 184,
                                            .cy = 24},
                                           SurrenderButton(IDOK, "Accept Surrender", 25),
                                           SurrenderButton(IDCANCEL, "Cancel", 105)}});
}

KVSurrenderDialog::KVSurrenderDialog(bool accept, CWnd* parent)
    : WGDialog(kDialogId, parent), m_accept(accept) {}

void KVSurrenderDialog::OnInitDialog() {
    if (WGControl* question = GetControl(kQuestionId))
        question->SetControlText(m_accept ? "Are you sure you want to accept the enemy's offer to surrender?"
                                          : "Are you sure you want to surrender to the enemy?");
    // Replaces the template's caption, which fits just one of the two cases.
    if (WGControl* confirm = GetControl(IDOK))
        confirm->SetControlText(m_accept ? "Accept Surrender" : "Surrender");
}
