/*
 * Works out whether and how fire can be brought on an enemy, and sets up the mission or strike.
 * Guns are checked by range and then given a timed mission on their current task. For aircraft the
 * aim point is led ahead of a moving enemy, can be checked for friends nearby, and goes into a
 * request kept in the database.
 */
#include "ai/planning/FireSupportCalls.h"

#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabForce.h"
#include "data/map/Map.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kMetresPerMissionMinute = 200;
constexpr CKepFloat kFiveQuarters = CKepFloat::FromRaw(5120);
// A strike aimed ahead of a moving enemy needs friends within this of the aim point to guide it.
constexpr int32_t kStrikeSpotterRange = 300;
} // namespace

int32_t CountStaffAirStrikes(const ScenSide& side) {
    // The cap is applied before narrowing, so a long list cannot overflow the 32-bit result.
    return static_cast<int32_t>(
        std::min<size_t>(side.GetStaffAirSupport().size(), static_cast<size_t>(kMostStaffAirStrikes)));
}

int32_t GetFireRange(const ScenRealForce& unit) {
    const EstabForce* estab = unit.GetEstabForce();
    if (!estab)
        return 0;
    // Relies on the order of DeploymentState: dug in, entrenched and fortified units also use row
    // 1, while one taking cover still uses row 0.
    const int32_t row = unit.GetDeployment() >= kDeploymentDeployed ? 1 : 0;
    return estab->GetFireValues(row).bombardRange;
}

// A point exactly at the range is outside, so a range of 0 reaches nothing.
bool IsInFireRange(const ScenRealForce& unit, const KSPoint<int32_t>& point) {
    return unit.GetEstabForce() && (point - unit.GetLocation()).IsShorterThan(GetFireRange(unit));
}

bool AssignFireMission(ScenRealForce& unit, ScenRealForce* target, const KSPoint<int32_t>& targetPoint,
                       const FireMissionLimits& limits) {
    ScenTask* mission = unit.GetCurrentTask();
    if (!mission)
        return false;
    // Measured from the task's location, not the unit's. Whole minutes only: 4000 metres give 20,
    // and less than 200 give 0.
    const int32_t flight = std::min(limits.longestFlight, (targetPoint - mission->GetLocation()).GetLength() /
                                                              kMetresPerMissionMinute);
    const CKepFloat fatigue = std::clamp(unit.GetFatigueFraction(), CKepFloat(), CKepFloat(1));
    const CKepFloat pace = FixedInterpolate(fatigue, kFixedThreeQuarters, kFiveQuarters, 0);
    const CKepFloat drill = FixedInterpolate(unit.ReadTraining(), kFixedThreeQuarters, kFiveQuarters, 1);
    // Each step is brought to whole minutes. A flight of 20 with full fatigue becomes 25, and with
    // no training 31; only then does the longest mission cap it.
    const int32_t paced = ToInt(CKepFloat(flight) * pace);
    const int32_t minutes = std::min(limits.longestMission, ToInt(CKepFloat(paced) * drill));
    mission->SetFireMissionTime(KSDuration(minutes));
    mission->SetFireMissionActive(true);
    mission->SetObjectiveObject(target);
    return true;
}

KSPoint<int32_t> LeadStrikeAim(const ScenSide& side, const ScenIntelEnemyForce& enemy) {
    KSPoint<int32_t> aim = enemy.GetLocation();
    const CKepFloat speed = enemy.GetSpeed();
    // A standing enemy is aimed at where it is, without the map check below.
    if (speed <= CKepFloat())
        return aim;
    const CKepFloat metresPerMinute = speed * CKepFloat(1000) / CKepFloat(60);
    // At 6 km/h the enemy covers 100 metres a minute, so a strike delay of 30 minutes puts the aim
    // 3000 metres ahead.
    const int32_t lead = ToInt(metresPerMinute * CKepFloat(side.GetStrikeDelay().GetMinutes()));
    const KSPolarCoord<int32_t> ahead(enemy.GetFacing(), lead);
    aim = {aim.GetX() + ahead.GetDX(), aim.GetY() + ahead.GetDY()};
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario && scenario->GetMap())
        scenario->GetMap()->ClampPoint(aim);
    return aim;
}

// The list of forces found is dropped; only whether there were any matters.
bool HasStrikeSpotter(const ScenSide& side, const KSPoint<int32_t>& aim) {
    std::vector<CKepPtr<ScenRealForce>> spotters;
    return side.FindForcesNearPoint(spotters, aim, kStrikeSpotterRange);
}

void RequestStrike(CKepDatabase& database, ScenSide& side, const KSPoint<int32_t>& aim,
                   const KSDateTime& time) {
    CKepPtr<ScenStrikeRequest> request = new ScenStrikeRequest;
    database.Add(request);
    request->SetSide(&side);
    request->SetTargetPoint(aim);
    request->SetTime(time);
    // Comes last, once side, point and time are all set on the request.
    request->CheckDue();
}
