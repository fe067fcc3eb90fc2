#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "interface/ToolSelectedObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ToolPathDisplay;
class ToolSelectable;
class ToolView;

// The one process-wide set of what the player has selected: forces and way points, each list of one
// kind family at a time. Changes are told to the observers once, after the message that made them.
// It also keeps the arrow tool's drag state and the path tool's path display.
class ToolSelections : public KSSubject {
public:
    static constexpr int32_t kSelectionChanged = 1001;
    static constexpr int32_t kDragOffsetChanged = 1002;
    static constexpr int32_t kDragFinished = 1003;
    // A unit symbol's footprint in view pixels, by which hit tests widen what they look at.
    static constexpr int32_t kHitHalfWidth = 18;
    static constexpr int32_t kHitHalfHeight = 16;

    using List = std::vector<ToolSelectedHandle>;

    ToolSelections();
    ~ToolSelections() override;

    // Created on first use; Destroy lets it go (and its objects' selected flags).
    static ToolSelections& Instance();
    static void Destroy();
    // While the changed flag is set: clears it and tells the observers 1001. Nothing without a set.
    static void NotifyChanged();

    bool HasSelection(int32_t kind) const;
    // Nothing when the object is selected already; otherwise first clears what the kind excludes,
    // then keeps a copy of the entry.
    void Select(const ToolSelectedObject& entry);
    // Whether something was cleared.
    bool Clear(int32_t kind);
    // The entry of that kind and object; false when there is none.
    bool Deselect(const ToolSelectedObject& entry);
    // The object's entry, forces first; false when the object is in neither list.
    bool Deselect(ToolSelectable* object);

    // The selected objects of the kind near the point, or inside the rectangle, widened by a unit
    // symbol's footprint at the zoom shift; whether any was found.
    bool HitTestSelected(int32_t kind, const KSPoint<int32_t>& point, int32_t zoomShift, List& found) const;
    bool HitTestSelected(int32_t kind, const KSRect<int32_t>& rect, int32_t zoomShift, List& found) const;
    // The displayed forces near the point or inside the rectangle, among those the view shows (all
    // without a view); whether any was found.
    static bool FindForcesAt(ToolView* view, const KSPoint<int32_t>& point, int32_t zoomShift, List& found);
    static bool FindForcesInRect(ToolView* view, const KSRect<int32_t>& rect, int32_t zoomShift, List& found);

    const List& GetForces() const { return m_forces; }
    const List& GetWayPoints() const { return m_wayPoints; }
    bool IsChanged() const { return m_changed; }

    ToolPathDisplay* GetPathDisplay() const { return m_pathDisplay.get(); }
    // Replaces the path display by one of the points and visited cells, made by the tool factory.
    void SetPathDisplay(const std::vector<KSPoint<int32_t>>& points,
                        const std::vector<KSPoint<int32_t>>& visited = {});

    using KSSubject::Notify;
    // Tells the observers the code with the set as data.
    void Notify(int32_t code) { Notify(code, this); }

    bool IsDragging() const { return m_draggingWayPoints || m_draggingForces; }
    bool IsDraggingWayPoints() const { return m_draggingWayPoints; }
    void SetDraggingWayPoints(bool dragging) { m_draggingWayPoints = dragging; }
    bool IsDraggingForces() const { return m_draggingForces; }
    void SetDraggingForces(bool dragging) { m_draggingForces = dragging; }
    const KSSize<int32_t>& GetDragOffset() const { return m_dragOffset; }
    void SetDragOffset(const KSSize<int32_t>& offset) { m_dragOffset = offset; }

    // Whether a new task may be placed now: the local player may give orders and own forces are
    // selected of which at least one can move on its own.
    bool CanCreateTask() const;
    // Why no new task may be placed now, in words for the player; empty when one may.
    std::string TaskRefusal() const;

    // The rectangle widened on each side by a unit symbol's footprint at the zoom shift.
    static KSRect<int32_t> Widen(const KSRect<int32_t>& rect, int32_t zoomShift);
    // Edges included.
    static bool Contains(const KSRect<int32_t>& area, const KSPoint<int32_t>& point);

private:
    static bool IsForceKind(int32_t kind) { return kind >= 4 && kind <= 6; }
    static bool IsSelectableKind(int32_t kind) {
        return IsForceKind(kind) || (kind >= 9 && kind <= 11) || kind == 13;
    }
    static void ClearList(List& list);
    static void HitTestList(const List& list, const KSRect<int32_t>& area, List& found);
    void ClearAll();
    void DeletePathDisplay();
    int32_t FirstForceKind() const { return m_forces.empty() ? 0 : m_forces.front()->GetKind(); }
    int32_t FirstWayPointKind() const { return m_wayPoints.empty() ? 0 : m_wayPoints.front()->GetKind(); }

    List m_forces;
    List m_wayPoints;
    std::unique_ptr<ToolPathDisplay> m_pathDisplay;
    KSSize<int32_t> m_dragOffset;
    bool m_draggingWayPoints = false;
    bool m_draggingForces = false;
    bool m_changed = false;
};
