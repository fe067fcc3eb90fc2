/*
 * Rates how fit a force is for its task and how quickly it works, from morale, aggression,
 * cohesion and its commander's ratings. The ratings are plain means of equally weighted values,
 * one of them a random draw, so repeated calls can differ. They use either the force's own
 * qualities or its group's, but the commander is the force's own in both cases. Separate tests
 * compare cohesion with what the task's formation demands and look at the guards' state to tell
 * whether a force is worn or capable.
 */
#include "ai/planning/ForceRating.h"

#include "data/estab/EstabFormationEffects.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

namespace {
constexpr CKepFloat kMiddleRating = CKepFloat::FromRaw(CKepFloat::kOne / 2);
// The divisors match the number of values summed, 9 and 7. A value added to or taken from a sum
// needs its divisor changed too, or the mean shifts.
constexpr CKepFloat kNineValues = CKepFloat::FromRaw(36864);
constexpr CKepFloat kSevenValues = CKepFloat::FromRaw(28672);
// Raw values out of 4096: cohesion is low below about 0.2, and the factors are about 0.8 and 1.2,
// then 0.75 and 1.75.
constexpr CKepFloat kLowCohesion = CKepFloat::FromRaw(819);
constexpr CKepFloat kFastFactor = CKepFloat::FromRaw(3277);
constexpr CKepFloat kSlowFactor = CKepFloat::FromRaw(4915);
constexpr CKepFloat kFreshFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kTiredFactor = CKepFloat::FromRaw(7168);
constexpr CKepFloat kShortestScale = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kLongestScale = CKepFloat(2);

// The force's own ratings or its group's means, in the order the ratings add them.
struct ForceQualities {
    CKepFloat morale;
    CKepFloat aggressiveness;
    CKepFloat cohesion;
};

ForceQualities OwnQualities(const ScenRealForce& force) {
    return {force.ReadMorale(), force.ReadAggro(), force.ReadCohesion()};
}

ForceQualities GroupQualities(const ForceGroupValues& values) {
    return {values.ratings[ForceGroupValues::kMorale], values.ratings[ForceGroupValues::kAggression],
            values.ratings[ForceGroupValues::kCohesion]};
}

// A force without a commander record counts its commander as unrated.
std::array<CKepFloat, 3> CommanderRatings(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    if (!commander)
        return {};
    // ScaleByCommander takes the first entry as leadership, so the order matters there, though not
    // in the sums.
    return {commander->GetRating3(), commander->GetRating2(), commander->GetRating1()};
}

// Adds six values, three qualities and three commander ratings. An absent commander adds nothing
// but still counts in the divisor, which lowers the mean.
CKepFloat SumQualities(const ForceQualities& qualities, const ScenRealForce& force) {
    CKepFloat sum = qualities.morale + qualities.aggressiveness + qualities.cohesion;
    for (const CKepFloat rating : CommanderRatings(force))
        sum += rating;
    return sum;
}

CKepFloat RateUnderTask(const ForceQualities& qualities, const ScenRealForce& force, const ScenTask& task) {
    // Six values from SumQualities, two from the task and one random draw make nine. If all are
    // 0.5 the sum is 4.5 and the rating 0.5; the draw can move it by at most a ninth of its own
    // range.
    const CKepFloat sum =
        SumQualities(qualities, force) + task.GetAggression() + task.GetCasualtyLevel() + KSRandom::Next();
    return sum / kNineValues;
}

// Interpolates inversely: the higher the rating, the nearer the result lies to the fast factor.
CKepFloat Slower(CKepFloat rating, CKepFloat fast, CKepFloat slow) {
    return FixedInterpolate(rating, fast, slow, 1);
}

// The move factor of the formation the task puts its force in; a task without one moves in road
// column.
CKepFloat FormationMoveFactor(const ScenTask& task) {
    const ScenScenario* scenario = ScenScenario::Get();
    const int32_t formation =
        task.GetFormationType() == kFormationUnspecified ? kFormationRoadColumn : task.GetFormationType();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    // Zero without effects, which leaves only the fixed lower limit in HasLostCohesion.
    return effects ? effects->GetFigures().timingBase : CKepFloat();
}

bool HasLostCohesion(const ScenRealForce& force, const ScenTask& task) {
    const CKepFloat cohesion = force.ReadCohesion();
    // The stricter limit decides. A move factor of 0.8 demands a cohesion of 0.4, so 0.3 is lost;
    // a factor of 0.3 would demand only 0.15, and the limit of about 0.2 applies instead.
    return cohesion < kLowCohesion || cohesion < FormationMoveFactor(task) * kFixedHalf;
}

// Every guard that reacts at all is reorganising, and at least one is.
bool AreGuardsOnlyReorganising(const ScenForceSituation& situation) {
    // Five guards with three reorganising and two not reacting pass; if only one of them is not
    // reacting, the fifth is doing something else and the test fails.
    return situation.guardCount != 0 && situation.reorgingCount != 0 &&
           situation.guardCount == situation.reorgingCount + situation.notReactingCount;
}

// Looks at the mission's task type first, then at the types the force is under. Withdrawal counts
// only in the second list.
bool IsAlreadyCommitted(const ScenRealForce& force) {
    for (const int32_t type : {kTaskAttack, kTaskProbe, kTaskReorg})
        if (force.IsMissionTaskType(type))
            return true;
    for (const int32_t type : {kTaskAttack, kTaskProbe, kTaskWithdraw, kTaskReorg})
        if (force.IsUnderTaskType(type, nullptr))
            return true;
    return false;
}
} // namespace

// Accepts a null task. Without a task or a subject force the rating is the middle one, 0.5, and no
// random number is drawn.
CKepFloat GetForceRating(const ScenTask* task) {
    const ScenRealForce* force = task ? task->GetSubjectForce() : nullptr;
    if (!force)
        return kMiddleRating;
    return RateUnderTask(OwnQualities(*force), *force, *task);
}

// Differs from GetForceRating in taking the group's mean qualities; absent group values also give
// the middle rating.
CKepFloat GetForceRatingInSituation(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !values)
        return kMiddleRating;
    return RateUnderTask(GroupQualities(*values), *force, task);
}

CKepFloat GetGroupRating(const ScenRealForce& force, const ForceGroupValues& values) {
    // With no task to add its two values, six qualities and the draw make seven.
    return (SumQualities(GroupQualities(values), force) + KSRandom::Next()) / kSevenValues;
}

CKepFloat ScaleByCommander(const ScenRealForce& force, const ForceGroupValues& values) {
    const CKepFloat leadership = Slower(CommanderRatings(force)[0], kFastFactor, kSlowFactor);
    const CKepFloat training = Slower(values.ratings[ForceGroupValues::kTraining], kFastFactor, kSlowFactor);
    const CKepFloat fatigue = Slower(values.ratings[ForceGroupValues::kFatigue], kFreshFactor, kTiredFactor);
    const CKepFloat cohesion = Slower(values.ratings[ForceGroupValues::kCohesion], kFastFactor, kSlowFactor);
    const CKepFloat morale = Slower(values.ratings[ForceGroupValues::kMorale], kFastFactor, kSlowFactor);
    // Unheld, the product could run from about 0.31 (0.8 four times, then 0.75) to about 3.6; it
    // is kept between half and double time.
    return std::clamp(leadership * training * fatigue * cohesion * morale, kShortestScale, kLongestScale);
}

bool IsForceWorn(ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return false;
    const ScenForceSituation& situation = task.GetSituation(false);
    const bool worn = HasLostCohesion(*force, task) || AreGuardsOnlyReorganising(situation);
    // A force already attacking, probing, withdrawing or reorganising is not reported as worn,
    // however low its cohesion.
    return worn && !IsAlreadyCommitted(*force);
}

// Not the opposite of IsForceWorn: an attacking force with lost cohesion is neither worn nor
// capable, and a task without a force gives false in both.
bool IsForceCapable(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    return force && !HasLostCohesion(*force, task);
}
