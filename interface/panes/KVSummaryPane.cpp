/*
 * Builds the summary pane, a head above two tabs, and refills it whenever it is asked whether it
 * applies. The head shows the current scenario's name and end time, and the tabs refresh
 * themselves from the game. Between refills it listens to the selection, to bring the objectives
 * forward when one of their markers is selected.
 */
#include "interface/panes/KVSummaryPane.h"

#include "game/GameTime.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVPaneTemplates.h"
#include "interface/panes/KVReinforcementTab.h"
#include "interface/panes/KVScenarioTab.h"
#include "scenario/core/ScenScenario.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/replacement/WGControlReplacement.h"

namespace {
// The tabs reach from 42 to 302, below the head's controls.
constexpr int kSummaryTabsTop = 42;
constexpr int kSummaryTabsHeight = 260;
// The kind of a selected objective marker.
constexpr int32_t kSelectedObjectiveKind = 11;
} // namespace

void KVSummaryPane::Create(KVDataSummaryControl* control) {
    KVDataSummaryPane::Create(control);
    WGControlReplacement::LoadControlsFromResource(KVPaneTemplates::kSummaryHead, this, nullptr);
    m_tabs = new WGTabControl;
    m_tabs->Create(CRect(0, kSummaryTabsTop, kWidth, kSummaryTabsTop + kSummaryTabsHeight), this, "",
                   UINT(-1));
    // The tabs are added in the order of kObjectivesTab and kReinforcementsTab, which index them.
    // A tab must be added before its container is asked for.
    m_tabs->AddTab("Objectives");
    m_scenarioTab = new KVScenarioTab;
    m_scenarioTab->Create(m_tabs->GetTabContainer(kObjectivesTab));
    m_tabs->AddTab("Reinforcements");
    m_reinforcementTab = new KVReinforcementTab;
    m_reinforcementTab->Create(m_tabs->GetTabContainer(kReinforcementsTab));
    m_tabs->SetActiveTab(kObjectivesTab);
    // Attached once m_tabs is set, because the notification uses it unchecked.
    ToolSelections::Instance().Attach(this);
    ResizeToFit();
}

bool KVSummaryPane::ShowIfApplicable() {
    const ScenScenario* scenario = ScenScenario::Get();
    KVPaneTemplates::SetText(GetControl(kScenarioNameId),
                             scenario != nullptr ? scenario->GetDisplayName() : "");
    KVPaneTemplates::SetText(GetControl(kEndTimeId),
                             scenario != nullptr ? FormatGameTime(scenario->GetEndTime()) : "");
    m_scenarioTab->Refresh();
    m_reinforcementTab->Refresh();
    return true;
}

void KVSummaryPane::ReceiveNotification(int32_t code, void*) {
    if (code == ToolSelections::kSelectionChanged &&
        ToolSelections::Instance().HasSelection(kSelectedObjectiveKind))
        m_tabs->SetActiveTab(kObjectivesTab);
}
