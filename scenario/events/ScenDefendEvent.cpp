/*
 * Runs one minute of defence in two separate halves: the force's posture climbs a step once enough
 * time has passed, and its cohesion rises a little. Perform drives both. The posture half measures
 * the time since the force's last task event against GetDigInTime, a base time multiplied by
 * factors; its final step also leaves works in the map cell, which shorten later digging there.
 * The cohesion half scales a small step, chosen by the task, by the force's circumstances. Raw
 * fixed-point values count in 4096ths.
 */
#include "scenario/events/ScenDefendEvent.h"

#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenDefendEvent, ScenDefendEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
const KSDuration kDigInBase(120);
const KSDuration kEntrenchBase(2880);
// An attack this recent still shakes a force that rests.
const KSDuration kRecentAttack(5);

// Guns dig slower into woods and orchards, whose roots they must cut for their trails.
CKepFloat GroundFactor(const ScenRealForce& force, int32_t posture) {
    const EstabForce* estab = force.GetEstabForce();
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // The plain time holds for other branches, for later steps, and where the estab or the terrain
    // table is missing.
    if (posture != kDeploymentTakingCover || !estab || estab->GetFigures().branch != kBranchArtillery ||
        !terrain)
        return CKepFloat(1);
    const MapTerrainCode code = terrain->GetCodeAtPoint(force.GetLocation());
    // Dense cover is tested first, so a point with both woods and light woods takes 2 and not 1.5
    // (6144 / 4096).
    if (code.HasFeature(MapLayerID::kWoods) || code.HasFeature(MapLayerID::kOrchard))
        return CKepFloat(2);
    return code.HasFeature(MapLayerID::kLightWoods) ? FixedRaw(6144) : CKepFloat(1);
}

KSDuration BaseDigInTime(const ScenRealForce& force, int32_t posture) {
    switch (posture) {
    case kDeploymentTakingCover: {
        const EstabForce* estab = force.GetEstabForce();
        // Without an estab the base is zero, so the step is made the first minute it is tried.
        return estab ? estab->GetFigures().deploymentTimes[0] : KSDuration(0);
    }
    case kDeploymentDeployed:
        return kDigInBase;
    default:
        return kEntrenchBase;
    }
}

int32_t CellDigInLevel(const ScenRealForce& force) {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCellDigInLevel(GridLoc(force.GetLocation())) : 0;
}

bool IsRecent(const KSDateTime& stamp, const KSDateTime& now) {
    // A stamp later than now is refused first, which also covers an unset time, since that sorts
    // after every set one. An attack five minutes old still counts, one six minutes old does not.
    return !(now < stamp) && (now - stamp).GetMinutes() <= kRecentAttack.GetMinutes();
}

// Raw cohesion points a minute by what the task asks of the force.
CKepFloat RecoveryStep(int32_t taskType, CKepFloat cohesion) {
    switch (taskType) {
    case kTaskMove:
    case kTaskAssault:
        // About 0.01 a minute at a cohesion of 0.2 (819 raw) or less, and half that above it.
        return FixedRaw(cohesion <= FixedRaw(819) ? 41 : 20);
    case kTaskReorg:
        return FixedRaw(61);
    default:
        return FixedRaw(31);
    }
}

// Commander ratings of a force without a commander read average.
CKepFloat CommanderRating(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating1() : FixedRaw(2048);
}
} // namespace

void ScenDefendEvent::Perform() {
    ScenRealForce* force = GetForce();
    if (!force)
        return;
    ImprovePosture(*force);
    RecoverCohesion(*force);
}

KSDuration ScenDefendEvent::GetDigInTime(const ScenRealForce& force, int32_t posture) {
    const CKepFloat training = FixedInterpolate(force.ReadTraining(), FixedRaw(3072), FixedRaw(5120), 1);
    const CKepFloat fatigue = FixedInterpolate(force.GetFatigueFraction(), FixedRaw(2048), FixedRaw(6144), 1);
    // Works already at the level being dug for cut the time to a quarter: a step of 120 minutes
    // with the other factors at 1 takes 30.
    const CKepFloat works = CellDigInLevel(force) >= posture + 1 ? FixedRaw(1024) : CKepFloat(1);
    return BaseDigInTime(force, posture) * GroundFactor(force, posture) * training * fatigue * works;
}

// The posture clock is the force's last task-event time, which only this event moves for a
// defending force.
void ScenDefendEvent::ImprovePosture(ScenRealForce& force) {
    const int32_t posture = force.GetDeployment();
    const KSDateTime now = ScenScenario::Now();
    if (posture == kDeploymentUndeployed) {
        force.SetDeployment(kDeploymentTakingCover);
        // The clock starts with the new posture; otherwise time from before would count towards
        // the next step.
        force.SetLastTaskEventTime(now);
        return;
    }
    if (posture < kDeploymentTakingCover || posture > kDeploymentDugIn)
        return;
    const KSDateTime clock = force.GetTimeStamp(ScenRealForce::kLastTaskEvent);
    // Moving the clock on by the minute that passes keeps the elapsed time as it was.
    if (force.GetRoutStatus() > kRoutHalted) {
        // A force falling back neither gains nor loses progress.
        force.SetLastTaskEventTime(clock + kOneMinute);
        return;
    }
    // The current minute counts as worked. With 120 minutes needed and the clock at minute 0,
    // minute 119 gives 120 > 120 and waits, while minute 120 gives 121 and raises the posture.
    if (!((now + kOneMinute - clock).GetMinutes() > GetDigInTime(force, posture).GetMinutes()))
        return;
    const int32_t raised = posture + 1;
    force.SetDeployment(raised);
    force.SetLastTaskEventTime(now);
    // Only the step beyond dug in marks the cell. GetDigInTime asks for works of at least the next
    // level, so this mark shortens each step for a force digging there later.
    if (raised > kDeploymentDugIn)
        if (ScenScenario* scenario = ScenScenario::Get())
            scenario->RaiseCellDigInLevel(GridLoc(force.GetLocation()), raised);
}

CKepFloat ScenDefendEvent::GetDaylightFactor(const ScenRealForce& force) {
    const ScenWeatherRegion* region = force.GetWeatherRegion();
    return region && region->IsClearDaylightNow() ? FixedRaw(2048) : CKepFloat(1);
}

void ScenDefendEvent::RecoverCohesion(ScenRealForce& force) const {
    const ScenTask* task = GetTask();
    const KSDateTime now = ScenScenario::Now();
    const CKepFloat weather = GetDaylightFactor(force);
    const CKepFloat air = IsRecent(force.GetLastStrikeTime(), now) ? FixedRaw(1024) : CKepFloat(1);
    const CKepFloat bombardment = IsRecent(force.GetLastBombardTime(), now) ? FixedRaw(1352) : CKepFloat(1);
    const CKepFloat commander = FixedInterpolate(CommanderRating(force), FixedRaw(3277), FixedRaw(4915));
    const CKepFloat effectiveness =
        FixedInterpolate(force.GetEffectiveness(), FixedRaw(3277), FixedRaw(4915));
    const CKepFloat training = FixedInterpolate(force.ReadTraining(), FixedRaw(2048), FixedRaw(6144));
    // The factors multiply, so troubles compound: clear daylight (0.5) and a recent air strike
    // (0.25) together leave an eighth of the pace.
    const CKepFloat factors = weather * air * bombardment * commander * effectiveness * training;
    const CKepFloat cohesion = force.GetCohesion();
    // Without a task the type reads -1 and takes the default step, about 0.0075.
    const CKepFloat step = RecoveryStep(task ? task->GetTaskType() : -1, cohesion);
    force.SetCohesion(std::clamp(cohesion + step * factors, CKepFloat(), CKepFloat(1)));
}
