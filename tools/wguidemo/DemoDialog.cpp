/*
 * Runs a sample dialog whose controls report into a log field at its side.
 * CreateReplacementControl supplies controls with tooltips for four ids and declines the others;
 * OnInitDialog then finds the finished controls by id, fills them and calls the initialised
 * handler. From then on ReceiveNotification turns what the user does into log lines and passes it
 * on to WGDialog.
 */
#include "tools/wguidemo/DemoDialog.h"

#include "tools/wguidemo/DemoTemplate.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/controls/WGStaticTextControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <string>

namespace {

using namespace DemoTemplate;

// A drawn control of the library's kind that has a tooltip.
template <class Base>
class WithToolTip : public Base {
public:
    // Only the pointer is kept, so the text must outlive the control; the string literals passed
    // below do.
    explicit WithToolTip(const char* tip) : m_tip(tip) {}
    const char* GetToolTipText() override { return m_tip; }

private:
    const char* m_tip;
};

constexpr const char* kUnitNames[] = {"1st Rifle Company", "2nd Rifle Company", "3rd Rifle Company",
                                      "Mortar Platoon",    "Pioneer Platoon",   "Supply Column",
                                      "Field Ambulance",   "Signals Section"};

} // namespace

DemoDialog::DemoDialog() : WGDialog(kDialog, nullptr) {}

// On true, result holds a control made with new that this class keeps no pointer to; on false,
// result is left untouched. Each class made here derives from the library's control for its id, so
// Find with the plain library type still fits it.
bool DemoDialog::CreateReplacementControl(UINT controlId, WGControl** result) {
    switch (controlId) {
    case IDOK:
        *result = new WithToolTip<WGButtonControl>("Send the orders to the convoy");
        return true;
    case kFuelBar:
        *result = new WithToolTip<WGPercentageBarControl>("Fuel left in the column's tanks");
        return true;
    case kNightMarch:
        *result = new WithToolTip<WGCheckBoxControl>("Move in darkness: slower, but unseen");
        return true;
    case kSpeed:
        *result = new WithToolTip<WGSliderControl>("March speed, from walking pace to flat out");
        return true;
    default:
        return false;
    }
}

// The results of Find are used unchecked: each id must be in the template with a control of the
// type named here.
void DemoDialog::OnInitDialog() {
    Find<WGPercentageBarControl>(kFuelBar)->SetPercentage(72);
    Find<WGPercentageBarControl>(kFuelBar)->SetPercentageBarColor(2);
    Find<WGPercentageBarControl>(kAmmunitionBar)->SetPercentage(41);
    Find<WGPercentageBarControl>(kAmmunitionBar)->SetPercentageBarColor(4);
    Find<WGRadioButtonControl>(kMainRoad)->Select(true);
    Find<WGSliderControl>(kSpeed)->SetNotchCount(5);
    // Notches count from 0 and the log from 1, so this one, the middle of five, would be logged as
    // "Speed 3".
    Find<WGSliderControl>(kSpeed)->SetSelectedNotch(2);
    auto* priority = Find<WGComboBoxControl>(kPriority);
    for (const char* option : {"Low", "Routine", "Urgent", "Flash"})
        priority->AddItem(option);
    priority->SetCurrentOption(1);
    auto* units = Find<WGListBoxControl>(kUnits);
    for (const char* unit : kUnitNames)
        units->AddItem(unit);
    units->SetSelectedItem(0);
    Find<WGScrollBarControl>(kUnitScroller)->SetScrollParams(0, 100, 25, 5, 0);
    FillPages();
    Log("Orders drafted at 05:40.");
    // The handler is optional. It runs last, so it meets filled controls and pages and a log that
    // has its first line.
    if (m_initialised)
        m_initialised();
}

void DemoDialog::FillPages() {
    auto* pages = Find<WGTabControl>(kPages);
    pages->AddTab("Orders");
    pages->AddTab("Weather");
    // The right edge is 12 short of the control's width: at a width of 300 the text runs from 6 to
    // 288. The pages' containers are asked for by index, so both tabs must have been added first,
    // in this order.
    const CRect text(6, 6, pages->GetControlSize().cx - 12, 70);
    WGStaticTextControl::New(text, pages->GetTabContainer(0),
                             "Move at first light along the main road and hold at the river crossing until "
                             "the pioneers report the bridge sound.",
                             0, 0);
    WGStaticTextControl::New(text, pages->GetTabContainer(1),
                             "Rain from noon; forest tracks will soften by evening. Low cloud keeps the "
                             "enemy's aircraft away.",
                             0, 0);
    pages->SetActiveTab(0);
}

void DemoDialog::Log(const char* line) {
    // The joined string is a temporary that lives until the call returns, so its pointer must not
    // be kept beyond that.
    Find<WGTextFieldControl>(kLog)->AppendTextAndScroll((std::string(line) + "\n").c_str());
}

// The code alone tells the sender's type: the casts below are unchecked and hold only while each
// code comes from its own kind of control.
void DemoDialog::ReceiveNotification(int code, WGControl* sender) {
    const std::string what = std::string(sender->GetControlText());
    switch (code) {
    case kWGNotify_Command:
        Log(("Command " + std::to_string(sender->GetControlID())).c_str());
        break;
    case kWGNotify_RadioButtonSelected:
        Log(("Route: " + what).c_str());
        break;
    case kWGNotify_ComboBoxClicked:
        Log(("Priority: " + what).c_str());
        break;
    case kWGNotify_CheckBoxToggled:
        Log(static_cast<WGCheckBoxControl*>(sender)->IsChecked() ? "By night" : "By day");
        break;
    case kWGNotify_ListItemClicked:
        Log(static_cast<WGListBoxControl*>(sender)->GetItemText(
            static_cast<WGListBoxControl*>(sender)->GetSelectedItem()));
        break;
    case kWGNotify_SliderNotchChanged:
        Log(("Speed " + std::to_string(static_cast<WGSliderControl*>(sender)->GetSelectedNotch() + 1))
                .c_str());
        break;
    default:
        break;
    }
    // Every notification goes on to the base class, logged or not, so the log adds to the
    // library's handling and does not replace it.
    WGDialog::ReceiveNotification(code, sender);
}
