#include "interface/ToolSelections.h"

#include "foundation/ToolSelectable.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<ToolSelections> g_selections;

void DeselectGoingObject(ToolSelectable& object) {
    if (g_selections) {
        g_selections->Deselect(&object);
    }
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
    while (g_selections && g_selections->m_changed) {
        g_selections->m_changed = false;
        g_selections->Notify(kSelectionChanged, g_selections.get());
    }
}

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
    if (entry.object == nullptr || entry.object->IsSelected()) {
        return;
    }
    if (entry.kind == 11) {
        Clear(1);
    } else {
        Clear(11);
        if (IsForceKind(entry.kind) && !m_forces.empty() && FirstForceKind() != entry.kind) {
            Clear(3);
            Clear(7);
        } else if (!IsForceKind(entry.kind) && !m_wayPoints.empty() && FirstWayPointKind() != entry.kind) {
            Clear(7);
        }
    }
    (IsForceKind(entry.kind) ? m_forces : m_wayPoints).push_back(entry);
    entry.object->SetSelected(true);
    m_changed = true;
}

bool ToolSelections::Clear(int32_t kind) {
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

bool ToolSelections::Deselect(ToolSelectable* object) {
    for (auto* list : {&m_forces, &m_wayPoints}) {
        auto found = std::find_if(list->begin(), list->end(), [object](const ToolSelectedObject& entry) {
            return entry.object == object;
        });
        if (found != list->end()) {
            object->SetSelected(false);
            list->erase(found);
            m_changed = true;
            return true;
        }
    }
    return false;
}

void ToolSelections::ClearList(std::vector<ToolSelectedObject>& list) {
    for (const ToolSelectedObject& entry : list) {
        entry.object->SetSelected(false);
    }
    list.clear();
}

void ToolSelections::ClearAll() {
    ClearList(m_forces);
    ClearList(m_wayPoints);
}
