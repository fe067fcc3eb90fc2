/*
 * Shows one objective in controls loaded from the objective data template, so Create has to run
 * before Fill. Fill can be called again for the same or another objective; without a task the
 * times are blank, and without a condition the points count as 0.
 */
#include "interface/panes/KVObjectiveDataPane.h"

#include "game/GameTime.h"
#include "interface/panes/KVPaneTemplates.h"
#include "mapview/GameAnimTask.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenTask.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <cstdio>

std::string KVObjectiveDataPane::PercentOfTotal(double value, int32_t total) {
    char text[32];
    // The double value keeps the division from truncating: 25 of 200 gives "12.5".
    std::snprintf(text, sizeof text, "%0.1f", total == 0 ? 0.0 : value / total * 100);
    return text;
}

void KVObjectiveDataPane::Create(WGContainerControl* parent, CPoint corner) {
    KVPaneTemplates::CreatePane(this, parent, corner, KVPaneTemplates::kObjectiveData);
}

void KVObjectiveDataPane::Fill(const GameAnimTask& objective, const std::string& name,
                               const ScenVictoryCondition* condition, int32_t total) {
    // Compared by address, so refilling the same objective leaves the name scrolled where the user
    // had it.
    if (&objective != m_shown) {
        if (auto* field = dynamic_cast<WGTextFieldControl*>(GetControl(kNameId)))
            field->SetScrollPosition(0);
        m_shown = &objective;
    }
    KVPaneTemplates::SetText(GetControl(kNameId), name);
    const ScenTask* task = objective.GetScenTask();
    KVPaneTemplates::SetText(GetControl(5050),
                             task != nullptr ? FormatGameTime(task->GetObjectiveTime()) : "");
    KVPaneTemplates::SetText(GetControl(5051), task != nullptr ? FormatGameTime(task->GetEndTime()) : "");
    const int32_t points[] = {condition != nullptr ? condition->GetPointsSoFar() : 0,
                              condition != nullptr ? condition->GetAchievedBonus() : 0,
                              condition != nullptr ? condition->GetMaxPoints() : 0,
                              condition != nullptr ? condition->GetBonus() : 0};
    // Matches the points by position: 1102 and 1103 are the template's "Current" column, 1105 and
    // 1106 its "Max" column.
    const UINT ids[] = {1102, 1103, 1105, 1106};
    for (size_t index = 0; index < std::size(ids); ++index)
        KVPaneTemplates::SetText(GetControl(ids[index]), PercentOfTotal(points[index], total));
}
