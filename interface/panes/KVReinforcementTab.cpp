/*
 * Ties the list of coming reinforcements to the map selection in both directions. A click on a row
 * fills the data pane and selects the row's force, while a selection change drops the highlight
 * once that force is no longer selected. The rows come from the local side through Refresh; the
 * game minute then removes those whose time has passed. Create must run first, as it sets the list
 * and the data pane the handlers work on.
 */
#include "interface/panes/KVReinforcementTab.h"

#include "game/GameDocument.h"
#include "game/GameEventThread.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "interface/panes/KVPaneTemplates.h"
#include "interface/panes/KVReinforcementDataPane.h"
#include "interface/panes/KVReinforcementListControl.h"
#include "mapview/GameAnimForce.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32MapView.h"
#include "wgui/controls/WGNotification.h"

namespace {
// The kind a force is selected as when it is a reinforcement.
constexpr int32_t kReinforcementKind = 6;
} // namespace

void KVReinforcementTab::Create(WGContainerControl* page) {
    WGContainerControl::Create(KVPaneTemplates::DialogUnitsToPixels(KVPaneTemplates::kReinforcements,
                                                                    KVPaneTemplates::kTabContentUnits),
                               page, "", UINT(-1));
    // The replacer has to be passed to the load, since it supplies the list for kListId that the
    // cast below looks up. The cast gives null for a control of another type, which Refresh and
    // the observer notifications check for.
    KVReinforcementControlReplacer replacer;
    WGControlReplacement::LoadControlsFromResource(KVPaneTemplates::kReinforcements, this, &replacer);
    m_list = dynamic_cast<KVReinforcementListControl*>(GetControl(KVReinforcementControlReplacer::kListId));
    m_dataPane = new KVReinforcementDataPane;
    m_dataPane->Create(this, KVPaneTemplates::RemovePlaceHolder(this, kPlaceHolderId));
    // Attached after the list and the data pane exist, so that a notification finds both in place.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->GetSubject().Attach(this);
    MapViewSubject().Attach(this);
    ToolSelections::Instance().Attach(this);
}

void KVReinforcementTab::Refresh() {
    const GameDocument* game = ToolModelLock::GetGame();
    if (m_list != nullptr && game != nullptr && game->GetLocalSide() != nullptr)
        m_list->SetSide(game->GetLocalSide());
}

void KVReinforcementTab::ReceiveNotification(int32_t code, void*) {
    if (m_list == nullptr)
        return;
    if (code == ToolSelections::kSelectionChanged)
        ForgetRowNoLongerSelected();
    else if (code == GameEventThread::kAfterMinute)
        // The game thread waits, holding the step lock, until this is handled.
        m_list->RemovePast();
    else if (code == Win32MapView::kDisplayOptionsChanged)
        m_list->Invalidate();
}

void KVReinforcementTab::ForgetRowNoLongerSelected() {
    const KVReinforcementListControl::Row* row = m_list->GetSelectedRow();
    // A row without a force has nothing that could be selected on the map, so a selection change
    // drops it as well.
    if (row == nullptr || (row->force != nullptr && row->force->IsSelected()))
        return;
    m_list->SetSelectedItem(-1);
    m_list->Invalidate();
    m_dataPane->Show(false);
}

void KVReinforcementTab::ReceiveNotification(int code, WGControl* sender) {
    if (sender == nullptr || sender != m_list) {
        WGContainerControl::ReceiveNotification(code, sender);
        return;
    }
    if (code == kWGNotify_ListItemClicked)
        OnRowSelected();
    else if (code == kWGNotify_ListItemDoubleClicked)
        CentreMapOnArrival();
}

void KVReinforcementTab::OnRowSelected() {
    const KVReinforcementListControl::Row* row = m_list->GetSelectedRow();
    m_dataPane->Show(row != nullptr);
    if (row == nullptr)
        return;
    m_dataPane->Fill(*row);
    // When the force is already selected the selection is left alone, so a second click on its row
    // does not clear and rebuild it.
    if (row->force != nullptr && !row->force->IsSelected()) {
        ToolSelections& selections = ToolSelections::Instance();
        selections.Clear(1);
        selections.Select(ToolSelectedForce(row->force, kReinforcementKind));
    }
}

void KVReinforcementTab::CentreMapOnArrival() {
    const KVReinforcementListControl::Row* row = m_list->GetSelectedRow();
    if (ToolView* view = ToolView::GetMain(); view != nullptr && row != nullptr)
        view->ShowAtCurrentZoom(row->location);
}
