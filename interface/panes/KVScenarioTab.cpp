/*
 * Lists the victory objectives of the local side and keeps the highlighted row in step with the
 * objective marker selected on the map. Refresh drives it: it takes the side's total points,
 * builds the rows anew, picks the row to highlight and fills the matching details pane. A click
 * goes the other way and selects the marker of the row's objective. The row that scores enemy
 * losses has no objective, and that null is how the code here tells it from the others.
 */
#include "interface/panes/KVScenarioTab.h"

#include "game/GameDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "interface/panes/KVEnemyKillsDataPane.h"
#include "interface/panes/KVObjectiveDataPane.h"
#include "interface/panes/KVObjectiveListBoxControl.h"
#include "interface/panes/KVPaneTemplates.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/replacement/WGControlReplacement.h"

namespace {

// The kind of a selected objective marker.
constexpr int32_t kObjectiveMarkerKind = 11;

// Null without a game, and then the list is emptied, the total is 0 and both details panes are
// hidden.
ScenSide* ObjectivesSide() {
    const GameDocument* game = ToolModelLock::GetGame();
    return game != nullptr ? game->GetLocalSide() : nullptr;
}

// The marker of an objective: its task's last way point; null without one.
GameAnimWayPoint* ObjectiveMarker(const GameAnimTask& objective) {
    const auto& points = objective.GetWayPoints();
    return points.empty() ? nullptr : points.back().Get();
}

// The objective task whose marker is selected; null when none is.
const GameAnimTask* ObjectiveSelectedOnMap() {
    // Way points of other kinds are passed over, and the first objective marker found decides. Its
    // task is compared by address with the objectives of the rows.
    for (const ToolSelectedHandle& held : ToolSelections::Instance().GetWayPoints())
        if (const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(held.Get());
            selected != nullptr && selected->GetKind() == kObjectiveMarkerKind &&
            selected->GetWayPoint() != nullptr)
            return selected->GetWayPoint()->GetAnimTask();
    return nullptr;
}

// The row's objective stays null, which marks it as the row without a task. The points are the sum
// of the side's three loss counts: 10, 5 and 20 give 35.
KVObjectiveListBoxControl::Row DestroyTheEnemyRow(const ScenSide& side) {
    KVObjectiveListBoxControl::Row row;
    row.name = KVObjectiveListBoxControl::kDestroyTheEnemy;
    row.maxPoints = side.GetMaxLossPoints();
    row.currentPoints = side.GetLossPoints1() + side.GetLossPoints2() + side.GetLossPoints3();
    return row;
}

KVObjectiveListBoxControl::Row ObjectiveRow(GameAnimTask& task, const ScenVictoryCondition& condition) {
    KVObjectiveListBoxControl::Row row;
    row.name = condition.GetName();
    // A condition without a name of its own borrows that of the task's objective; with neither,
    // the name stays empty.
    if (row.name.empty() && task.GetData().objective)
        row.name = task.GetData().objective->name;
    // Bonuses count on both sides: 40 points so far with an achieved bonus of 10, out of 100 with
    // a bonus of 25, shows as 50 of 125.
    row.currentPoints = condition.GetPointsSoFar() + condition.GetAchievedBonus();
    row.maxPoints = condition.GetMaxPoints() + condition.GetBonus();
    row.objective = &task;
    row.held = condition.IsHeldNow();
    row.open = task.CanEdit();
    return row;
}

} // namespace

void KVScenarioTab::Create(WGContainerControl* page) {
    WGContainerControl::Create(
        KVPaneTemplates::DialogUnitsToPixels(KVPaneTemplates::kObjectives, KVPaneTemplates::kTabContentUnits),
        page, "", UINT(-1));
    WGControlReplacement::LoadControlsFromResource(KVPaneTemplates::kObjectives, this, nullptr);
    // Both details panes take the place holder's place; only one of them shows.
    const CPoint corner = KVPaneTemplates::RemovePlaceHolder(this, kPlaceHolderId);
    m_objectivePane = new KVObjectiveDataPane;
    m_objectivePane->Create(this, corner);
    m_enemyKillsPane = new KVEnemyKillsDataPane;
    m_enemyKillsPane->Create(this, corner);
}

// Called for the template's controls by id. The typed pointer is kept here, since the other
// methods work through m_list; false leaves a control as the template has it.
bool KVScenarioTab::CreateReplacementControl(UINT controlId, WGControl** result) {
    if (controlId != kListId)
        return false;
    m_list = new KVObjectiveListBoxControl;
    *result = m_list;
    return true;
}

void KVScenarioTab::Refresh() {
    const ScenSide* side = ObjectivesSide();
    // Must be set before BuildRows, which divides by it to get the rows' shares, and before the
    // details panes are filled with it.
    m_total = side != nullptr ? side->GetMaxVictoryPoints() : 0;
    BuildRows();
    ShowSelectedDetails();
}

void KVScenarioTab::BuildRows() {
    if (m_list == nullptr)
        return;
    // The selected row belongs to the list and SetRows replaces the rows, so what matters about it
    // is noted as a flag first.
    const KVObjectiveListBoxControl::Row* selected = m_list->GetSelectedRow();
    const bool destroyTheEnemyWasSelected = selected != nullptr && !selected->objective;
    std::vector<KVObjectiveListBoxControl::Row> rows;
    if (const ScenSide* side = ObjectivesSide()) {
        rows.push_back(DestroyTheEnemyRow(*side));
        const ScenarioDocument* document = ScenarioDocument::GetCurrent();
        // Only plan tasks for which the side has a victory condition become rows; they follow the
        // enemy losses row in the handler's order.
        if (const GameAnimGameTaskHandler* handler =
                document != nullptr ? document->GetGameTaskHandler() : nullptr)
            for (const GameAnimTask::Ptr& task : handler->GetPlanTasks())
                if (const ScenVictoryCondition* condition = side->FindVictoryCondition(task->GetScenTask()))
                    rows.push_back(ObjectiveRow(*task, *condition));
    }
    // A row's share is its part of the side's total: 50 points of 200 give 0.25. A total of 0
    // gives 0 instead of a division by zero.
    for (KVObjectiveListBoxControl::Row& row : rows)
        row.share = m_total == 0 ? 0.0f : static_cast<float>(row.maxPoints) / static_cast<float>(m_total);
    m_list->SetRows(std::move(rows));
    SelectRowAgain(destroyTheEnemyWasSelected);
}

// The row of the objective selected on the map; else "Destroy the Enemy" when it was selected.
void KVScenarioTab::SelectRowAgain(bool destroyTheEnemyWasSelected) {
    // The map has the first say. With an objective marker selected, only the row of its task can
    // be chosen, and none is if the list lacks it. An objective's row therefore stays highlighted
    // through a rebuild only while its marker is selected.
    const GameAnimTask* onMap = ObjectiveSelectedOnMap();
    const auto& rows = m_list->GetRows();
    int chosen = -1;
    for (size_t index = 0; index < rows.size() && chosen == -1; ++index) {
        const bool isDestroyTheEnemy = !rows[index].objective;
        if (onMap != nullptr ? rows[index].objective.Get() == onMap
                             : isDestroyTheEnemy && destroyTheEnemyWasSelected)
            chosen = static_cast<int>(index);
    }
    m_list->SetSelectedItem(chosen);
}

void KVScenarioTab::ShowSelectedDetails() {
    const KVObjectiveListBoxControl::Row* row = m_list != nullptr ? m_list->GetSelectedRow() : nullptr;
    const ScenSide* side = ObjectivesSide();
    // At most one of these two flags is true, and without a row or a side neither is, so that both
    // panes end up hidden.
    const bool objective = row != nullptr && row->objective && side != nullptr;
    const bool destroyTheEnemy = row != nullptr && !row->objective && side != nullptr;
    if (objective)
        m_objectivePane->Fill(*row->objective, row->name,
                              side->FindVictoryCondition(row->objective->GetScenTask()), m_total);
    if (destroyTheEnemy)
        m_enemyKillsPane->Fill(*side, m_total);
    m_objectivePane->Show(objective);
    m_enemyKillsPane->Show(destroyTheEnemy);
}

void KVScenarioTab::ReceiveNotification(int code, WGControl* sender) {
    if (sender == nullptr || sender != m_list) {
        WGContainerControl::ReceiveNotification(code, sender);
        return;
    }
    // The list is filled under the step lock; these read the objectives again.
    ToolModelLock lock;
    if (code == kWGNotify_ListItemClicked)
        SelectObjectiveOnMap();
    else if (code == kWGNotify_ListItemDoubleClicked)
        CentreMapOnObjective();
}

void KVScenarioTab::SelectObjectiveOnMap() {
    ToolSelections& selections = ToolSelections::Instance();
    selections.Clear(1);
    // An objective without way points has no marker to select. Then, as for the enemy losses row,
    // the tab refreshes itself to bring the details up to date.
    const KVObjectiveListBoxControl::Row* row = m_list->GetSelectedRow();
    GameAnimWayPoint* marker = row != nullptr && row->objective ? ObjectiveMarker(*row->objective) : nullptr;
    if (marker != nullptr)
        selections.Select(ToolSelectedWayPoint(marker, kObjectiveMarkerKind));
    else
        Refresh();
}

void KVScenarioTab::CentreMapOnObjective() {
    const KVObjectiveListBoxControl::Row* row = m_list->GetSelectedRow();
    const GameAnimWayPoint* marker =
        row != nullptr && row->objective ? ObjectiveMarker(*row->objective) : nullptr;
    if (ToolView* view = ToolView::GetMain(); view != nullptr && marker != nullptr)
        view->ShowAtCurrentZoom(marker->GetPosition());
}
