/*
 * Builds the dialog that sets up a single-player game and keeps track of the command the player
 * will hold. The constructor takes details and default options from the scenario and starts with
 * side 0; OnInitDialog then puts that state into the "Play as" list, and each later pick there
 * comes back through ReceiveNotification. RegisterTemplate has to run before a dialog is opened,
 * since the constructor refers to the template by its id alone.
 */
#include "network/dialogs/SinglePlayerSetupDialog.h"

#include "network/dialogs/GNDialogItems.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGNotification.h"

namespace {

// The scenario part runs from row 24 to 24 + 184 = 208, so the buttons start at 208 and the dialog
// is 228 high.
constexpr short kBeginButtonRow = ScenarioSetupDialog::kScenarioPartBottom;

platform::DialogTemplate SinglePlayerTemplate() {
    std::vector<platform::DialogItemTemplate> items = {
        GNDialogLabel("Play as:", 7, 9, 40),
        GNDialogItem(SinglePlayerSetupDialog::kPlayAsId, "ComboBox",
                     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 50, 7, 243, 60),
    };
    for (platform::DialogItemTemplate& item :
         ScenarioSetupDialog::ScenarioPartItems(ScenarioSetupDialog::kScenarioPartTop))
        items.push_back(std::move(item));
    // Begin Game spans 180 to 235 and Cancel 238 to 293, which is also the right edge of the combo
    // box (50 + 243).
    items.push_back(GNDialogItem(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "Begin Game", 180,
                                 kBeginButtonRow, 55, 14));
    items.push_back(
        GNDialogItem(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 238, kBeginButtonRow, 55, 14));
    return platform::DialogTemplate{.caption = "New Game Options",
                                    .cx = 300,
                                    .cy = kBeginButtonRow + 20,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = std::move(items)};
}

GNScenarioDetails DetailsOf(const ScenScenario& scenario) {
    GNScenarioDetails details;
    details.Fill(scenario);
    return details;
}

GNScenarioOptions DefaultOptionsOf(const ScenScenario& scenario) {
    GNScenarioOptions options;
    options.SetDefaults(scenario);
    return options;
}

} // namespace

void SinglePlayerSetupDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId,
                                                  SinglePlayerTemplate());
}

SinglePlayerSetupDialog::SinglePlayerSetupDialog(const ScenScenario& scenario, CWnd* parent)
    : ScenarioSetupDialog(kDialogId, parent) {
    // The details must be set first: TopCommandOfSide answers -1 without them, and no command
    // would be chosen.
    SetDetails(DetailsOf(scenario), DefaultOptionsOf(scenario));
    m_settings.command = TopCommandOfSide(0);
    SetReadOnly(false);
}

void SinglePlayerSetupDialog::OnInitDialog() {
    ScenarioSetupDialog::OnInitDialog();
    if (auto* playAs = dynamic_cast<WGComboBoxControl*>(GetControl(kPlayAsId))) {
        // One item per side, in side order, so an item's index is the side number that
        // ReceiveNotification passes to TopCommandOfSide.
        for (const std::string& item : SideItems())
            playAs->AddItem(item.c_str());
        playAs->SetCurrentOption(SideOfCommand(m_settings.command));
        playAs->Enable(!m_playAsLocked && ShowsDetails());
    }
    EnableBeginGame();
}

void SinglePlayerSetupDialog::EnableBeginGame() {
    if (WGControl* begin = GetControl(IDOK))
        begin->Enable(m_settings.command != -1);
}

void SinglePlayerSetupDialog::ReceiveNotification(int code, WGControl* sender) {
    if (code == kWGNotify_ComboBoxClicked && sender != nullptr && sender->GetControlID() == kPlayAsId) {
        m_settings.command = TopCommandOfSide(static_cast<WGComboBoxControl*>(sender)->GetCurrentOption());
        EnableBeginGame();
        // Dealt with in full here; the base class does not get to see this notification.
        return;
    }
    ScenarioSetupDialog::ReceiveNotification(code, sender);
}
