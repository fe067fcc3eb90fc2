/*
 * Answers questions about a force from its present state: what it is tasked with, who controls it,
 * whether it is engaged, and what it can see. The task questions climb from the current task to
 * its mission plan and, for some, on to the superiors. For sight, the target is first described by
 * its role, status, formation and extent, then PrepareSight turns that and the weather into a
 * request, which the terrain table or the sight memo answers. Where a link such as the side, task
 * or scenario is absent, the queries fall back to a fixed answer.
 */
#include "data/estab/EstabForce.h"
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/MapSightRequest.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The long-range guns reach at least this far.
constexpr int32_t kLongRange = 5000;
// A force is still engaged this long after fire came down on it.
const KSDuration kEngagedAfterFire(10);
// On-call readiness counts engagements from this long before the start at the earliest.
const KSDuration kOnCallLookBack(180);
// A dug-in observer looks out from a little further than its footprint.
constexpr int32_t kDugInSightExtent = 50;
// A bare point has no footprint, so it is looked for as a target of this extent.
constexpr int32_t kPointTargetExtent = 150;

ScenMissionPlan* MissionPlanOf(const ScenTask* task) {
    return task ? task->GetMissionPlan() : nullptr;
}

// No task matches no type, so callers can pass on a plan's tasks without testing them first.
bool IsOfType(const ScenTask* task, int32_t taskType) {
    return task && task->GetTaskType() == taskType;
}

// Role and status each run from 0 to 2, so every pair gets its own number from 0 to 8: artillery
// that is bombarding is 3 * 2 + 2 = 8.
int32_t CombineStatus(int32_t combatRole, int32_t commandStatus) {
    return 3 * combatRole + commandStatus;
}
} // namespace

// What the sight request says of the target: the order of its fields is that of the request.
struct ScenRealForce::SightTarget {
    // The designated initialisers in this file must follow the order of these fields, so moving
    // one means changing them too.
    KSPoint<int32_t> location;
    int32_t combatRole = 0;
    int32_t activity = 0;
    int32_t sightClass = 0;
    int32_t formation = 0;
    int32_t extent = 0;
};

// For the four types listed, the mission counts as well as the current task: a force moving as
// part of an attack is attacking. Other types are matched against the current task alone.
bool ScenRealForce::IsDoingTaskType(int32_t taskType) const {
    const ScenTask* current = GetCurrentTask();
    if (!current)
        return false;
    switch (taskType) {
    case kTaskProbe:
    case kTaskAttack:
    case kTaskDelay:
    case kTaskWithdraw: {
        const ScenMissionPlan* plan = MissionPlanOf(current);
        const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
        // Without a mission task the answer is no for these types, even if the current task itself
        // is of the type asked for.
        if (!mission)
            return false;
        if (taskType != kTaskDelay)
            return IsOfType(current, taskType) || IsOfType(mission, taskType);
        const int32_t missionType = mission->GetTaskType();
        // A delay mission is not enough by itself. Either the current task is the delay, or the
        // objective task is one and the mission is to move, defend or withdraw.
        return IsOfType(current, kTaskDelay) ||
               (IsOfType(plan->GetObjectiveTask(), kTaskDelay) &&
                (missionType == kTaskMove || missionType == kTaskDefend || missionType == kTaskWithdraw));
    }
    default:
        return IsOfType(current, taskType);
    }
}

bool ScenRealForce::IsMissionTaskType(int32_t taskType) const {
    const ScenMissionPlan* plan = MissionPlanOf(GetCurrentTask());
    return plan && IsOfType(plan->GetMissionTask(), taskType);
}

// Looks at the objective and mission tasks of the given task, or of the current one when none is
// given, and then asks the superiors in turn. The force's own current task is not compared itself,
// but a superior's is, through IsDoingTaskType.
bool ScenRealForce::IsUnderTaskType(int32_t taskType, const ScenTask* task) const {
    const ScenMissionPlan* plan = MissionPlanOf(task ? task : GetCurrentTask());
    // Without a plan the superiors are not asked at all.
    if (!plan)
        return false;
    if (IsOfType(plan->GetObjectiveTask(), taskType) || IsOfType(plan->GetMissionTask(), taskType))
        return true;
    const ScenRealForce* superior = GetCurrentSuperior();
    // The limit ends the walk even if the chain of superiors should ever loop back on itself.
    for (int32_t asked = 0; superior && asked < kSuperiorWalkLimit; ++asked) {
        if (superior->IsDoingTaskType(taskType))
            return true;
        superior = superior->GetCurrentSuperior();
    }
    return false;
}

// True only for a hold that is both the objective and the mission, and only where the plan says
// the objective task is its own.
bool ScenRealForce::IsTaskTypeInMission() const {
    const ScenMissionPlan* plan = MissionPlanOf(GetCurrentTask());
    return plan && IsOfType(plan->GetObjectiveTask(), kTaskHold) &&
           IsOfType(plan->GetMissionTask(), kTaskHold) && plan->IsObjectiveTaskOwn();
}

bool ScenRealForce::IsResting() const {
    return GetReactionStatus() == kReactionResting || IsDoingTaskType(kTaskRest);
}

bool ScenRealForce::IsActivityStateOne() const {
    return GetReactionStatus() == kReactionBunkeringDown;
}

// The hold that keeps a battery back is the fire mission it is already on.
bool ScenRealForce::IsReadyForOnCallSupport() const {
    const EstabForce* force = GetEstabForce();
    const ScenTask* task = GetCurrentTask();
    const EstabCapability* onCall = force ? force->GetCapability(kTaskOnCallSupport) : nullptr;
    if (!onCall || onCall->allowed == 0 || GetTaskType() != kTaskOnCallSupport || !task ||
        task->GetFireMissionActive() || GetDeployment() < kDeploymentDeployed)
        return false;
    const ScenScenario* scenario = ScenScenario::Get();
    const KSDateTime earliest = scenario ? scenario->GetStartTime() - kOnCallLookBack : KSDateTime();
    // Readiness is counted from the last engagement, but from no earlier than 180 minutes before
    // the start. With a start at 08:00 that is 05:00, so a battery needing 60 minutes is ready
    // when play begins, while one needing 240 has to wait until 09:00.
    const KSDateTime engaged = KSDateTime::Later(GetLastEngagedTime(), earliest);
    const int32_t readyMinutes = std::max(onCall->readyTime.GetMinutes(), 0);
    // A battery with no ready time is ready whatever the clock says.
    return readyMinutes == 0 || Now() >= engaged + KSDuration(readyMinutes);
}

ScenHumanPlayer* ScenRealForce::GetHumanPlayer() const {
    const ScenCommand* command = GetCommand();
    return command ? dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()) : nullptr;
}

// Only the top force of the side's first command can give anything but 1. For that force the
// answer is the human player's staff support setting, so treat the result as a level and not as a
// yes or no.
int32_t ScenRealForce::IsAIControlled() const {
    const ScenSide* side = GetSide();
    if (!side || side->GetTopForceOfFirstCommand() != this)
        return 1;
    const ScenHumanPlayer* player = GetHumanPlayer();
    return player ? player->GetStaffSupport() : 1;
}

// A subordinate in a human player's command still reads 1 from IsAIControlled, so it goes on to
// the class test; the player's own top force is turned away here when its staff support is not 1.
bool ScenRealForce::IsAutonomous() const {
    if (GetHumanPlayer() && IsAIControlled() != 1)
        return false;
    const EstabForce* force = GetEstabForce();
    const int32_t combatClass = force ? force->GetFigures().combatClass : -1;
    return combatClass == kCombatSupport || combatClass == kCombatBase;
}

bool ScenRealForce::IsSideTopForce() const {
    const ScenSide* side = GetSide();
    return side && side->GetTopForce() == this;
}

bool ScenRealForce::IsStatic() const {
    const EstabForce* force = GetEstabForce();
    return force && force->GetFigures().combatClass == kCombatStatic;
}

bool ScenRealForce::IsLongRangeArtillery() const {
    const EstabForce* force = GetEstabForce();
    return force && force->GetFigures().branch == kBranchArtillery &&
           force->GetFireValues(1).bombardRange >= kLongRange;
}

// The order of the tests decides: forces on foot, bicycles or horses are ruled out first, then
// hard targets are accepted whatever their task or recent fire. The rest must not be assaulting,
// must stand in a cell with nothing in that intel layer, and must have been free of fire for more
// than 10 minutes. MeasureExposure uses the answer to leave passengers in open-topped vehicles.
bool ScenRealForce::IsUnengaged() const {
    const EstabForce* force = GetEstabForce();
    if (!force)
        return false;
    switch (force->GetFigures().movementClass) {
    case kMovementBicycle:
    case kMovementFoot:
    case kMovementHorse:
        return false;
    default:
        break;
    }
    if (force->GetFigures().targetClass == kTargetHard)
        return true;
    if (GetTaskType() == kTaskAssault)
        return false;
    const ScenSideIntel* intel = GetSideIntel();
    if (intel && intel->GetLayer13At(GridLoc(GetLocation())) != 0)
        return false;
    // How long ago, counted unsigned: a stamp in the future counts as long ago.
    return Now() - GetLastUnderFireTime() > kEngagedAfterFire;
}

// Forces other than artillery get the fixed kNoBombardRatio, which callers should tell apart from
// a real ammunition ratio.
CKepFloat ScenRealForce::GetDisplayStrength() const {
    const EstabForce* force = GetEstabForce();
    if (force && force->GetFigures().branch == kBranchArtillery)
        return GetBombardAmmoRatio();
    return kNoBombardRatio;
}

// Artillery is 2 however it moves, foot and bicycle forces are 0, and the others, horse included,
// are 1. CombineStatus relies on this range.
int32_t ScenRealForce::GetCombatRole() const {
    const EstabForce* force = GetEstabForce();
    if (!force)
        return 0;
    if (force->GetFigures().branch == kBranchArtillery)
        return 2;
    const int32_t movementClass = force->GetFigures().movementClass;
    return movementClass == kMovementBicycle || movementClass == kMovementFoot ? 0 : 1;
}

// A force whose task has no event reads 0 even when it is undeployed; the deployment is looked at
// only for events that are not fire or bombardment.
int32_t ScenRealForce::GetCommandStatus() const {
    const ScenTask* task = GetCurrentTask();
    const ScenEvent* event = task ? task->GetTaskEvent() : nullptr;
    if (!event)
        return 0;
    switch (event->GetEventType()) {
    case 0:
    case ScenEvent::kTypeBombard:
    case ScenEvent::kTypeFire:
        return 2;
    default:
        return GetDeployment() < kDeploymentDeployed ? 1 : 0;
    }
}

int32_t ScenRealForce::GetOverallStatus() const {
    return CombineStatus(GetCombatRole(), GetCommandStatus());
}

ScenSideIntel* ScenRealForce::GetSideIntel() const {
    const ScenSide* side = GetSide();
    return side ? &side->GetPlannerIntel() : nullptr;
}

ScenSideIntel* ScenRealForce::GetSideWorkIntel() const {
    const ScenSide* side = GetSide();
    return side ? &side->GetWorkIntel() : nullptr;
}

// These are the enemy side's working grids, not this side's own.
ScenSideIntel* ScenRealForce::GetLinkedSideWorkIntel() const {
    const ScenSide* side = GetSide();
    const ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    return enemy ? &enemy->GetWorkIntel() : nullptr;
}

// The own side is given the force itself, the enemy side only its intel record of it, so the
// enemy's grids are built on what that side knows. A force without a record is left out of them.
void ScenRealForce::StampIntoIntelGrids() {
    if (ScenSideIntel* own = GetSideWorkIntel())
        own->AddFriendlyForce(*this);
    ScenSideIntel* enemy = GetLinkedSideWorkIntel();
    ScenIntelEnemyForce* record = GetIntelRecord();
    if (enemy && record)
        enemy->AddEnemyForce(*record);
}

// A null result means the request has not been filled in and must not be used.
const MapTerrainTable* ScenRealForce::PrepareSight(const SightTarget& target,
                                                   MapSightRequest& request) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return nullptr;
    request.observer = GetLocation();
    request.target = target.location;
    scenario->GetWeatherIndicesNow(request.weatherIndex, request.lightIndex);
    // The role goes where the request keeps the activity, the activity where it keeps the
    // exposure: the order in which the forces have always filled it.
    request.activity = target.combatRole;
    request.targetExposure = target.activity;
    request.sightClass = target.sightClass;
    request.targetFormation = target.formation;
    return terrain;
}

bool ScenRealForce::CanSeeForce(const ScenRealForce& target) const {
    return CanSee(target.AsSightTarget());
}

CKepFloat ScenRealForce::GetVisibilityTo(const ScenRealForce& target) const {
    return GetVisibilityTo(target, target.GetLocation(), target.GetFootprintExtent());
}

// Only the place and extent are replaced; role, status and formation still come from the target as
// it is now. This lets a caller ask how well the target would be seen somewhere else.
CKepFloat ScenRealForce::GetVisibilityTo(const ScenRealForce& target, const KSPoint<int32_t>& at,
                                         int32_t extent) const {
    MapSightRequest request;
    SightTarget seen = target.AsSightTarget();
    seen.location = at;
    seen.extent = extent;
    const MapTerrainTable* terrain = PrepareSight(seen, request);
    return terrain ? m_sightMemo.GetVisibility(*terrain, &target, request, GetObserverExtent(), seen.extent)
                   : CKepFloat();
}

// Class 1 is what CombineStatus gives for role 0 and status 1, so a point is looked for as an
// undeployed force on foot would be.
bool ScenRealForce::CanSeePoint(const KSPoint<int32_t>& point) const {
    return CanSee({.location = point,
                   .combatRole = 0,
                   .activity = 1,
                   .sightClass = 1,
                   .formation = kFormationUnspecified,
                   .extent = kPointTargetExtent});
}

bool ScenRealForce::CanSee(const SightTarget& target) const {
    MapSightRequest request;
    const MapTerrainTable* terrain = PrepareSight(target, request);
    return terrain && terrain->CanSee(request, GetObserverExtent(), target.extent);
}

ScenRealForce::SightTarget ScenRealForce::AsSightTarget() const {
    // Every sighting asks for these; the command status follows the task's event and is not free.
    const int32_t combatRole = GetCombatRole();
    const int32_t commandStatus = GetCommandStatus();
    return {.location = GetLocation(),
            .combatRole = combatRole,
            .activity = commandStatus,
            .sightClass = CombineStatus(combatRole, commandStatus),
            .formation = GetFormation(),
            .extent = GetFootprintExtent()};
}

// An observer with a footprint of 120 looks out from 120, or from 170 once dug in. The bonus
// applies to the observer only; as a target the same force keeps its plain footprint.
int32_t ScenRealForce::GetObserverExtent() const {
    return GetFootprintExtent() + (GetDeployment() >= kDeploymentDugIn ? kDugInSightExtent : 0);
}

int32_t ScenRealForce::GetWeatherVisibilityFactor() const {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetVisibilityRange() : 0;
}
