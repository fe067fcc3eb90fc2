#pragma once

#include "foundation/KSGeometry.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimObject.h"

class GameAnimForce;
class ToolView;

// Collects the unit icons inside a map rectangle (edges included) among those a view shows: a
// side's icons only when the view shows units from that side's point of view.
class ToolForceFinder : public GameAnimObjectVisitor {
public:
    ToolForceFinder(ToolView* view, const KSRect<int32_t>& rect, ToolSelections::List& found)
        : m_view(view), m_rect(rect), m_found(found) {}

    void Visit(GameAnimObject& object) override;
    bool Accepts(GameAnimObject& object) override { return ShouldVisit(object); }
    virtual bool ShouldVisit(GameAnimObject& object);
    // An own force as kind 4, an enemy record as kind 5.
    virtual void Add(GameAnimForce& force);

private:
    ToolView* m_view;
    KSRect<int32_t> m_rect;
    ToolSelections::List& m_found;
};
