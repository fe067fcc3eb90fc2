/*
 * Filters and draws the scene for one view, judging containers by their dynamic type.
 */
#include "mapview/GameAnimRefreshVisitor.h"

#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimRefreshContext.h"

void GameAnimRefreshVisitor::Visit(GameAnimObject& object) {
    if (object.IsShown())
        object.Refresh(m_context);
}

bool GameAnimRefreshVisitor::Accepts(GameAnimObject& object) {
    const KSMapViewOptions* options = m_context.GetOptions();
    if (const auto* handler = dynamic_cast<const GameAnimForceHandler*>(&object)) {
        // Without options the force handlers are refused.
        return options != nullptr && options->ShowsUnits() &&
               handler->IsShownInMode(options->GetPerspective());
    }
    // Whatever is neither handler passes, so a new kind of container shows unless it is refused
    // here.
    return dynamic_cast<const GameAnimGameTaskHandler*>(&object) == nullptr;
}
