#include "ai/planning/Positions.h"

#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"

KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, const ScenForceGroup& group, int32_t,
                                    bool) {
    KSPoint<int32_t> position = point;
    const ScenRealForce* head = group.GetSubject();
    if (head)
        ScenRoute::MovePointToPassableCell(head->GetEstabForceType(), position);
    return position;
}
