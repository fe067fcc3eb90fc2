/*
 * Finds the task behind the map selection for the task panes, with two narrower lookups that first
 * test what kinds of thing are selected.
 */
#include "interface/panes/KVSelectedTask.h"

#include "interface/ToolSelections.h"
#include "mapview/GameAnimWayPoint.h"

namespace KVSelectedTask {

GameAnimTask* Get() {
    const ToolSelections::List& wayPoints = ToolSelections::Instance().GetWayPoints();
    if (wayPoints.empty())
        return nullptr;
    const auto* selected = dynamic_cast<const ToolSelectedWayPoint*>(wayPoints.front().Get());
    return selected != nullptr && selected->GetWayPoint() != nullptr ? selected->GetWayPoint()->GetAnimTask()
                                                                     : nullptr;
}

GameAnimTask* OfOwnOrder() {
    return ToolSelections::Instance().HasSelection(12) ? Get() : nullptr;
}

GameAnimTask* OfTaskMarker() {
    // KVScenarioTab selects objective markers as kind 11, so the second test keeps those out.
    const ToolSelections& selections = ToolSelections::Instance();
    return selections.HasSelection(8) && !selections.HasSelection(11) ? Get() : nullptr;
}

} // namespace KVSelectedTask
