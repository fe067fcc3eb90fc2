#include "scenario/events/ScenFireEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenFireEvent, ScenFireEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kFireExertion = CKepFloat::FromRaw(3072);
} // namespace

CKepFloat ScenFireEvent::GetExertion() const {
    return kFireExertion * GetRateOfFireFactor();
}
