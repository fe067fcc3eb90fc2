#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FireSupportCalls.h"
#include "ai/planning/FormationChangeCost.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

// How a force takes up its formation and its facing for the task in hand.

namespace {
// An assault looks for enemies this far beyond its leading force's distance from the objective.
constexpr int32_t kAssaultSearchMargin = 300;

// How far around it the force engages: its echelon's distance and the extent of its formation.
int32_t GetEngagementReach(const ScenRealForce& force, const ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    int32_t extent = 0;
    if (const ScenForceFormation* formation = task.GetFormation())
        extent = formation->GetExtent();
    else if (values)
        extent = GetFormationExtent(*values);
    return GetEchelonDistance(force, values) + extent;
}

// Steady, well-trained troops turn in three quarters of their rest time, shaken and green ones in
// five quarters; suppression can treble it.
constexpr CKepFloat kQuickestTurn = CKepFloat::FromRaw(3072);
constexpr CKepFloat kSlowestTurn = CKepFloat::FromRaw(5120);

// Tasks held at a position, for which a force keeps the formation it arrives in.
bool IsStaticTaskType(int32_t type) {
    switch (type) {
    case kTaskSecure:
    case kTaskSecureBridge:
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire:
    case kTaskHold:
    case kTaskDefend:
    case kTaskDelay:
    case kTaskRest:
    case kTaskReorg:
    case kTaskConstructBridge:
    case kTaskDenyBridge:
        return true;
    default:
        return false;
    }
}

bool IsRealFormation(int32_t type) {
    return type >= 0 && type < kFormationUnspecified;
}

bool IsNearObjective(const ScenRealForce& force, const ScenTask& task) {
    const int32_t status = force.GetRoutStatus();
    if (status != kRoutNormal && status != kRoutHalted)
        return false;
    return (task.GetLocation() - force.GetLocation()).IsShorterThan(force.GetDepth() / 2);
}

std::vector<int32_t> AllowedFormations(const EstabForce* estab, int32_t type) {
    std::vector<int32_t> formations;
    if (const EstabCapability* capability = estab ? estab->GetCapability(type) : nullptr)
        capability->GetAllowedFormations(formations);
    return formations;
}

// The formations the force may take for the task: those of the task type, without the road column
// near the objective; without any, those of holding a position or of moving.
std::vector<int32_t> ChooseAllowedFormations(const ScenRealForce& force, const ScenTask& task,
                                             bool isStatic) {
    const EstabForce* estab = force.GetEstabForce();
    std::vector<int32_t> formations;
    if (force.HasCapability(task.GetTaskType())) {
        formations = AllowedFormations(estab, task.GetTaskType());
        if (IsNearObjective(force, task))
            if (auto column = std::find(formations.begin(), formations.end(), kFormationRoadColumn);
                column != formations.end())
                formations.erase(column);
    }
    if (formations.empty())
        formations = AllowedFormations(estab, isStatic ? kTaskDefend : kTaskMove);
    return formations;
}

// The formation the force's place in its superior's formation gives it; Unspecified when none.
int32_t GetSuperiorFormationType(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan || !plan->IsWithinSuperiorFormation(&task))
        return kFormationUnspecified;
    if (const ScenFormationSubGroup* role = task.GetRoleInSuperFormation())
        return role->GetFormationType();
    const ScenTask* objective = plan->GetObjectiveTask();
    return objective ? objective->GetFormationType() : kFormationUnspecified;
}

bool IsAllowed(int32_t type, const std::vector<int32_t>& formations) {
    return IsRealFormation(type) && std::find(formations.begin(), formations.end(), type) != formations.end();
}

int32_t ChooseFormation(const ScenTask& task, const std::vector<int32_t>& formations) {
    if (const int32_t superior = GetSuperiorFormationType(task); IsAllowed(superior, formations))
        return superior;
    if (IsAllowed(task.GetFormationType(), formations))
        return task.GetFormationType();
    return formations[static_cast<size_t>(RandomInt(static_cast<int32_t>(formations.size()) - 1))];
}

// The minutes a force needs to turn: its rest time, longer for a force shaken or untrained, longer
// still under suppression.
KSDuration ComputeTurnDelay(const ScenRealForce& force) {
    const CKepFloat training = FixedInterpolate(force.ReadTraining(), kQuickestTurn, kSlowestTurn, 1);
    const CKepFloat cohesion = FixedInterpolate(force.ReadCohesion(), kQuickestTurn, kSlowestTurn, 1);
    const CKepFloat suppression = CKepFloat(1) + CKepFloat(2) * force.GetSuppression();
    const CKepFloat minutes =
        CKepFloat(force.GetRestDuration().GetMinutes()) * (training * cohesion) * suppression;
    return KSDuration(ToInt(minutes));
}
} // namespace

void ScenPlanScheduling::UpdateForceFormation() {
    ScenRealForce& force = *m_force;
    const ScenTask* task = force.GetCurrentTask();
    if (!task)
        return;
    const int32_t type = task->GetTaskType();
    const bool isStatic = IsStaticTaskType(type);
    if (isStatic && force.GetLocation() != task->GetLocation() && !IsFireSupport(type) &&
        force.GetFormation() != kFormationRoadColumn)
        return;
    const std::vector<int32_t> formations = ChooseAllowedFormations(force, *task, isStatic);
    // A force whose template allows it no formation at all stays as it is.
    if (formations.empty())
        return;
    const int32_t formation = ChooseFormation(*task, formations);
    if (formation != force.GetFormation() && formation != kFormationInSitu)
        PayForFormationChange(force, type);
    force.SetFormation(formation);
}

void ScenPlanScheduling::ScheduleFacingChange(ScenTask& task) {
    ScenRealForce& force = *m_force;
    if (force.FindChangeFormationEvent() || force.FindChangeFacingEvent())
        return;
    const bool automatic = task.GetAutoFacing();
    if (!automatic && task.GetFacing() == force.GetFacing())
        return;
    const CKepFloat facing = automatic ? task.ComputeThreatFacing() : task.GetFacing();
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = force.GetDatabase();
    if (!scenario || !database)
        return;
    CKepPtr<ScenChangeFacingEvent> event = new ScenChangeFacingEvent;
    database->Add(event);
    event->SetFacing(facing);
    event->SetForce(&force);
    event->SetTime(scenario->GetCurrentTime() + ComputeTurnDelay(force));
    scenario->ScheduleEvent(event);
}

void ScenPlanScheduling::ReactToEnemies(ScenTask& task) {
    ScenRealForce& force = *m_force;
    ScenSide* side = force.GetSide();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!side)
        return;
    std::vector<SupportUnitEntry> engaging;
    if (core)
        CollectOnCallSupportUnits(*core, engaging, true);
    const int32_t strikes = CountStaffAirStrikes(*side);
    if (engaging.empty() && strikes == 0)
        return;
    int32_t reach = GetEngagementReach(force, task);
    KSPoint<int32_t> centre = kNullLocation;
    if (task.GetTaskType() == kTaskAssault) {
        centre = task.GetLocation();
        const ScenForceGroup* group = task.GetForceGroup();
        const ScenRealForce* head = group ? group->GetSubject() : nullptr;
        if (head)
            reach = std::max(reach, (head->GetLocation() - centre).GetLength() + kAssaultSearchMargin);
    }
    std::vector<ScenIntelEnemyForce*> enemies;
    side->FindEnemiesNear(centre, reach, force, enemies);
    if (!enemies.empty())
        TaskDoctrine::EngageEnemies(task, enemies, engaging, strikes, reach);
}
