/*
 * Carries out one step of a move that was planned beforehand. Perform gives up the force's
 * posture, lets its cohesion drift towards the level its formation allows, puts it at the stored
 * destination with the route's heading and speed, and then commits the step on the task.
 * DriftCohesion works by the minute, with separate factors for falling and rising. GetExertion
 * rates the effort from the task's move rate and the force's type. Raw fixed-point values count in
 * 4096ths.
 */
#include "scenario/events/ScenMoveEvent.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenMoveEvent, ScenMoveEvent::kClassID, ScenTaskEvent::kClassID)

namespace {

CKepFloat MoveRateFactor(int32_t moveRate) {
    switch (moveRate) {
    case kMoveRateMax:
        return CKepFloat(2);
    case kMoveRateNormal:
        return CKepFloat(1);
    default:
        // Any other rate makes the whole exertion zero, since the two factors are multiplied.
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
        // Riding spares the troops only while they are unengaged; once engaged they tire like men
        // on foot.
        return force.IsUnengaged() ? kFixedHalf : CKepFloat(1);
    default:
        return CKepFloat();
    }
}

// Cohesion is lost about four times as fast as it returns: roughly 0.01 a minute against 0.0024,
// before the factors.
constexpr CKepFloat kFallStep = CKepFloat::FromRaw(-41);
constexpr CKepFloat kRiseStep = CKepFloat::FromRaw(10);
// How long fire from the air or the guns keeps shaking a force.
const KSDuration kShakenMinutes(5);
// A force without a commander counts as led by an average one.
constexpr CKepFloat kAverageRating = CKepFloat::FromRaw(2048);
constexpr CKepFloat kLeadershipLow = CKepFloat::FromRaw(3277);  // 0.8
constexpr CKepFloat kLeadershipHigh = CKepFloat::FromRaw(4915); // 1.2
constexpr CKepFloat kTrainingLow = CKepFloat::FromRaw(2048);    // 0.5
constexpr CKepFloat kTrainingHigh = CKepFloat::FromRaw(6144);   // 1.5

// A situation's factor on the drift: the first while falling, the second while rising.
struct DriftFactor {
    CKepFloat falling;
    CKepFloat rising;

    CKepFloat When(bool applies, bool fall) const {
        // A situation that does not apply must give 1, as the result goes straight into a product.
        if (!applies)
            return CKepFloat(1);
        return fall ? falling : rising;
    }
};
// Each situation speeds the fall and slows the recovery. A force falling in clear daylight after
// an air strike takes 2 * 4 = 8 times the step, 328 raw or about 0.08 a minute.
constexpr DriftFactor kClearDaylight{CKepFloat(2), CKepFloat::FromRaw(2048)};
constexpr DriftFactor kAirStrike{CKepFloat(4), CKepFloat::FromRaw(1024)};
constexpr DriftFactor kBombardment{CKepFloat(3), CKepFloat::FromRaw(1352)};

// A good rating slows the fall and speeds the recovery.
CKepFloat RatingFactor(CKepFloat rating, CKepFloat low, CKepFloat high, bool fall) {
    // The last argument turns the scale round, so a high rating gives a small factor while falling
    // and a large one while rising.
    return FixedInterpolate(rating, low, high, fall ? 1 : 0);
}
} // namespace

void ScenMoveEvent::Serialize(CKepArchive& archive) {
    ScenTaskEvent::Serialize(archive);
    archive.SerializeStorable(m_destination);
}

void ScenMoveEvent::SetDestination(const KSPoint<int32_t>& destination) {
    m_destination = destination;
    Changed();
}

// The step was worked out when the event was made; the event takes no part in it, so a destination
// where the force already stands still gives it the step's heading and speed.
void ScenMoveEvent::Perform() {
    ScenTask& task = *GetTask();
    ScenRealForce& force = *GetForce();
    // Moving throws away any digging in; a later defend event starts again from taking cover.
    force.SetDeployment(kDeploymentUndeployed);
    // The drift uses the formation the force marched in, so it comes before the formation update
    // at the end.
    DriftCohesion(EstabFormationEffects::GetCohesionLevel(force.GetFormation()));
    force.SetLocation(m_destination);
    // Heading and speed are read while the step is still pending, before CommitRouteStep.
    force.SetFacing(task.GetRouteNextHeading());
    force.SetSpeed(task.GetRouteNextSpeed());
    force.SetLastMoveTime();
    task.CommitRouteStep();
    // Checked after the force has been moved, so that nearness is judged from its new place.
    if (force.GetFormation() == kFormationRoadColumn && task.IsForceNearLocation())
        force.GetPlanScheduling().UpdateForceFormation();
}

void ScenMoveEvent::DriftCohesion(CKepFloat level) {
    ScenRealForce* force = GetForce();
    if (!force)
        return;
    const CKepFloat cohesion = force->ReadCohesion();
    // Nothing to do at the level itself; past this point the drift has a definite direction.
    if (cohesion == level)
        return;
    const bool fall = cohesion > level;
    const KSDateTime shakenSince = ScenScenario::Now() - kShakenMinutes;
    const ScenWeatherRegion* region = force->GetWeatherRegion();
    const ScenCommander* commander = force->GetCommander();
    const CKepFloat leadership = RatingFactor(commander ? commander->GetRating1() : kAverageRating,
                                              kLeadershipLow, kLeadershipHigh, fall);
    const CKepFloat effectiveness =
        RatingFactor(force->GetEffectiveness(), kLeadershipLow, kLeadershipHigh, fall);
    const CKepFloat training = RatingFactor(force->ReadTraining(), kTrainingLow, kTrainingHigh, fall);
    const CKepFloat daylight = kClearDaylight.When(region && region->IsClearDaylightNow(), fall);
    const CKepFloat air = kAirStrike.When(force->GetLastStrikeTime() > shakenSince, fall);
    const CKepFloat guns = kBombardment.When(force->GetLastBombardTime() > shakenSince, fall);
    const CKepFloat change =
        (fall ? kFallStep : kRiseStep) * (leadership * effectiveness * training * daylight * air * guns);
    // The level stops the drift from overshooting. From 2000 raw towards 1980, a change of -41
    // would give 1959, and the force ends at 1980.
    const CKepFloat drifted = fall ? std::max(cohesion + change, level) : std::min(cohesion + change, level);
    force->SetCohesion(std::clamp(drifted, CKepFloat(), CKepFloat(1)));
}

CKepFloat ScenMoveEvent::GetExertion() const {
    const ScenTask* task = GetTask();
    const ScenRealForce* force = GetForce();
    if (!task || !force)
        return CKepFloat();
    // At the maximum rate, unengaged wheeled troops come to 2 * 0.5 = 1, and foot troops to 2.
    return MoveRateFactor(task->GetMoveRate()) * ForceTypeFactor(*force);
}
