#include "ai/tasks/TaskAdvance.h"

#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

namespace {
constexpr CKepFloat kTiredFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kFreshFactor = CKepFloat::FromRaw(5120);
} // namespace

bool TaskAdvance::DrawMaximumMoveRate(const ScenTask& task) {
    const CKepFloat draw = KSRandom::Next();
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!commander || !values)
        return false;
    const CKepFloat freshness =
        FixedInterpolate(values->ratings[ForceGroupValues::kFatigue], kTiredFactor, kFreshFactor, 1);
    return draw <= commander->GetRating3() * freshness;
}
