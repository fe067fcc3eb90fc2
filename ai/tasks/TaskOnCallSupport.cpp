#include "ai/tasks/TaskOnCallSupport.h"

#include "ai/planning/DeploymentState.h"
#include "ai/tasks/TaskBombard.h"
#include "data/map/Map.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// A new call fires a burst of this length first, less the minute of the call.
const KSDuration kFirstBurst(5);

// Where a moving target will be when the burst lands: its speed in km/h carried on along its
// facing for the time of flight.
KSPoint<int32_t> LeadTarget(const ScenIntelEnemyForce& record) {
    KSPoint<int32_t> aim = record.GetLocation();
    if (record.GetDeployment() != kDeploymentUndeployed)
        return aim;
    const CKepFloat lead = record.GetSpeed() * CKepFloat::FromRaw(CKepFloat::kOne / 2) * CKepFloat(1000) *
                           CKepFloat(2) / CKepFloat(60);
    const KSPolarCoord<int32_t> offset(record.GetFacing(), ToInt(lead));
    aim += KSSize<int32_t>(offset.GetDX(), offset.GetDY());
    const ScenScenario* scenario = ScenScenario::Get();
    if (const Map* map = scenario ? scenario->GetMap() : nullptr)
        map->ClampPoint(aim);
    return aim;
}

// A new burst is aimed at the enemy the call names, when it names one.
void AimNewBurst(ScenTask& task) {
    if (const auto* record = dynamic_cast<const ScenIntelEnemyForce*>(task.GetObjectiveObject()))
        task.SetLocation(LeadTarget(*record));
}
} // namespace

void TaskOnCallSupport::PerformAction(ScenTask& task) const {
    if (!task.GetFireMissionActive()) {
        ScheduleDefendEvent(task);
        return;
    }
    const auto* burst = dynamic_cast<const ScenBombardEvent*>(task.GetTaskEvent());
    if (burst && burst->GetDuration() == KSDuration(0)) {
        task.SetFireMissionActive(false);
        ScheduleDefendEvent(task);
        return;
    }
    // The running burst makes way for the next, so what it tells is taken first.
    const bool continuing = burst != nullptr;
    const KSDuration length = continuing ? burst->GetDuration() : kFirstBurst;
    int32_t reason = 0;
    if (CanBombard(task, reason)) {
        ScheduleBombardEvent(task, length - KSDuration(1));
        if (!continuing)
            AimNewBurst(task);
        return;
    }
    if (!TaskBombard::CountDownSupportCall(task) && task.GetTaskType() == kTaskOnCallSupport)
        task.SetFireMissionActive(false);
    ScheduleDefendEvent(task);
}
