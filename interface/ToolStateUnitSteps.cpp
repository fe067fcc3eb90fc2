// The keyboard's unit stepping of the map tools: Tab through the units by seniority, the arrow keys
// through the chain of command or the enemy records.
#include "interface/ToolState.h"

#include "game/GameDocument.h"
#include "game/GamePlan.h"
#include "game/SeniorUnitFinders.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GetCursorUnitsFunction.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kOwnForceKind = 4;
constexpr int32_t kEnemyForceKind = 5;
constexpr int32_t kReinforcementKind = 6;
// An enemy record the keyboard steps over.
constexpr int32_t kSkippedDisplayStatus = 2;

using Icons = std::vector<GameAnimForce*>;

GameAnimForce* SelectedIcon(const ToolSelectedHandle& held) {
    const auto* force = dynamic_cast<const ToolSelectedForce*>(held.Get());
    return force ? force->GetForce() : nullptr;
}

// The null result for an icon of another kind of force is what ends the loops that advance through
// this function.
ScenRealForce* RealForceOf(const GameAnimForce* icon) {
    return icon ? dynamic_cast<ScenRealForce*>(&icon->GetForce()) : nullptr;
}

// Starts a new walk from the master group for each call, so a loop that steps along siblings
// repeats the walk at every step.
GetCursorUnitsFunction NeighboursOf(const ScenRealForce* force, const GamePlan& plan) {
    GetCursorUnitsFunction links(force);
    GetCursorAfterSubUnitsFunction after(links);
    ForceGroupWalk(plan.GetMasterGroup(), links, false, &after);
    return links;
}

// The last sibling reached by stepping one way from the force; the force itself when it has none.
GameAnimForce* OutermostSibling(ScenRealForce* force, const GamePlan& plan, bool forward) {
    GameAnimForce* outermost = force->GetAnimationObject();
    // With siblings A, B and C, going forward from A moves to B and then to C, whose next is null,
    // so C is returned. Meeting the starting force again also ends the loop.
    for (ScenRealForce* at = force; at != nullptr;) {
        const GetCursorUnitsFunction links = NeighboursOf(at, plan);
        GameAnimForce* step = forward ? links.next : links.previous;
        if (step == nullptr || RealForceOf(step) == force) {
            break;
        }
        outermost = step;
        at = RealForceOf(step);
    }
    return outermost;
}

// One step from the force along the chain of command: the previous or next sibling, wrapping round
// to the last or first, or the superior.
GameAnimForce* StepFrom(ScenRealForce* force, int32_t key, const GamePlan& plan) {
    // With siblings A, B and C, Left from A finds no previous and runs forward to C; Right from C
    // runs back to A. An only child gets its own icon back, which StepThroughChain takes as being
    // back at the start.
    const GetCursorUnitsFunction links = NeighboursOf(force, plan);
    switch (key) {
    case ToolKey::kLeft:
        return links.previous ? links.previous : OutermostSibling(force, plan, true);
    case ToolKey::kRight:
        return links.next ? links.next : OutermostSibling(force, plan, false);
    default:
        return links.superior;
    }
}

// Steps on past selected forces until an unselected one, or back at the start.
Icons StepThroughChain(ScenRealForce* start, const ToolKeyEvent& event, const GamePlan& plan) {
    // With A and B of A, B and C selected, Right from A collects B, goes on because B is selected,
    // and collects C, which ends the loop. Shift returns both, a plain key C alone.
    Icons reached;
    for (ScenRealForce* at = start; at != nullptr;) {
        GameAnimForce* step = StepFrom(at, event.key, plan);
        // Tested before the icon is stored, so the start is never in the result. The search of the
        // icons reached stops a cycle that does not pass through the start.
        if (step == nullptr || RealForceOf(step) == start ||
            std::find(reached.begin(), reached.end(), step) != reached.end()) {
            break;
        }
        reached.push_back(step);
        if (!step->IsSelected()) {
            break;
        }
        at = RealForceOf(step);
    }
    // If A, B and C are all selected, Right from A arrives here with B and C, and C is kept.
    if (!event.shift && reached.size() > 1) {
        reached.erase(reached.begin(), reached.end() - 1);
    }
    return reached;
}

// Shift-Down: every sub-unit on the map of the selected forces that is not selected yet.
Icons UnselectedSubUnits(const ToolSelections::List& forces) {
    Icons found;
    for (const ToolSelectedHandle& held : forces) {
        const ScenRealForce* force = RealForceOf(SelectedIcon(held));
        if (force == nullptr) {
            continue;
        }
        // Goes down one level only; a selected sub-unit is left out itself, but its own sub-units
        // are added at its turn in the outer loop.
        for (const auto& subUnit : force->GetSubUnits()) {
            GameAnimForce* icon = subUnit.Get() ? subUnit->GetAnimationObject() : nullptr;
            if (icon != nullptr && !icon->IsSelected() &&
                std::find(found.begin(), found.end(), icon) == found.end()) {
                found.push_back(icon);
            }
        }
    }
    return found;
}

Icons OwnNeighbours(const ToolKeyEvent& event, const ToolSelections& selections, const GamePlan& plan) {
    // At least one force must be selected, as front() is read unchecked. With several selected,
    // only Shift-Down uses them all; the other keys start from the first.
    GameAnimForce* first = SelectedIcon(selections.GetForces().front());
    ScenRealForce* force = RealForceOf(first);
    if (force == nullptr) {
        return {};
    }
    // Down must not reach StepFrom, whose default case would go up to the superior.
    if (event.key != ToolKey::kDown) {
        return StepThroughChain(force, event, plan);
    }
    if (event.shift) {
        return UnselectedSubUnits(selections.GetForces());
    }
    GameAnimForce* subUnit = NeighboursOf(force, plan).firstSubordinate;
    return subUnit ? Icons{subUnit} : Icons{};
}

// The next or previous enemy record of the side's list, wrapping round, past those not shown.
Icons EnemyNeighbour(const ToolKeyEvent& event, const ToolSelections& selections, const ScenSide& side) {
    const auto& records = side.GetKnownEnemies();
    const int32_t count = static_cast<int32_t>(records.size());
    GameAnimForce* first = SelectedIcon(selections.GetForces().front());
    int32_t start = 0;
    while (start < count && records[static_cast<size_t>(start)]->GetAnimationObject() != first) {
        ++start;
    }
    // An empty list also leaves here, with start and count both 0, before count is used as a
    // divisor.
    if (start == count) {
        return {};
    }
    // Adding count - 1 modulo count goes back by one without a negative index: with 5 records,
    // Left from index 1 gives (1 + 4) % 5 = 0, then (0 + 4) % 5 = 4.
    const int32_t step = event.key == ToolKey::kRight || event.key == ToolKey::kUp ? 1 : count - 1;
    // Ends on coming round to the start, so a lone record yields nothing.
    for (int32_t index = (start + step) % count; index != start; index = (index + step) % count) {
        GameAnimForce* icon = records[static_cast<size_t>(index)]->GetAnimationObject();
        if (icon != nullptr && icon->GetDisplayStatus() != kSkippedDisplayStatus) {
            return {icon};
        }
    }
    return {};
}

void ShowTheOnlySelectedForce(ToolView* view) {
    const ToolSelections::List& forces = ToolSelections::Instance().GetForces();
    if (view != nullptr && forces.size() == 1) {
        if (const auto position = forces.front()->GetPosition()) {
            view->EnsureVisible(*position);
        }
    }
}
} // namespace

void ToolState::SelectNextSeniorForce(const ToolKeyEvent& event) {
    ToolModelLock model;
    ToolSelections& selections = ToolSelections::Instance();
    // Must be read before the selection is cleared below, as the search goes on from this force.
    // With several forces selected it stays null and the most senior unit is taken.
    const ScenRealForce* remembered = nullptr;
    if (selections.HasSelection(kOwnForceKind) && selections.GetForces().size() == 1) {
        remembered = RealForceOf(SelectedIcon(selections.GetForces().front()));
    }
    selections.Clear(1);
    GameDocument* game = ToolModelLock::GetGame();
    if (game == nullptr) {
        return;
    }
    const GamePlan& plan = game->GetGamePlan();
    ScenRealForce* result = nullptr;
    if (remembered != nullptr) {
        NextSeniorUnitFinder finder(plan, event.shift);
        ForceGroupWalk(plan.GetMasterGroup(), finder, false, nullptr);
        result = finder.GetNextAfter(remembered);
    } else {
        SeniorUnitFinder finder(plan, event.shift);
        ForceGroupWalk(plan.GetMasterGroup(), finder, false, nullptr);
        result = finder.senior;
    }
    GameAnimForce* icon = result ? result->GetAnimationObject() : nullptr;
    // The clear has already run, so finding no unit does not bring the former selection back.
    if (icon == nullptr) {
        return;
    }
    selections.Select(ToolSelectedForce(icon, kOwnForceKind));
    if (event.view != nullptr) {
        event.view->EnsureVisible(icon->GetPosition());
    }
}

void ToolState::SelectNeighbourForce(const ToolKeyEvent& event) {
    ToolModelLock model;
    GameDocument* game = ToolModelLock::GetGame();
    ScenSide* side = game ? game->GetLocalSide() : nullptr;
    if (side == nullptr) {
        return;
    }
    ToolSelections& selections = ToolSelections::Instance();
    Icons candidates;
    int32_t kind = kOwnForceKind;
    if (!selections.HasSelection(3) || selections.HasSelection(kReinforcementKind)) {
        ScenRealForce* top = side->GetTopForceOfFirstCommand();
        if (GameAnimForce* icon = top ? top->GetAnimationObject() : nullptr) {
            candidates.push_back(icon);
        }
    } else if (selections.HasSelection(kOwnForceKind)) {
        candidates = OwnNeighbours(event, selections, game->GetGamePlan());
    } else {
        candidates = EnemyNeighbour(event, selections, *side);
        kind = kEnemyForceKind;
    }
    // Leaves before the clear, so an arrow key with nowhere to go keeps the selection, unlike Tab.
    if (candidates.empty()) {
        return;
    }
    if (!event.shift) {
        selections.Clear(1);
    }
    for (GameAnimForce* icon : candidates) {
        selections.Select(ToolSelectedForce(icon, kind));
    }
    // Counts the forces after the change, so the view stays put when Shift has left several
    // selected.
    ShowTheOnlySelectedForce(event.view);
}
