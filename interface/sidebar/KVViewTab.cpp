/*
 * Links check boxes and a list to the display options of the current map view, in both directions.
 * A click on a control changes the options, and a change notice from the map view subject sets the
 * controls from them again. The view is looked up at each use and not stored, so the tab follows
 * the current document and keeps no pointer to an old view.
 */
#include "interface/sidebar/KVViewTab.h"

#include "game/Win32ScenarioDocument.h"
#include "interface/sidebar/TabTemplate.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32MapView.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/replacement/WGControlReplacement.h"

namespace {

// The boxes that stand for one display flag each.
struct FlagBox {
    UINT id;
    int flag;
};
// The grid box is absent because it is switched through the view itself. A further flag box needs
// an entry here and one in the template.
constexpr std::array<FlagBox, 5> kFlagBoxes = {
    {{KVViewTab::kUnitsBox, KSMapViewOptions::kUnitsFlag},
     {KVViewTab::kLinesOfCommandBox, KSMapViewOptions::kLinesOfCommandFlag},
     {KVViewTab::kTasksBox, KSMapViewOptions::kTasksFlag},
     {KVViewTab::kObjectivesBox, KSMapViewOptions::kObjectivesFlag},
     {KVViewTab::kEliminatedUnitsBox, KSMapViewOptions::kEliminatedUnitsFlag}}};

const FlagBox* FlagBoxOf(UINT id) {
    for (const FlagBox& box : kFlagBoxes)
        if (box.id == id)
            return &box;
    return nullptr;
}

} // namespace

// The ids given here are the link to the rest: the loaded controls are found and their
// notifications told apart by them.
void KVViewTab::RegisterTemplate() {
    using TabTemplate::CheckBox;
    TabTemplate::Register(
        kDialogId, {CheckBox(kGridBox, "1km Grid", 0, 0), CheckBox(kUnitsBox, "Units", 0, 10),
                    CheckBox(kLinesOfCommandBox, "Lines of Cmd.", 0, 20), CheckBox(kTasksBox, "Tasks", 0, 30),
                    CheckBox(kObjectivesBox, "Objectives", 0, 40),
                    CheckBox(kEliminatedUnitsBox, "Eliminated Units", 0, 50),
                    TabTemplate::Label("Show:", 60, 0, 60), TabTemplate::List(kShowList, 60, 9, 61, 50)});
}

// Level 7 gives item 3 and level 14 item 9, while a level not listed, such as 8, gives item 0.
int KVViewTab::ItemOfLevel(int32_t level) {
    for (size_t item = 0; item < kShowItems.size(); ++item)
        if (kShowItems[item].level == level)
            return int(item);
    return 0;
}

KVViewTab::~KVViewTab() = default;

void KVViewTab::Create(int x, int y, WGContainerControl* parent) {
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    WGControlReplacement::LoadControlsFromResource(kDialogId, this, nullptr);
    // The list must be filled before ShowOptions can select an item in it. ShowOptions is called
    // directly because the first state arrives with no notification.
    if (auto* list = dynamic_cast<WGListBoxControl*>(GetControl(kShowList)))
        for (const ShowItem& item : kShowItems)
            list->AddItem(item.text);
    MapViewSubject().Attach(this);
    ShowOptions();
}

Win32MapView* KVViewTab::CurrentMapView() {
    auto* document = Win32ScenarioDocument::GetCurrent();
    return document ? document->GetMapView() : nullptr;
}

// Notifications from the child controls; the overload taking a void pointer receives those of the
// observed subject. The casts rely on code and id having been checked together. Whatever is not
// handled, including everything while there is no map view, goes on to the base class.
void KVViewTab::ReceiveNotification(int code, WGControl* sender) {
    Win32MapView* view = CurrentMapView();
    const UINT id = sender ? sender->GetControlID() : 0;
    if (view && code == kWGNotify_CheckBoxToggled && (id == kGridBox || FlagBoxOf(id))) {
        const bool checked = static_cast<WGCheckBoxControl*>(sender)->IsChecked();
        if (id == kGridBox) {
            view->SetDisplayOption(checked);
        } else {
            view->GetOptions()->SetFlag(FlagBoxOf(id)->flag, checked);
            view->GetOptions()->OptionsChanged();
        }
    } else if (view && code == kWGNotify_ListItemClicked && id == kShowList) {
        const int item = static_cast<WGListBoxControl*>(sender)->GetSelectedItem();
        if (item >= 0 && item < int(kShowItems.size()))
            view->GetOptions()->SetLevel(kShowItems[size_t(item)].level);
    } else {
        WGContainerControl::ReceiveNotification(code, sender);
    }
}

void KVViewTab::ReceiveNotification(int32_t code, void*) {
    if (code == Win32MapView::kDisplayOptionsChanged)
        ShowOptions();
}

// Without a map view the controls keep what they last showed.
void KVViewTab::ShowOptions() {
    Win32MapView* view = CurrentMapView();
    if (!view)
        return;
    const KSMapViewOptions& options = *view->GetOptions();
    TabTemplate::SetChecked(*this, kGridBox, options.IsGridOn());
    for (const FlagBox& box : kFlagBoxes)
        TabTemplate::SetChecked(*this, box.id, options.GetFlag(box.flag));
    if (auto* list = dynamic_cast<WGListBoxControl*>(GetControl(kShowList))) {
        list->SetSelectedItem(ItemOfLevel(options.GetSymbolOptions().symbolType));
        list->Invalidate();
    }
}
