#include "scenario/events/ScenMoveEvent.h"

#include "data/estab/EstabCodes.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_PERSISTENT(ScenMoveEvent, ScenMoveEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kHalf = CKepFloat::FromRaw(CKepFloat::kOne / 2);

CKepFloat MoveRateFactor(int32_t moveRate) {
    switch (moveRate) {
    case kMoveRateMax:
        return CKepFloat(2);
    case kMoveRateNormal:
        return CKepFloat(1);
    default:
        return CKepFloat();
    }
}

CKepFloat ForceTypeFactor(const ScenRealForce& force) {
    switch (force.GetEstabForceType()) {
    case kMovementBicycle:
    case kMovementFoot:
    case kMovementHorse:
        return CKepFloat(1);
    case kMovementHalfTracked:
    case kMovementTracked:
    case kMovementWheeled:
        return force.IsUnengaged() ? kHalf : CKepFloat(1);
    default:
        return CKepFloat();
    }
}
} // namespace

CKepFloat ScenMoveEvent::GetExertion() const {
    const ScenTask* task = GetTask();
    const ScenRealForce* force = GetForce();
    if (!task || !force)
        return CKepFloat();
    return MoveRateFactor(task->GetMoveRate()) * ForceTypeFactor(*force);
}
