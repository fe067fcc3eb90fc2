/*
 * Keeps the player's selected forces and way points in two lists, and answers what is selected,
 * what lies near a point and why an order cannot be given. Select clears what the new kind
 * excludes, stores a clone and sets the object's selected flag; every removal clears that flag
 * again. Changes only raise m_changed, and the observers hear of them when NotifyChanged runs.
 * Because the entries hold bare object pointers, the constructor installs a hook through which an
 * object can be dropped from the set.
 */
#include "interface/ToolSelections.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/ToolSelectable.h"
#include "game/GameDocument.h"
#include "interface/ToolFactory.h"
#include "interface/ToolForceFinder.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolPathDisplay.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimManager.h"
#include "scenario/forces/ScenBaseForce.h"

#include <algorithm>

namespace {
std::unique_ptr<ToolSelections> g_selections;

// Uses g_selections, since Instance would make a new set just to drop an object from it. During
// Destroy the pointer is already null, as unique_ptr::reset empties it before deleting, so a call
// then does nothing.
void DeselectGoingObject(ToolSelectable& object) {
    if (g_selections) {
        g_selections->Deselect(&object);
    }
}

bool CanMoveOnItsOwn(const ToolSelectedObject& entry) {
    const auto* selected = dynamic_cast<const ToolSelectedForce*>(&entry);
    const EstabForce* type = selected ? selected->GetForce()->GetForce().GetEstabForce() : nullptr;
    return type != nullptr && type->GetFigures().movementClass != kMovementWheeled;
}

// No step refreshes the icons while the game stands still: a force selected then shows its force's
// present data (and threats) at once.
void RefreshIconWhilePaused(const ToolSelectedObject& entry) {
    const auto* selected = dynamic_cast<const ToolSelectedForce*>(&entry);
    GameDocument* game = ToolModelLock::GetGame();
    if (selected == nullptr || game == nullptr || !game->IsPaused()) {
        return;
    }
    ToolModelLock model;
    ScenBaseForce& force = selected->GetForce()->GetForce();
    force.SetDisplayChanged(true);
    selected->GetForce()->UpdateFromForce(&force, true);
}
} // namespace

ToolSelections::ToolSelections() {
    ToolSelectable::SetDeselectHook(&DeselectGoingObject);
}

ToolSelections::~ToolSelections() {
    ClearAll();
    ToolSelectable::SetDeselectHook(nullptr);
}

ToolSelections& ToolSelections::Instance() {
    if (!g_selections) {
        g_selections = std::make_unique<ToolSelections>();
    }
    return *g_selections;
}

void ToolSelections::Destroy() {
    g_selections.reset();
}

void ToolSelections::NotifyChanged() {
    // The flag is cleared before the call, so a change made by an observer sets it again and
    // brings another round. The set is tested each round because an observer may destroy it. An
    // observer that changes the set on every call would keep the loop running.
    while (g_selections && g_selections->m_changed) {
        g_selections->m_changed = false;
        g_selections->Notify(kSelectionChanged);
    }
}

// Some kinds ask about a group: 1 is anything, 3 any force, 7 any way point, 8 way points of kinds
// 9 to 11. With a way point of kind 10 selected, 1, 7, 8 and 10 are true. The first entry is
// enough, as Select keeps each list to one kind; an empty list gives 0, which matches none.
bool ToolSelections::HasSelection(int32_t kind) const {
    switch (kind) {
    case 1:
        return !m_forces.empty() || !m_wayPoints.empty();
    case 3:
        return !m_forces.empty();
    case 4:
    case 5:
    case 6:
        return FirstForceKind() == kind;
    case 7:
        return !m_wayPoints.empty();
    case 8:
        return FirstWayPointKind() >= 9 && FirstWayPointKind() <= 11;
    case 9:
    case 10:
    case 11:
        return FirstWayPointKind() == kind;
    case 12:
    case 13:
        return FirstWayPointKind() == 13;
    default:
        return false;
    }
}

void ToolSelections::Select(const ToolSelectedObject& entry) {
    ToolSelectable* object = entry.GetObject();
    const int32_t kind = entry.GetKind();
    // The object's own flag, not a search of the lists, stops duplicates, so flag and lists must
    // change together.
    if (object == nullptr || object->IsSelected() || !IsSelectableKind(kind)) {
        return;
    }
    // Kind 11 stands alone: it clears everything, and selecting another kind clears it. A force of
    // a new kind empties both lists, a way point of a new kind only the way points. With forces of
    // kind 4 and way points of kind 9, selecting a 10 keeps the forces, but selecting a 5 leaves
    // just the 5.
    if (kind == 11) {
        Clear(1);
    } else {
        Clear(11);
        if (IsForceKind(kind) && !m_forces.empty() && FirstForceKind() != kind) {
            Clear(3);
            Clear(7);
        } else if (!IsForceKind(kind) && !m_wayPoints.empty() && FirstWayPointKind() != kind) {
            Clear(7);
        }
    }
    (IsForceKind(kind) ? m_forces : m_wayPoints).emplace_back(entry.Clone());
    object->SetSelected(true);
    RefreshIconWhilePaused(entry);
    DeletePathDisplay();
    m_changed = true;
}

// The path display goes even when nothing else is cleared. A force kind takes the way points with
// it, while a way point kind leaves the forces. Clear(5) with forces of kind 4 selected returns
// false, as do kinds 8 and 12.
bool ToolSelections::Clear(int32_t kind) {
    DeletePathDisplay();
    const bool wayPointKind = kind == 7 || (kind >= 9 && kind <= 11) || kind == 13;
    const bool everythingKind = kind == 1 || kind == 3 || IsForceKind(kind);
    if ((!wayPointKind && !everythingKind) || !HasSelection(kind)) {
        return false;
    }
    if (wayPointKind) {
        ClearList(m_wayPoints);
    } else {
        ClearAll();
    }
    m_changed = true;
    return true;
}

bool ToolSelections::Deselect(const ToolSelectedObject& entry) {
    List& list = IsForceKind(entry.GetKind()) ? m_forces : m_wayPoints;
    auto found = std::find_if(list.begin(), list.end(), [&entry](const ToolSelectedHandle& held) {
        return held->GetKind() == entry.GetKind() && held->GetObject() == entry.GetObject();
    });
    if (found == list.end()) {
        return false;
    }
    // Must come before the erase: the entry may be the list's own, passed by the overload below,
    // and cannot be read once its handle is gone.
    entry.GetObject()->SetSelected(false);
    list.erase(found);
    DeletePathDisplay();
    m_changed = true;
    return true;
}

bool ToolSelections::Deselect(ToolSelectable* object) {
    for (List* list : {&m_forces, &m_wayPoints}) {
        auto found = std::find_if(list->begin(), list->end(), [object](const ToolSelectedHandle& held) {
            return held->GetObject() == object;
        });
        if (found != list->end()) {
            return Deselect(**found);
        }
    }
    return false;
}

bool ToolSelections::HitTestSelected(int32_t kind, const KSPoint<int32_t>& point, int32_t zoomShift,
                                     List& found) const {
    return HitTestSelected(kind, KSRect<int32_t>(point, point), zoomShift, found);
}

bool ToolSelections::HitTestSelected(int32_t kind, const KSRect<int32_t>& rect, int32_t zoomShift,
                                     List& found) const {
    found.clear();
    if (!HasSelection(kind)) {
        return false;
    }
    const KSRect<int32_t> area = Widen(rect, zoomShift);
    ToolModelLock model;
    // Kind 1 searches both lists. HasSelection has already shown that the kind fits, so the
    // entries' kinds are not checked again.
    if (kind == 1 || kind >= 7) {
        HitTestList(m_wayPoints, area, found);
    }
    if (kind <= 6) {
        HitTestList(m_forces, area, found);
    }
    return !found.empty();
}

bool ToolSelections::FindForcesAt(ToolView* view, const KSPoint<int32_t>& point, int32_t zoomShift,
                                  List& found) {
    return FindForcesInRect(view, KSRect<int32_t>(point, point), zoomShift, found);
}

bool ToolSelections::FindForcesInRect(ToolView* view, const KSRect<int32_t>& rect, int32_t zoomShift,
                                      List& found) {
    found.clear();
    ToolModelLock model;
    ToolForceFinder finder(view, Widen(rect, zoomShift), found);
    GameAnimManager::Instance().Accept(finder, false);
    return !found.empty();
}

void ToolSelections::SetPathDisplay(const std::vector<KSPoint<int32_t>>& points,
                                    const std::vector<KSPoint<int32_t>>& visited) {
    // Dropped first, so without a factory no display is left, not even the old one.
    DeletePathDisplay();
    if (ToolFactory* factory = ToolFactory::GetCurrent()) {
        m_pathDisplay.reset(factory->CreatePathDisplay(points, visited));
    }
}

bool ToolSelections::CanCreateTask() const {
    return TaskRefusal().empty();
}

// A headquarters moves with its units: ordered together with units that move on their own (Shift and
// Down adds a level of them a press), the order goes to the headquarters and its whole formation.
std::string ToolSelections::TaskRefusal() const {
    ToolModelLock model;
    GameDocument* game = ToolModelLock::GetGame();
    if (game == nullptr || !game->CanGiveOrders()) {
        return "Orders cannot be given now.";
    }
    if (!HasSelection(4)) {
        return "Select one of your own units to give it an order.";
    }
    if (std::any_of(m_forces.begin(), m_forces.end(),
                    [](const ToolSelectedHandle& held) { return CanMoveOnItsOwn(*held); })) {
        return {};
    }
    // HasSelection(4) has shown that the list is not empty, so front is valid.
    const auto* first = dynamic_cast<const ToolSelectedForce*>(m_forces.front().Get());
    const std::string name = first ? first->GetForce()->GetForce().GetShortName() : "This unit";
    return name + " moves only with its units: Shift+Down adds them, a level a press; the order goes "
                  "to them all.";
}

// At zoom shift 2 the half sizes 18 and 16 become 72 and 64, so a click at (1000, 1000) covers 928
// to 1072 across and 936 to 1064 down.
KSRect<int32_t> ToolSelections::Widen(const KSRect<int32_t>& rect, int32_t zoomShift) {
    const int32_t dx = kHitHalfWidth << zoomShift;
    const int32_t dy = kHitHalfHeight << zoomShift;
    return {rect.GetLeft() - dx, rect.GetTop() - dy, rect.GetRight() + dx, rect.GetBottom() + dy};
}

bool ToolSelections::Contains(const KSRect<int32_t>& area, const KSPoint<int32_t>& point) {
    return point.GetX() >= area.GetLeft() && point.GetX() <= area.GetRight() &&
           point.GetY() >= area.GetTop() && point.GetY() <= area.GetBottom();
}

void ToolSelections::ClearList(List& list) {
    for (const ToolSelectedHandle& held : list) {
        held->GetObject()->SetSelected(false);
    }
    list.clear();
}

void ToolSelections::HitTestList(const List& list, const KSRect<int32_t>& area, List& found) {
    for (const ToolSelectedHandle& held : list) {
        const auto position = held->GetPosition();
        if (position && Contains(area, *position)) {
            found.push_back(held);
        }
    }
}

void ToolSelections::ClearAll() {
    ClearList(m_forces);
    ClearList(m_wayPoints);
}

void ToolSelections::DeletePathDisplay() {
    m_pathDisplay.reset();
}
