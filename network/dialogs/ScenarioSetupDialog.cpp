/*
 * Shows a scenario with its options and turns the user's choices back into option values.
 * SetDetails, SetOptions and SetReadOnly store their values and, once OnInitDialog has run, redraw
 * all controls through UpdateControls. ReceiveNotification works the other way: it writes a
 * changed control into m_options and then calls OnOptionsChanged, where a derived dialog can
 * react. Several options are stored as plain indexes, so the order of the tables and list items
 * here is part of their meaning.
 */
#include "network/dialogs/ScenarioSetupDialog.h"

#include "network/dialogs/GNDialogItems.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGSliderControl.h"

#include <array>
#include <cstdlib>

namespace {

struct OrdersDelayNotch {
    CKepFloat value;
    const char* name;
};

// The position in the table is the slider's notch number. Values rise with the notch, and there
// must be one entry for each of the kOrdersDelayNotches.
const std::array<OrdersDelayNotch, ScenarioSetupDialog::kOrdersDelayNotches> kDelayNotchTable = {{
    {CKepFloat(), "None"},
    {kFixedQuarter, "Partial"},
    {kFixedHalf, "Regular"},
    {kFixedThreeQuarters, "Realistic"},
    {CKepFloat(1), "Painfully Realistic"},
}};

// The position is the supplyLevel: UpdateSide adds the names in this order and OnComboChanged
// stores the chosen index. Reordering them would change what an option already set means.
const std::array<const char*, GNSideOptions::kSupplyLevels> kSupplyNames = {"Historical", "More Supply",
                                                                            "Less Supply"};

// The weather radio buttons by the weather they choose: 0 better, 1 worse, 2 seasonal, 3 historical.
constexpr std::array<UINT, GNScenarioOptions::kWeatherChoices> kWeatherButtons = {
    ScenarioSetupDialog::kBetterWeatherId, ScenarioSetupDialog::kWorseWeatherId,
    ScenarioSetupDialog::kSeasonalWeatherId, ScenarioSetupDialog::kHistoricalWeatherId};

constexpr DWORD kReadOnlyEdit = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
// A drop-down list takes no typed text, so a choice is one of the added items and its index is
// enough to store.
constexpr DWORD kDropDown = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// For the group box, which no code here looks up by id.
constexpr WORD kNoId = 0xFFFF;

} // namespace

ScenarioSetupDialog::ScenarioSetupDialog(UINT resourceId, CWnd* parent) : WGDialog(resourceId, parent) {}

// Lays out the part of the dialog that shows the scenario, with every row counted from top so that
// a dialog can place it at any height. It takes up 178 units: the group box starts at 72 and is
// 106 high. A combo box's height of 60 includes its dropped list, which is why it exceeds the 16
// units between the rows.
std::vector<platform::DialogItemTemplate> ScenarioSetupDialog::ScenarioPartItems(short top) {
    const auto row = [top](int offset) { return static_cast<short>(top + offset); };
    return {
        GNDialogLabel("Scenario:", 7, row(2), 40),
        GNDialogItem(kScenarioNameId, "Edit", kReadOnlyEdit, "", 50, row(0), 243, 12),
        GNDialogItem(kDescriptionId, "Edit", WS_BORDER | ES_MULTILINE | ES_READONLY, "", 7, row(16), 286, 40),
        GNDialogLabel("", 7, row(60), 133, SS_RIGHT, kSideNameIds[0][1]),
        GNDialogLabel("vs.", 140, row(60), 20, SS_CENTER),
        GNDialogLabel("", 160, row(60), 133, SS_LEFT, kSideNameIds[1][1]),
        GNDialogItem(kNoId, "Button", BS_GROUPBOX, "Scenario Options", 7, row(72), 286, 106),
        GNDialogLabel("Reinforcement Schedule", 95, row(84), 100),
        GNDialogLabel("Supply Schedule", 200, row(84), 85),
        GNDialogLabel("", 15, row(98), 78, SS_LEFT, kSideNameIds[0][0]),
        GNDialogItem(kScheduleComboIds[0], "ComboBox", kDropDown, "", 95, row(96), 100, 60),
        GNDialogItem(kSupplyComboIds[0], "ComboBox", kDropDown, "", 200, row(96), 85, 60),
        GNDialogLabel("", 15, row(114), 78, SS_LEFT, kSideNameIds[1][0]),
        GNDialogItem(kScheduleComboIds[1], "ComboBox", kDropDown, "", 95, row(112), 100, 60),
        GNDialogItem(kSupplyComboIds[1], "ComboBox", kDropDown, "", 200, row(112), 85, 60),
        GNDialogItem(kHistoricalWeatherId, "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, "W:Historical Weather",
                     15, row(130), 130, 10),
        GNDialogItem(kBetterWeatherId, "Button", BS_AUTORADIOBUTTON, "W:Better Weather", 150, row(130), 130,
                     10),
        GNDialogItem(kWorseWeatherId, "Button", BS_AUTORADIOBUTTON, "W:Worse Weather", 15, row(142), 130, 10),
        GNDialogItem(kSeasonalWeatherId, "Button", BS_AUTORADIOBUTTON, "W:Seasonal Weather", 150, row(142),
                     130, 10),
        GNDialogLabel("Orders Delay:", 15, row(160), 50),
        GNDialogItem(kOrdersDelayId, "msctls_trackbar32", WS_TABSTOP, "", 65, row(158), 130, 14),
        GNDialogLabel("", 200, row(160), 85, SS_LEFT, kOrdersDelayNameId),
    };
}

// Compares raw fixed-point values. A delay of 0.3 is 0.05 from a quarter and 0.2 from a half, so
// it gives notch 1. Only a smaller distance replaces the choice, so a delay midway between two
// notches takes the lower one, and one beyond the last value takes the last notch.
int ScenarioSetupDialog::NearestOrdersDelayNotch(CKepFloat delay) {
    int nearest = 0;
    for (int notch = 1; notch < kOrdersDelayNotches; ++notch) {
        const int32_t distance = std::abs(delay.GetRaw() - OrdersDelayOfNotch(notch).GetRaw());
        if (distance < std::abs(delay.GetRaw() - OrdersDelayOfNotch(nearest).GetRaw()))
            nearest = notch;
    }
    return nearest;
}

CKepFloat ScenarioSetupDialog::OrdersDelayOfNotch(int notch) {
    // at() throws for a notch outside the table, and -1 becomes a huge index that throws as well.
    // Callers must rule out "no notch" first, as UpdateOrdersDelay and ReceiveNotification do.
    return kDelayNotchTable.at(static_cast<size_t>(notch)).value;
}

const char* ScenarioSetupDialog::OrdersDelayName(int notch) {
    return kDelayNotchTable.at(static_cast<size_t>(notch)).name;
}

void ScenarioSetupDialog::SetDetails(const GNScenarioDetails& details, const GNScenarioOptions& options) {
    m_details = details;
    m_options = options;
    m_hasDetails = true;
    // Before OnInitDialog the values are only kept; its own UpdateControls call shows them later.
    if (m_initialised)
        UpdateControls();
}

void ScenarioSetupDialog::SetOptions(const GNScenarioOptions& options) {
    m_options = options;
    if (m_initialised)
        UpdateControls();
}

void ScenarioSetupDialog::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_initialised)
        UpdateControls();
}

// The first command in a side's list stands for the side. The result is -1 without details, for a
// side out of range and for a side that has no commands.
int32_t ScenarioSetupDialog::TopCommandOfSide(int side) const {
    if (!m_hasDetails || side < 0 || side >= static_cast<int>(m_details.sides.size()))
        return -1;
    const auto& commands = m_details.sides[static_cast<size_t>(side)].commands;
    return commands.empty() ? -1 : commands.front().command;
}

int ScenarioSetupDialog::SideOfCommand(int32_t command) const {
    // -1 is also what TopCommandOfSide returns for a side without commands, so a search for -1
    // must be refused or it would match such a side.
    for (int side = 0; m_hasDetails && side < static_cast<int>(m_details.sides.size()); ++side)
        if (command != -1 && TopCommandOfSide(side) == command)
            return side;
    return -1;
}

// The items keep the order of the sides, so an item's index is its side's index. A side with
// commands reads "side - first command", one without just its name.
std::vector<std::string> ScenarioSetupDialog::SideItems() const {
    std::vector<std::string> items;
    // The conditional makes a temporary copy that the range-for keeps alive until the loop ends;
    // without details it is empty and nothing is listed.
    for (const GNSideDescription& side : m_hasDetails ? m_details.sides : std::vector<GNSideDescription>()) {
        items.push_back(side.commands.empty() ? side.name : side.name + " - " + side.commands.front().name);
    }
    return items;
}

void ScenarioSetupDialog::OnInitDialog() {
    // The slider needs its number of notches before UpdateControls selects one of them.
    if (auto* slider = dynamic_cast<WGSliderControl*>(GetControl(kOrdersDelayId)))
        slider->SetNotchCount(kOrdersDelayNotches);
    UpdateControls();
    // From here on the setters redraw the controls themselves.
    m_initialised = true;
}

void ScenarioSetupDialog::SetText(UINT id, const std::string& text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void ScenarioSetupDialog::UpdateControls() {
    SetText(kScenarioNameId, ShowsDetails() ? m_details.name : "");
    SetText(kDescriptionId, ShowsDetails() ? m_details.description : "");
    for (int side = 0; side < kShownSides; ++side)
        UpdateSide(side);
    UpdateWeather();
    UpdateOrdersDelay();
    EnableOptionControls(ShowsDetails() && !m_readOnly);
}

void ScenarioSetupDialog::UpdateSide(int side) {
    const GNSideDescription* description =
        ShowsDetails() ? &m_details.sides[static_cast<size_t>(side)] : nullptr;
    for (const UINT id : kSideNameIds[side])
        SetText(id, description ? description->name : "");
    auto* schedules = dynamic_cast<WGComboBoxControl*>(GetControl(kScheduleComboIds[side]));
    auto* supply = dynamic_cast<WGComboBoxControl*>(GetControl(kSupplyComboIds[side]));
    // Cleared before the early return, so the lists empty when there are no details, and a
    // repeated update does not add the items twice.
    for (WGComboBoxControl* combo : {schedules, supply})
        if (combo)
            combo->ClearAllItems();
    if (description == nullptr || schedules == nullptr || supply == nullptr)
        return;
    for (const std::string& label : description->schedules)
        schedules->AddItem(label.c_str());
    for (const char* name : kSupplyNames)
        supply->AddItem(name);
    // The options may hold fewer sides than are shown; the lists are then filled but no item is
    // selected.
    if (side < static_cast<int>(m_options.sides.size())) {
        const GNSideOptions& options = m_options.sides[static_cast<size_t>(side)];
        schedules->SetCurrentOption(options.scheduleIndex);
        supply->SetCurrentOption(options.supplyLevel);
    }
}

// Sets every button, not just the chosen one, so an earlier choice is cleared. A weather of 2
// selects the seasonal button; without details none is selected.
void ScenarioSetupDialog::UpdateWeather() {
    for (size_t weather = 0; weather < kWeatherButtons.size(); ++weather)
        if (auto* button = dynamic_cast<WGRadioButtonControl*>(GetControl(kWeatherButtons[weather])))
            button->Select(ShowsDetails() && m_options.weather == static_cast<int32_t>(weather));
}

void ScenarioSetupDialog::UpdateOrdersDelay() {
    // Only the display is rounded to a notch. m_options keeps its exact delay until the user moves
    // the slider. Without details, -1 stands for no notch and the name is left blank.
    const int notch = ShowsDetails() ? NearestOrdersDelayNotch(m_options.ordersDelay) : -1;
    if (auto* slider = dynamic_cast<WGSliderControl*>(GetControl(kOrdersDelayId)))
        slider->SetSelectedNotch(notch);
    SetText(kOrdersDelayNameId, notch < 0 ? "" : OrdersDelayName(notch));
}

void ScenarioSetupDialog::EnableOptionControls(bool enable) {
    for (int side = 0; side < kShownSides; ++side)
        for (const UINT id : {kSupplyComboIds[side], kScheduleComboIds[side]})
            if (WGControl* control = GetControl(id))
                control->Enable(enable);
    for (const UINT id : kWeatherButtons)
        if (WGControl* control = GetControl(id))
            control->Enable(enable);
    if (WGControl* slider = GetControl(kOrdersDelayId))
        slider->Enable(enable);
}

// Returns true only when the id is one of the shown sides' combo boxes and the options have an
// entry for that side; otherwise the options stay as they were.
bool ScenarioSetupDialog::OnComboChanged(UINT id, int index) {
    for (int side = 0; side < kShownSides && side < static_cast<int>(m_options.sides.size()); ++side) {
        GNSideOptions& options = m_options.sides[static_cast<size_t>(side)];
        if (id == kSupplyComboIds[side]) {
            options.supplyLevel = index;
            return true;
        }
        if (id == kScheduleComboIds[side]) {
            options.scheduleIndex = index;
            return true;
        }
    }
    return false;
}

// The reverse of UpdateWeather: the button's position in kWeatherButtons becomes the weather, so
// kHistoricalWeatherId stores 3.
bool ScenarioSetupDialog::OnWeatherChosen(UINT id) {
    for (size_t weather = 0; weather < kWeatherButtons.size(); ++weather) {
        if (kWeatherButtons[weather] == id) {
            m_options.weather = static_cast<int32_t>(weather);
            return true;
        }
    }
    return false;
}

void ScenarioSetupDialog::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    bool changed = false;
    if (code == kWGNotify_ComboBoxClicked) {
        changed = OnComboChanged(id, static_cast<WGComboBoxControl*>(sender)->GetCurrentOption());
    } else if (code == kWGNotify_RadioButtonSelected) {
        changed = OnWeatherChosen(id);
    } else if (code == kWGNotify_SliderNotchChanged && id == kOrdersDelayId) {
        const int notch = static_cast<WGSliderControl*>(sender)->GetSelectedNotch();
        // Keeps a slider without a selected notch from reaching the table lookups, which would
        // throw.
        if (notch >= 0 && notch < kOrdersDelayNotches) {
            // The name beside the slider is set here because a user's change does not go through
            // UpdateControls.
            SetText(kOrdersDelayNameId, OrdersDelayName(notch));
            m_options.ordersDelay = OrdersDelayOfNotch(notch);
            changed = true;
        }
    }
    // m_options already holds the new value when OnOptionsChanged runs. A change handled here
    // stops here; other notifications go on to WGDialog.
    if (changed) {
        OnOptionsChanged();
        return;
    }
    WGDialog::ReceiveNotification(code, sender);
}
