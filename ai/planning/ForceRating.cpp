#include "ai/planning/ForceRating.h"

namespace {
constexpr CKepFloat kMiddleRating = CKepFloat::FromRaw(CKepFloat::kOne / 2);
} // namespace

// The rating from the force's and its commander's qualities comes with the planning aids; until
// then every force rates as an average one, and no number is drawn.
CKepFloat GetForceRating(const ScenTask*) {
    return kMiddleRating;
}
