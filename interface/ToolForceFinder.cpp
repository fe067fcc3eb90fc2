/*
 * Filters animation objects by what the view shows and appends to the caller's list the force
 * icons whose position lies in the rectangle. Accepts asks ShouldVisit, and Visit makes the final
 * test.
 */
#include "interface/ToolForceFinder.h"

#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceHandlers.h"

bool ToolForceFinder::ShouldVisit(GameAnimObject& object) {
    auto* handler = dynamic_cast<GameAnimForceHandler*>(&object);
    // Objects that are no force handler pass here, and without a view no side is filtered out.
    if (handler == nullptr || m_view == nullptr) {
        return true;
    }
    if (!m_view->ShowsUnits()) {
        return false;
    }
    return handler->IsShownInMode(m_view->GetPerspective());
}

void ToolForceFinder::Visit(GameAnimObject& object) {
    auto* force = dynamic_cast<GameAnimForce*>(&object);
    if (!object.IsShown() || force == nullptr || force->IsHidden()) {
        return;
    }
    if (ToolSelections::Contains(m_rect, force->GetPosition())) {
        Add(*force);
    }
}

void ToolForceFinder::Add(GameAnimForce& force) {
    m_found.emplace_back(new ToolSelectedForce(&force, force.IsOwnForce() ? 4 : 5));
}
