/*
 * Shows the selected forces on one page of the side bar: three text fields on top and four tabs
 * loaded from dialog templates. ShowIfApplicable is the way in for a new selection and for a
 * refresh. It lets ShowOneForce or ShowSeveralForces fill what differs between the two cases, then
 * writes the status values and the equipment list from the same data. The controls are made once
 * in Create and reused, so each path must also blank or hide what another path may have left
 * behind.
 */
#include "interface/panes/KVForceSummaryPane.h"

#include "game/GameDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVForceEquipmentListControl.h"
#include "interface/panes/KVPaneTemplates.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceData.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <array>
#include <cstdio>

namespace {

// The code is the index, so repeated texts must stay: 6 and 16 both read "Resting", 7 and 17 both
// "Reorging". Dropping one would shift the texts after it.
constexpr std::array<const char*, 20> kActivityTexts = {
    "Routing",  "Rout Recovery", "Retreating", "Retreat Recovery", "Halted",     "Bunkering Down", "Resting",
    "Reorging", "Withdrawing",   "Moving",     "Assaulting",       "Bombarding", "On Call",        "Firing",
    "Waiting",  "Defending",     "Resting",    "Reorging",         "In Reserve", "In Garrison"};
constexpr std::array<const char*, 9> kPostureTexts = {"Firing",  "Bombarding",   "Moving",
                                                      "Stopped", "Taking Cover", "Deployed",
                                                      "Dug In",  "Entrenched",   "Fortified"};

template <size_t Size>
std::string ForceCodeText(const std::array<const char*, Size>& names, int32_t code) {
    // The sign is tested before the cast, since a negative code would become a huge index.
    return code >= 0 && static_cast<size_t>(code) < Size ? names[static_cast<size_t>(code)] : "";
}

constexpr int kForceTabsTop = 42;
constexpr int kForceTabsHeight = 260;
// The colour scheme of the bars whose fill is bad news.
constexpr PercentageBarControlColor kStrainBarColour = 3;

struct ForceTab {
    const char* text;
    UINT dialog;
};
// Pages are looked up by position, so this order must match kStatusTab to kCommanderTab.
constexpr ForceTab kForceTabs[] = {{"Status", KVPaneTemplates::kForceStatus},
                                   {"Equip", KVPaneTemplates::kForceEquipment},
                                   {" Info  ", KVPaneTemplates::kForceInfo},
                                   {"Cmdr ", KVPaneTemplates::kCommander}};

// Paired by index with the values in ShowSecondColumn; change both together.
constexpr UINT kSecondColumnIds[] = {5098, 5099, 5100, 5101, 5102, 5103, 1134};
constexpr UINT kSightingIds[] = {1138, 1139, 1140, 1141};
constexpr UINT kInfoBarIds[] = {1121, 1122, 1123, 5053, 1124};
constexpr UINT kCommanderBarIds[] = {5168, 5164, 5165, 5140, 5167};
constexpr UINT kCommanderTextIds[] = {1131, 1132, 1133};

std::string StrengthText(int32_t value) {
    return std::to_string(value);
}

// Without a game or a local side, every real force counts as the player's own. A record that is
// not real never does.
bool IsPlayersOwnForce(const GameAnimForceData& data) {
    const GameDocument* game = ToolModelLock::GetGame();
    const ScenSide* localSide = game != nullptr ? game->GetLocalSide() : nullptr;
    return data.isReal && (localSide == nullptr || data.side == localSide);
}

} // namespace

std::string KVForceSummaryPane::ActivityText(int32_t code) {
    return ForceCodeText(kActivityTexts, code);
}

std::string KVForceSummaryPane::PostureText(int32_t code) {
    return ForceCodeText(kPostureTexts, code);
}

int KVForceSummaryPane::BarPercentage(CKepFloat fraction) {
    // Widened to 64 bits before multiplying, so a large raw value cannot overflow. A raw 3072 is
    // 0.75: 307200 >> 12 gives 75.
    return static_cast<int>((int64_t{fraction.GetRaw()} * 100) >> 12);
}

void KVForceSummaryPane::Create(KVDataSummaryControl* control) {
    // Comes first: it makes the pane a child of the control, and the fields and tabs below are
    // then made as children of the pane.
    KVDataSummaryPane::Create(control);
    for (const auto& [id, rect] :
         {std::pair{kNameId, CRect(0, 0, 196, 18)}, std::pair{kActivityId, CRect(0, 20, 96, 39)},
          std::pair{kPostureId, CRect(100, 20, 196, 39)}})
        (new WGTextFieldControl)->Create(rect, this, "", id);
    m_tabs = new WGTabControl;
    m_tabs->Create(CRect(0, kForceTabsTop, kWidth, kForceTabsTop + kForceTabsHeight), this, "", UINT(-1));
    KVForceDataControlReplacer replacer;
    for (const ForceTab& tab : kForceTabs) {
        m_tabs->AddTab(tab.text);
        // The id 5086 is also a bar on the Status page, so the replacer is passed for the Equip
        // page alone; otherwise that bar would be replaced by a list.
        const bool equipment = tab.dialog == KVPaneTemplates::kForceEquipment;
        WGControlReplacement::LoadControlsFromResource(
            tab.dialog, m_tabs->GetTabContainer(m_tabs->GetTabCount() - 1), equipment ? &replacer : nullptr);
    }
    m_tabs->SetActiveTab(kStatusTab);
    // Looked up only after the pages are loaded. It is null if the page has no such list, which is
    // why its users test it.
    m_equipmentList = dynamic_cast<KVForceEquipmentListControl*>(
        GetTabControl(kEquipmentTab, KVForceDataControlReplacer::kEquipmentListId));
    // These two bars show fatigue and suppression, where a fuller bar is worse.
    for (const UINT id : {5089u, 5091u})
        if (auto* bar = dynamic_cast<WGPercentageBarControl*>(GetTabControl(kStatusTab, id)))
            bar->SetPercentageBarColor(kStrainBarColour);
    // The base creates the pane with height 0, so it is sized once its children exist.
    ResizeToFit();
}

WGControl* KVForceSummaryPane::GetTabControl(int tab, UINT id) const {
    // Gives null before the tabs are made and when the page or the control is not found.
    WGContainerControl* page = m_tabs != nullptr ? m_tabs->GetTabContainer(tab) : nullptr;
    return page != nullptr ? page->GetControl(id) : nullptr;
}

bool KVForceSummaryPane::ShowIfApplicable() {
    const ToolSelections& selections = ToolSelections::Instance();
    // Returns before anything is written, so a refusal leaves the page's contents and m_lastForce
    // as they were.
    if (!selections.HasSelection(3) || selections.HasSelection(6))
        return false;
    GameAnimForceData data(nullptr);
    const ToolSelections::List& forces = selections.GetForces();
    // Only a lone entry that holds a force takes the single path; several entries, or one whose
    // force is null, go to the combined path.
    const auto* only =
        forces.size() == 1 ? dynamic_cast<const ToolSelectedForce*>(forces.front().Get()) : nullptr;
    if (only != nullptr && only->GetForce() != nullptr) {
        data = only->GetForce()->GetData();
        // Compares the address of the force's own data, not of the local copy, which says nothing
        // about the force. Refreshing the same force thus keeps the player's scroll positions,
        // while another force starts at the top.
        if (&only->GetForce()->GetData() != m_lastForce) {
            ResetScrollPositions();
            m_lastForce = &only->GetForce()->GetData();
        }
        ShowOneForce(data);
    } else {
        ShowSeveralForces(data);
    }
    // Must follow the branch above, because with several forces the data is filled in there.
    ShowStatus(data);
    if (m_equipmentList != nullptr)
        m_equipmentList->Fill(data);
    return true;
}

void KVForceSummaryPane::ShowOneForce(const GameAnimForceData& force) {
    SetText(kStatusTab, 1137, force.GetTerrainText());
    // Falls back to the short name when there is no full one.
    KVPaneTemplates::SetText(GetControl(kNameId), force.fullName.empty() ? force.name : force.fullName);
    KVPaneTemplates::SetText(GetControl(kActivityId), ActivityText(force.situationIcon));
    KVPaneTemplates::SetText(GetControl(kPostureId), PostureText(force.deploymentIcon));
    if (IsPlayersOwnForce(force))
        ShowOwnForceDetails(force);
    else
        ShowRecordDetails(force);
}

// Takes the data by non-const reference because Compute puts the combined values into the caller's
// object, which ShowIfApplicable then passes to ShowStatus and the equipment list.
void KVForceSummaryPane::ShowSeveralForces(GameAnimForceData& summary) {
    SetText(kStatusTab, 1137, "");
    ShowSightingRows(false);
    SelectionSummary::Compute(summary);
    char text[64];
    std::snprintf(text, sizeof text, "%d units selected",
                  static_cast<int>(ToolSelections::Instance().GetForces().size()));
    KVPaneTemplates::SetText(GetControl(kNameId), text);
    KVPaneTemplates::SetText(GetControl(kActivityId), "");
    KVPaneTemplates::SetText(GetControl(kPostureId), "");
    ClearInfoAndCommander();
    ShowSecondColumn(nullptr);
    // Makes the next single force count as new, even if it is the one shown before, so its scroll
    // positions are reset.
    m_lastForce = nullptr;
}

// Hides the sighting rows, which an enemy record shown earlier may have left visible, and shows
// the second column only if the force has group values.
void KVForceSummaryPane::ShowOwnForceDetails(const GameAnimForceData& force) {
    ShowSecondColumn(force.hasGroupValues ? &force : nullptr);
    ShowSightingRows(false);
    // Matched by position to kInfoBarIds, whose length drives the loop: a shorter array here would
    // be read past its end. The texts and ratings below pair with their ids in the same way.
    const CKepFloat info[] = {force.GetExperience(), force.GetTraining(), force.GetFitness(),
                              force.GetCommanderAggro(), force.GetStubbornness()};
    for (size_t index = 0; index < std::size(kInfoBarIds); ++index)
        SetBar(kInfoTab, kInfoBarIds[index], info[index]);
    SetText(kInfoTab, kHistoryId, force.history);
    const std::string texts[] = {force.commanderName, force.commanderText, force.commanderRank};
    for (size_t index = 0; index < std::size(kCommanderTextIds); ++index)
        SetText(kCommanderTab, kCommanderTextIds[index], texts[index]);
    const CKepFloat ratings[] = {force.GetLeadership(), force.GetAggression(), force.GetDetermination(),
                                 force.GetEfficiency(), force.GetJudgement()};
    for (size_t index = 0; index < std::size(kCommanderBarIds); ++index)
        SetBar(kCommanderTab, kCommanderBarIds[index], ratings[index]);
    SetText(kCommanderTab, kBiographyId, force.commanderBio);
}

// The opposite of ShowOwnForceDetails: the sighting rows appear, and the ratings, history and
// commander of a force shown earlier are cleared so that they are not taken for the record's.
void KVForceSummaryPane::ShowRecordDetails(const GameAnimForceData& record) {
    ShowSecondColumn(nullptr);
    ShowSightingRows(true);
    SetText(kStatusTab, 1139, record.ageText);
    SetText(kStatusTab, 1141, record.qualityText);
    ClearInfoAndCommander();
}

void KVForceSummaryPane::ClearInfoAndCommander() {
    for (const UINT id : kInfoBarIds)
        SetBar(kInfoTab, id, CKepFloat());
    for (const UINT id : kCommanderBarIds)
        SetBar(kCommanderTab, id, CKepFloat());
    SetText(kInfoTab, kHistoryId, "");
    for (const UINT id : kCommanderTextIds)
        SetText(kCommanderTab, id, "");
    SetText(kCommanderTab, kBiographyId, "");
}

// Runs for one force, a record and a combined selection alike, so these fields need no clearing
// between them.
void KVForceSummaryPane::ShowStatus(const GameAnimForceData& data) {
    const std::pair<UINT, CKepFloat> bars[] = {{5085, data.GetPersonnel()}, {5086, data.GetEquipment()},
                                               {5088, data.GetCohesion()},  {5090, data.GetMorale()},
                                               {5089, data.GetFatigue()},   {5091, data.GetSuppression()}};
    for (const auto& [id, value] : bars)
        SetBar(kStatusTab, id, value);
    const std::pair<UINT, int32_t> strengths[] = {
        {5092, data.personnelCount},    {5093, data.afvCount},          {5094, data.gunCount},
        {5095, data.GetCombatValueA()}, {5096, data.GetCombatValueB()}, {5097, data.armour},
        {1089, data.GetCombatValueC()}};
    for (const auto& [id, value] : strengths)
        SetText(kStatusTab, id, StrengthText(value));
}

// Null hides the column. The old numbers then stay in the hidden fields and are overwritten before
// the column is shown again.
void KVForceSummaryPane::ShowSecondColumn(const GameAnimForceData* data) {
    if (data != nullptr) {
        const int32_t values[] = {data->groupTotalPersonnel, data->groupTotalAfvs,  data->groupTotalGuns,
                                  data->groupAntiPersonnel,  data->groupAntiArmour, data->groupArmour,
                                  data->groupBombardment};
        for (size_t index = 0; index < std::size(kSecondColumnIds); ++index)
            SetText(kStatusTab, kSecondColumnIds[index], StrengthText(values[index]));
    }
    for (const UINT id : kSecondColumnIds)
        if (WGControl* control = GetTabControl(kStatusTab, id))
            control->Show(data != nullptr);
}

void KVForceSummaryPane::ShowSightingRows(bool show) {
    for (const UINT id : kSightingIds)
        if (WGControl* control = GetTabControl(kStatusTab, id))
            control->Show(show);
}

void KVForceSummaryPane::ResetScrollPositions() {
    if (m_equipmentList != nullptr)
        m_equipmentList->SetScrollPosition(0);
    for (const auto& [tab, id] : {std::pair{kInfoTab, kHistoryId}, std::pair{kCommanderTab, kBiographyId}})
        if (auto* field = dynamic_cast<WGTextFieldControl*>(GetTabControl(tab, id)))
            field->SetScrollPosition(0);
}

void KVForceSummaryPane::SetText(int tab, UINT id, const std::string& text) {
    KVPaneTemplates::SetText(GetTabControl(tab, id), text);
}

void KVForceSummaryPane::SetBar(int tab, UINT id, CKepFloat fraction) {
    // A missing control, or one that is not a percentage bar, is passed over.
    if (auto* bar = dynamic_cast<WGPercentageBarControl*>(GetTabControl(tab, id)))
        bar->SetPercentage(BarPercentage(fraction));
}
