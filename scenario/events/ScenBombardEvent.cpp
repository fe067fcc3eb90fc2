#include "scenario/events/ScenBombardEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenBombardEvent, ScenBombardEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kBombardExertion = CKepFloat::FromRaw(5120);
} // namespace

CKepFloat ScenBombardEvent::GetExertion() const {
    return kBombardExertion * GetRateOfFireFactor();
}
