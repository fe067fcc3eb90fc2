/*
 * Ties three check boxes to settings kept elsewhere. Create loads the boxes from the registered
 * template and fills them in; a click writes the setting through to the map view or the game, and
 * a change notice from the map view reads its two settings back into their boxes. The document and
 * view are looked up afresh each time, so no pointer to them is held.
 */
#include "interface/sidebar/KVOptionsTab.h"

#include "game/Win32GameDocument.h"
#include "interface/sidebar/TabTemplate.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32GameView.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/replacement/WGControlReplacement.h"

void KVOptionsTab::RegisterTemplate() {
    using TabTemplate::CheckBox;
    // Registered under the same id that Create loads its controls from; the rows are 12 pixels
    // apart.
    TabTemplate::Register(kDialogId, {CheckBox(kAutoscrollBox, "Autoscroll at Map Edge", 0, 0, 120),
                                      CheckBox(kMilitarySymbolsBox, "Use Military Symbols", 0, 12, 120),
                                      CheckBox(kRestAfterBombardBox, "Rest After Bombard", 0, 24, 120)});
}

KVOptionsTab::~KVOptionsTab() = default;

void KVOptionsTab::Create(int x, int y, WGContainerControl* parent) {
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    WGControlReplacement::LoadControlsFromResource(kDialogId, this, nullptr);
    // Read just once, since ShowOptions refreshes the two map view boxes and leaves this one
    // alone.
    if (GameDocument* game = CurrentGame())
        TabTemplate::SetChecked(*this, kRestAfterBombardBox, game->GetRestAfterBombard());
    MapViewSubject().Attach(this);
    ShowOptions();
}

GameDocument* KVOptionsTab::CurrentGame() {
    return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
}

Win32GameView* KVOptionsTab::CurrentGameView() {
    auto* document = dynamic_cast<Win32GameDocument*>(Win32ScenarioDocument::GetCurrent());
    return document ? dynamic_cast<Win32GameView*>(document->GetMapView()) : nullptr;
}

void KVOptionsTab::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    // A null sender gives id 0, which matches none of the boxes, so the cast below is reached only
    // with a real sender.
    if (code != kWGNotify_CheckBoxToggled ||
        (id != kAutoscrollBox && id != kMilitarySymbolsBox && id != kRestAfterBombardBox)) {
        WGContainerControl::ReceiveNotification(code, sender);
        return;
    }
    const bool checked = static_cast<WGCheckBoxControl*>(sender)->IsChecked();
    Win32GameView* view = CurrentGameView();
    // Without a view, a click on either map box changes no setting.
    if (id == kAutoscrollBox && view) {
        view->EnableMouseHook(checked);
    } else if (id == kMilitarySymbolsBox && view) {
        KSMapViewOptions& options = *view->GetOptions();
        // The option can only be flipped here, so it is compared first: with symbols already on
        // and the box checked, a toggle would turn them off.
        if ((options.GetSymbolOptions().militarySymbols != 0) != checked)
            options.ToggleOption();
    } else if (id == kRestAfterBombardBox) {
        if (GameDocument* game = CurrentGame())
            game->SetRestAfterBombard(checked);
    }
}

void KVOptionsTab::ReceiveNotification(int32_t code, void*) {
    if (code == Win32MapView::kDisplayOptionsChanged)
        ShowOptions();
}

void KVOptionsTab::ShowOptions() {
    Win32GameView* view = CurrentGameView();
    if (!view)
        return;
    TabTemplate::SetChecked(*this, kMilitarySymbolsBox,
                            view->GetOptions()->GetSymbolOptions().militarySymbols != 0);
    TabTemplate::SetChecked(*this, kAutoscrollBox, view->IsMouseHookEnabled());
}
