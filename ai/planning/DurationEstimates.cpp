/*
 * Turns a group's head count, move rates and the force's ratings into planning times in minutes.
 * The group estimates take the share of the men given by the factor, find the echelon that head
 * count makes and read a base time or a speed factor from it. Task times are then stretched or cut
 * by the force's ratings and held within bounds, while march and deployment times come from a
 * distance and a speed. EstimateTaskCompletionTime adds these parts up into one schedule. No
 * result is kept between calls.
 */
#include "ai/planning/DurationEstimates.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {
constexpr int32_t kCompanyEchelon = 6;
// Indexed by echelon, 0 for an army group to 8 for a section. GetEchelonForStrength returns
// nothing outside 0 to 8, so lookups by its result need no check.
constexpr std::array<int32_t, kEchelonLevels> kEchelonMinutes{180, 120, 90, 60, 45, 30, 20, 20, 20};
constexpr std::array<int32_t, kEchelonLevels> kReassessMinutes{180, 120, 100, 80, 60, 40, 20, 20, 20};
// Raw values count 4096 to the whole: 819 is about 0.2, 3072 is 0.75, 5120 is 1.25, 4301 about
// 1.05, 1638 about 0.4 and 1352 about 0.33.
constexpr CKepFloat kFifth = CKepFloat::FromRaw(819);
constexpr CKepFloat kLow = CKepFloat::FromRaw(3072);
constexpr CKepFloat kHigh = CKepFloat::FromRaw(5120);
constexpr CKepFloat kHighForCondition = CKepFloat::FromRaw(4301);
constexpr CKepFloat kMarchPace = CKepFloat::FromRaw(1638);
constexpr CKepFloat kDeploymentPace = CKepFloat::FromRaw(1352);
constexpr int32_t kInverted = 1;
constexpr int32_t kNoMoveMinutes = 9999;
constexpr int32_t kMaxRate = 0;
constexpr int32_t kNormalRate = 1;

int32_t GetGroupEchelon(const ForceGroupValues& values, CKepFloat factor) {
    return GetEchelonForStrength(GetGroupStrength(values, factor));
}

bool IsSet(const KSPoint<int32_t>& point) {
    return point != kNullLocation;
}

// The minutes the distance takes at the speed in km/h; a group that cannot move never arrives.
KSDuration Travel(int32_t metres, CKepFloat speed) {
    // This also keeps a zero speed out of the division below. The 9999 is an ordinary number of
    // minutes, so it carries on into each sum it joins.
    if (speed <= CKepFloat())
        return KSDuration(kNoMoveMinutes);
    // 6000 metres at 3 km/h: 6 km / 3 * 60 = 120 minutes.
    return KSDuration(ToInt(CKepFloat(metres) / CKepFloat(1000) / speed * CKepFloat(60)));
}

// The force's own ratings that speed a task up or slow it down, in order: commander, effectiveness
// and cohesion (better is quicker), fatigue (more is slower), with the highest bounds given.
CKepFloat ScaleByForce(const ScenRealForce& force, CKepFloat conditionHigh, CKepFloat fatigueHigh) {
    const ScenCommander* commander = force.GetCommander();
    // Without a commander the rating is zero, which counts as the worst and so gives the slowest
    // factor.
    const CKepFloat rating = commander ? commander->GetRating4() : CKepFloat();
    // The four factors multiply. With ratings from 0 to 1 and both bounds at 1.25 the product runs
    // from about 0.32 (0.75 four times) to about 2.44, which is why ScaleTask holds it.
    return FixedInterpolate(rating, kLow, kHigh, kInverted) *
           FixedInterpolate(force.GetEffectiveness(), kLow, kHigh, kInverted) *
           FixedInterpolate(force.GetCohesion(), kLow, conditionHigh, kInverted) *
           FixedInterpolate(force.GetFatigueFraction(), kLow, fatigueHigh);
}

// Before the game has begun every task takes a quarter of the time.
CKepFloat ScaleBeforeStart() {
    const ScenScenario* scenario = ScenScenario::Get();
    // The start time itself still counts as before the start; without a scenario tasks take their
    // full time.
    return scenario && !(scenario->GetCurrentTime() > scenario->GetStartTime()) ? kFixedQuarter
                                                                                : CKepFloat(1);
}

KSDuration ScaleTask(KSDuration base, CKepFloat product, KSDuration least) {
    // The quarter for the time before the start is already in the product, so a force at 0.9 comes
    // to 0.225 and is held at 0.25. The least duration is applied last, so no scaling can take a
    // task below it.
    const CKepFloat held = std::clamp(product, kFixedQuarter, CKepFloat(2));
    return std::max(base * held, least);
}

// The echelon of the whole group of the force's mission; the force's own without one.
int32_t GetMissionEchelon(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    // Both ways give an echelon from 0 to 8, which the caller uses as an index unchecked.
    return values ? GetEchelonForStrength(values->personnel) : GetForceEchelon(force);
}
} // namespace

// With 1200 men and a factor of a half, 600 men make a battalion, echelon 5, which takes 30
// minutes.
KSDuration EstimateEchelonDuration(const ForceGroupValues& values, CKepFloat factor) {
    return KSDuration(kEchelonMinutes[static_cast<size_t>(GetGroupEchelon(values, factor))]);
}

KSDuration EstimateTaskDuration(const ScenRealForce& force, const ForceGroupValues& values,
                                CKepFloat factor) {
    const int32_t echelon = GetGroupEchelon(values, factor);
    // Sums the minutes of the echelon and of each level below it down to the company: 60 + 45 + 30
    // + 20 = 155 for a division. Below the company the sum is 0; without that case a section's
    // range would begin past its own end.
    const int32_t chain = echelon > kCompanyEchelon
                              ? 0
                              : std::accumulate(kEchelonMinutes.begin() + echelon,
                                                kEchelonMinutes.begin() + kCompanyEchelon + 1, 0);
    // About 31 minutes for the division's 155. The floor of 2 is what a platoon or section starts
    // from, and as scaling at most doubles it, they always end at the least duration of 5.
    const KSDuration base = std::max(KSDuration(chain) * kFifth, KSDuration(2));
    return ScaleTask(base, ScaleByForce(force, kHighForCondition, kHighForCondition) * ScaleBeforeStart(),
                     KSDuration(5));
}

KSDuration EstimateEchelonTaskDuration(const ScenRealForce& force, const ForceGroupValues& values,
                                       CKepFloat factor) {
    // Takes the minutes of the one echelon, not the chain down to the company: a brigade starts
    // from 45 / 5 = 9.
    const KSDuration base = std::max(EstimateEchelonDuration(values, factor) * kFifth, KSDuration(2));
    // A new draw on each call, so equal input can give different durations.
    const CKepFloat chance = FixedInterpolate(KSRandom::Next(), kLow, kHigh);
    return ScaleTask(base, ScaleByForce(force, kHigh, kHigh) * chance * ScaleBeforeStart(), KSDuration(1));
}

KSDuration EstimateMoveDuration(const ForceGroupValues& values, CKepFloat factor, bool max,
                                const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                const KSPoint<int32_t>& c) {
    int32_t distance = 0;
    if (IsSet(a) && IsSet(b)) {
        distance = DistanceBetween(a, b);
    } else if (IsSet(a) && IsSet(c)) {
        // With b unset, the march ends short of c by the depth needed to deploy, then gains a
        // margin of half the approach within 500 to 3000 metres. If c is 9000 from a and
        // deployment takes 2000, the approach is 7000, the margin 3000 and the march 10000. A
        // group already inside the deployment distance still marches the margin.
        const int32_t approach = std::max(DistanceBetween(a, c) - GetDeploymentDistance(values, factor), 0);
        int32_t margin = std::clamp(ToInt(CKepFloat(approach) * kFixedHalf), 500, 3000);
        if (values.GetRatioClass() == kWideRatioClass)
            margin += 2000;
        distance = approach + margin;
    } else {
        distance = GetDefaultMoveDistance(values, factor);
    }
    const CKepFloat rate = values.slowestMoveRate[max ? kMaxRate : kNormalRate];
    const CKepFloat scaled = GetEchelonScaledValue(GetGroupStrength(values, factor), kFormationRoadColumn);
    // A rate of 10 km/h for a battalion (0.75) with a formation timing factor of 1 comes to 10 *
    // 0.75 * 0.4 = 3 km/h.
    return Travel(distance, rate * scaled * kMarchPace);
}

KSDuration EstimateDeploymentDuration(const ForceGroupValues& values, CKepFloat factor,
                                      const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                      const KSPoint<int32_t>& c) {
    int32_t distance = 0;
    if (IsSet(b) && IsSet(c)) {
        distance = DistanceBetween(b, c);
    } else {
        // Without both b and c the group's own deployment depth is used, but at most half the way
        // from a to c when those are known.
        distance = GetDeploymentDistance(values, factor);
        if (IsSet(a) && IsSet(c))
            distance = std::min(DistanceBetween(a, c) / 2, distance);
    }
    // Two thirds of the share's men set the speed, the same part whose Vee GetDeploymentDistance
    // measures.
    const int32_t headCount = std::max(ToInt(CKepFloat(values.personnel) * kFixedTwoThirds * factor), 1);
    // The pace applies twice, so deploying goes at about 0.11 of the highest rate times the line
    // formation's factor.
    const CKepFloat speed = values.slowestMoveRate[kMaxRate] *
                            GetEchelonScaledValue(headCount, kFormationLine) * kDeploymentPace *
                            kDeploymentPace;
    return std::max(Travel(distance, speed), KSDuration(15));
}

// Returns the length of the whole task and, if asked, writes the date of a milestone within it.
// The start time affects only the milestone. A hasty task marches at the highest rate and shortens
// the orders phases.
KSDuration EstimateTaskCompletionTime(const ScenRealForce& force, const ForceGroupValues& values,
                                      CKepFloat factor, const KSDateTime& start, KSDateTime* milestone,
                                      bool hasty, const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                      const KSPoint<int32_t>& c) {
    const KSDuration orders = EstimateEchelonDuration(values, factor);
    KSDuration first = orders * kFixedTwoThirds;
    KSDuration second = orders * kFixedTwoThirds;
    KSDuration third = orders;
    const KSDuration deployment = EstimateDeploymentDuration(values, factor, a, b, c);
    const KSDuration march = EstimateMoveDuration(values, factor, hasty, a, b, c);
    const KSDuration task = EstimateTaskDuration(force, values, factor);
    // For a battalion's 30 minutes the phases are about 20, 20 and 30, or 10, 10 and 20 in haste.
    if (hasty) {
        first = first * kFixedHalf;
        second = second * kFixedHalf;
        third = third * kFixedTwoThirds;
    }
    // Leaves out the third phase, the deployment and two of the five task times. With phases of
    // 20, 20 and 30, a march of 120, a deployment of 60 and a task time of 10, the milestone falls
    // 190 minutes after the start and the whole takes 300.
    if (milestone)
        *milestone = start + (first + task + task + march + task + second);
    return march + first + second + third + deployment + task * CKepFloat(5);
}

// A battalion in a mission whose group makes a division waits 80 minutes, not its own 40.
KSDuration GetEchelonReassessInterval(const ScenRealForce& force) {
    return KSDuration(kReassessMinutes[static_cast<size_t>(GetMissionEchelon(force))]);
}
