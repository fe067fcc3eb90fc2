#pragma once

#include "foundation/KSSubject.h"

#include <cstdint>
#include <vector>

class ToolSelectable;

// One entry of the selection set: the selected object's selectable part and the kind it was
// selected as (forces 4-6, way points 9-11 and 13).
struct ToolSelectedObject {
    ToolSelectable* object = nullptr;
    int32_t kind = 0;
};

// The one process-wide set of what the player has selected: forces and way points, each list of one
// kind family at a time. Changes are told to the observers once, after the message that made them.
class ToolSelections : public KSSubject {
public:
    static constexpr int32_t kSelectionChanged = 1001;

    ToolSelections();
    ~ToolSelections() override;

    // Created on first use; Destroy lets it go (and its objects' selected flags).
    static ToolSelections& Instance();
    static void Destroy();
    // While the changed flag is set: clears it and tells the observers 1001. Nothing without a set.
    static void NotifyChanged();

    bool HasSelection(int32_t kind) const;
    // Nothing when the object is selected already; otherwise first clears what the kind excludes.
    void Select(const ToolSelectedObject& entry);
    // Whether something was cleared.
    bool Clear(int32_t kind);
    // False when the object is in neither list.
    bool Deselect(ToolSelectable* object);

    const std::vector<ToolSelectedObject>& GetForces() const { return m_forces; }
    const std::vector<ToolSelectedObject>& GetWayPoints() const { return m_wayPoints; }
    bool IsChanged() const { return m_changed; }

private:
    static bool IsForceKind(int32_t kind) { return kind >= 4 && kind <= 6; }
    static void ClearList(std::vector<ToolSelectedObject>& list);
    void ClearAll();
    int32_t FirstForceKind() const { return m_forces.empty() ? 0 : m_forces.front().kind; }
    int32_t FirstWayPointKind() const { return m_wayPoints.empty() ? 0 : m_wayPoints.front().kind; }

    std::vector<ToolSelectedObject> m_forces;
    std::vector<ToolSelectedObject> m_wayPoints;
    bool m_changed = false;
};
