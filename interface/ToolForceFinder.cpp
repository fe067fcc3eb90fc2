#include "interface/ToolForceFinder.h"

#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceHandlers.h"

namespace {
// The perspective in which a view shows the true positions of both sides.
constexpr int32_t kActualPerspective = 1;
} // namespace

bool ToolForceFinder::ShouldVisit(GameAnimObject& object) {
    auto* handler = dynamic_cast<GameAnimForceHandler*>(&object);
    if (handler == nullptr || m_view == nullptr) {
        return true;
    }
    if (!m_view->ShowsUnits()) {
        return false;
    }
    const int32_t perspective = m_view->GetPerspective();
    const bool realForces = dynamic_cast<GameAnimRealForceHandler*>(handler) != nullptr;
    return perspective == handler->GetSideNumber() || (realForces && perspective == kActualPerspective);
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
