/*
 * Narrows the selection to one own force when the tool starts, then lets each left click replace
 * it with a force from the stack under the pointer, or clear it where there is no own force.
 */
#include "interface/ToolUnitToUnitLOS.h"

#include "foundation/ToolSelectable.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"

#include <algorithm>

namespace {
constexpr int32_t kThreatOwnForceKind = 4;
constexpr int32_t kThreatEverything = 1;
constexpr int32_t kThreatWayPoints = 7;

bool IsSingleOwnForce(const ToolSelections& selections) {
    return selections.GetForces().size() == 1 && selections.HasSelection(kThreatOwnForceKind);
}

// The force before the first one of the stack already selected: stepping up the stack with each
// click, from its last force when none or the first is selected.
const ToolSelectedHandle& ChosenFromStack(const ToolSelections::List& found) {
    // With A, B and C in the list, repeated clicks choose C, B, A and then C again. The list must
    // not be empty, which the caller checks first.
    const auto selected = std::find_if(found.begin(), found.end(), [](const ToolSelectedHandle& held) {
        return held->GetObject() && held->GetObject()->IsSelected();
    });
    if (selected == found.end() || selected == found.begin())
        return found.back();
    return *(selected - 1);
}
} // namespace

ToolUnitToUnitLOS::ToolUnitToUnitLOS() {
    ToolSelections& selections = ToolSelections::Instance();
    selections.Clear(IsSingleOwnForce(selections) ? kThreatWayPoints : kThreatEverything);
}

void ToolUnitToUnitLOS::OnLeftClick(const ToolMouseEvent& event) {
    ToolView* view = event.view;
    if (view) {
        const bool onPopup = view->HitTestPopup({event.x, event.y});
        view->HidePopup();
        if (onPopup)
            return;
    }
    const int32_t shift = view ? view->GetZoomShift() : 0;
    ToolSelections& selections = ToolSelections::Instance();
    ToolSelections::List found;
    ToolSelections::FindForcesAt(view, {event.x << shift, event.y << shift}, shift, found);
    if (found.empty() || found.back()->GetKind() != kThreatOwnForceKind) {
        selections.Clear(kThreatEverything);
        return;
    }
    // Chosen before the clear, because the choice depends on which force of the stack is still
    // selected.
    const ToolSelectedHandle chosen = ChosenFromStack(found);
    selections.Clear(kThreatEverything);
    selections.Select(*chosen);
}
