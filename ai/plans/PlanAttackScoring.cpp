/*
 * Gives each attack option that was not rejected a score from three weights: safety, speed and
 * surprise. ScoreOptions first finds the shortest and longest total durations, since speed is
 * judged against the other options, and then has ScoreOption score them one by one. Random draws
 * enter the weights, so the same options can score differently from run to run.
 */
#include "ai/plans/PlanAttack.h"

#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {

// What an attack weighs: safety from enemy fire, speed, surprise.
struct ScoreWeights {
    CKepFloat safety;
    CKepFloat speed;
    CKepFloat surprise;
};
// With 4096 as one these are 0.6, 0.2 and 0.2; the surprise set below is 0.4, 0.1 and 0.5.
constexpr ScoreWeights kBaseWeights{FixedRaw(2458), FixedRaw(819), FixedRaw(819)};
// A timed attack or one at the maximum move rate looks for surprise first.
constexpr ScoreWeights kSurpriseWeights{FixedRaw(1638), FixedRaw(410), FixedRaw(2048)};

// The commander's character moves each weight up or down by the spread, a draw each.
CKepFloat DrawWeightFactor(CKepFloat spread) {
    return KSRandom::Next() < kFixedHalf ? kFixedOne - spread : kFixedOne + spread;
}

CKepFloat GetExposureFactor(int32_t exposure, int32_t units) {
    const CKepFloat perUnit = FixedRatio(exposure, units);
    // Up to 1 per unit the factor lies between 0.5 and 1. Above that the inverse is used, between
    // 0.1 and 0.5, so heavy exposure shrinks the weight without reaching zero: 4 per unit gives
    // about 0.2.
    if (perUnit <= kFixedOne)
        return FixedInterpolate(perUnit, kFixedHalf, kFixedOne, 1);
    return FixedInterpolate(kFixedOne / perUnit, FixedRaw(410), kFixedHalf, 0);
}

// The fastest option keeps its full speed weight, the slowest keeps shortest / longest of it.
CKepFloat GetSpeedFactor(KSDuration total, KSDuration shortest, KSDuration longest) {
    // Options of equal length all keep the full weight, and the division by the range below is
    // avoided.
    if (!(longest > shortest))
        return kFixedOne;
    const int32_t range = longest.GetMinutes() - shortest.GetMinutes();
    // With 120 and 180 minutes as the extremes the spread is a third, so an option of 150 gets
    // about 0.83.
    const CKepFloat spread = FixedRatio(range, longest.GetMinutes());
    const CKepFloat position = FixedRatio(total.GetMinutes() - shortest.GetMinutes(), range);
    return FixedInterpolate(kFixedOne - position, kFixedOne - spread, kFixedOne, 0);
}
} // namespace

void PlanAttack::ScoreOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                              const ForceGroupValues& values) const {
    const ScenScenario* scenario = ScenScenario::Get();
    // Starts at the full length of the scenario so that surviving options can only lower it.
    KSDuration shortest =
        scenario ? (scenario->GetEndTime() - scenario->GetStartTime()) + KSDuration(1) : KSDuration(1);
    KSDuration longest(0);
    for (const AttackOption& option : options)
        if (!option.IsRejected()) {
            shortest = std::min(shortest, option.GetTotalDuration());
            longest = std::max(longest, option.GetTotalDuration());
        }
    const int32_t units = std::max(values.GetRatioClass() == 1 ? values.afvHeld : values.personnel, 1);
    for (AttackOption& option : options)
        if (!option.IsRejected())
            ScoreOption(plan, option, units, shortest, longest);
}

void PlanAttack::ScoreOption(const ScenMissionPlan& plan, AttackOption& option, int32_t units,
                             KSDuration shortest, KSDuration longest) const {
    const ScenTask* mission = plan.GetMissionTask();
    if (!mission)
        return;
    const ScenRealForce* hq = mission->GetSubjectForce();
    const ScenCommander* commander = hq ? hq->GetCommander() : nullptr;
    const CKepFloat boldness = commander ? commander->GetRating2() : CKepFloat();
    const CKepFloat steadiness = commander ? commander->GetRating5() : CKepFloat();
    const bool atMaximumRate = mission->GetMoveRate() == kMoveRateMax;

    ScoreWeights weights = mission->IsHHourAfterStart() || atMaximumRate ? kSurpriseWeights : kBaseWeights;
    // A steadiness of 1 gives no spread; with none, or without a commander, a weight is either
    // halved or raised by half.
    const CKepFloat spread = (kFixedOne - steadiness) / CKepFloat(2);
    weights.safety *= DrawWeightFactor(spread);
    weights.speed *= DrawWeightFactor(spread);
    weights.surprise *= DrawWeightFactor(spread);
    weights.safety *= FixedInterpolate(boldness, FixedRaw(3277), FixedRaw(4915), 1);
    weights.speed *= FixedInterpolate(boldness, FixedRaw(3277), FixedRaw(4915), 0);

    if (option.GetExposure() > 0)
        weights.safety *= GetExposureFactor(option.GetExposure(), units);
    // A third of the units is the most approach threat that counts as safe: 90 units allow 30.
    // Below 3 units the third is 0 and the flag is not set.
    const int32_t third = units / 3;
    if (third != 0 && !atMaximumRate &&
        (option.GetApproachThreat() <= 0 || FixedRatio(option.GetApproachThreat(), third) <= kFixedOne))
        option.SetSafeApproach(true);
    weights.speed *= GetSpeedFactor(option.GetTotalDuration(), shortest, longest);

    const CKepFloat draw = KSRandom::Next();
    // For the first axis the draw replaces the surprise weight, so neither the mission nor the
    // commander affects it. Later axes keep between half and all of theirs.
    if (option.GetIndex() == 0)
        weights.surprise = FixedInterpolate(draw, CKepFloat(), kFixedHalf, 0);
    else
        weights.surprise *= FixedInterpolate(draw, kFixedHalf, kFixedOne, 0);
    option.SetScore((weights.safety + weights.speed + weights.surprise).GetRaw());
}
