/*
 * Works out how long a group takes to reorganise and chooses between staying put and moving first.
 * The plan itself is left to StayOrMoveFirst. The duration starts from an echelon estimate and is
 * multiplied by factors for the commander, the force's state, its training, its speed and the
 * route option. GetPhaseDurationB builds on GetPhaseDurationA and adds the preparation time, with
 * both working from the same group values.
 */
#include "ai/plans/PlanReorg.h"

#include "ai/planning/DurationEstimates.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>

namespace {
constexpr CKepFloat kFastest = CKepFloat::FromRaw(3482); // 0.85
constexpr CKepFloat kSlowest = CKepFloat::FromRaw(4710); // 1.15
constexpr CKepFloat kReferenceRate = CKepFloat(6);
constexpr CKepFloat kLeastSpeedFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostSpeedFactor = CKepFloat::FromRaw(6144);
constexpr std::array<CKepFloat, 4> kRouteOptionFactors{CKepFloat::FromRaw(1352), CKepFloat::FromRaw(2744),
                                                       CKepFloat(1), CKepFloat(2)};

// 1.15 for a rating of 0 falling to 0.85 at 1.0 and above.
CKepFloat Quickness(CKepFloat rating) {
    return FixedInterpolate(rating, kFastest, kSlowest, 1);
}

// A slow group takes longer; one that cannot move at all counts as the slowest.
CKepFloat SpeedFactor(const ForceGroupValues& values) {
    // The zero test comes first because the rate is the divisor below. A rate of 6 gives a factor
    // of 1, a rate of 4 gives 1.5, and a rate of 12 would give 0.5 but is held at 0.75.
    const CKepFloat rate = values.slowestMoveRate[1];
    if (rate.GetRaw() == 0)
        return kMostSpeedFactor;
    return std::clamp(kReferenceRate / rate, kLeastSpeedFactor, kMostSpeedFactor);
}

// An option outside 0 to 3 leaves the time unscaled, as option 2 does.
CKepFloat RouteOptionFactor(int32_t routeOption) {
    return routeOption >= 0 && routeOption < static_cast<int32_t>(kRouteOptionFactors.size())
               ? kRouteOptionFactors[static_cast<size_t>(routeOption)]
               : CKepFloat(1);
}

ForceGroupValues* ValuesOf(const ScenTask& task, ForceGroupValues* given) {
    return given ? given : task.GetForceGroupValues(false);
}
} // namespace

int32_t PlanReorg::MakePlan(ScenMissionPlan& plan) const {
    return StayOrMoveFirst(plan, {.routeMovesFirst = true, .staticStays = false});
}

KSDuration PlanReorg::GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan*, bool,
                                        int32_t routeOption, ForceGroupValues* groupValues,
                                        const ScenTask*) const {
    const ForceGroupValues* values = ValuesOf(task, groupValues);
    const ScenRealForce* subject = task.GetSubjectForce();
    // Without group values or a subject there is nothing to estimate from, so the phase takes no
    // time.
    if (!values || !subject)
        return KSDuration(0);
    const KSDuration echelon = EstimateEchelonDuration(*values, CKepFloat(1));
    const ScenCommander* commander = subject->GetCommander();
    const CKepFloat leader = Quickness(commander ? commander->GetRating4() : CKepFloat());
    const CKepFloat state = Quickness(subject->GetEffectiveness());
    const CKepFloat attribute = Quickness(values->ratings[ForceGroupValues::kTraining]);
    // With all three ratings at 1.0, a rate of 6 and route option 2, the product is 0.85 * 0.85 *
    // 0.85, or about 0.61 of the echelon's time.
    return echelon *
           ((((leader * state) * attribute) * SpeedFactor(*values)) * RouteOptionFactor(routeOption));
}

KSDuration PlanReorg::GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, bool flag,
                                        int32_t routeOption, ForceGroupValues* groupValues, CKepFloat factor,
                                        const ScenTask* fromTask) const {
    // Resolved once here, so that the reorganisation and the preparation are worked out from the
    // same values.
    ForceGroupValues* values = ValuesOf(task, groupValues);
    return WithPreparation(task, values, GetPhaseDurationA(task, plan, flag, routeOption, values, fromTask),
                           factor);
}
