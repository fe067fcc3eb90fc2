#include "scenario/forces/ScenMissionPlan.h"

#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_PERSISTENT(ScenMissionPlan, ScenMissionPlan::kClassID, kKepDirectPersistentParent)

void ScenMissionPlan::SetStatus(int32_t status) {
    m_status = status;
    Changed();
}

void ScenMissionPlan::SetObjectiveTask(ScenTask* task) {
    m_objectiveTask = task;
    Changed();
}

void ScenMissionPlan::SetMissionTask(ScenTask* task) {
    m_missionTask = task;
    Changed();
}

void ScenMissionPlan::SetOpPlan(ScenOpPlan* opPlan) {
    m_opPlan = opPlan;
    Changed();
}

bool ScenMissionPlan::IsObjectiveTaskOwn() const {
    const ScenTask* objective = GetObjectiveTask();
    const ScenOpPlan* opPlan = GetOpPlan();
    const ScenRealForce* force = opPlan ? opPlan->GetForce() : nullptr;
    return objective && force && objective->GetAssigner() == force;
}

ScenCrossingPoint* ScenMissionPlan::GetCrossingPoint() const {
    return m_crossingPoint.Get();
}

void ScenMissionPlan::SetCrossingPoint(ScenCrossingPoint* crossing) {
    StoreField(m_crossingPoint, crossing);
}

// Finding the crossing at the end of the objective's route comes with the mission plans'
// objectives and the crossing points' plan lists.
void ScenMissionPlan::PlaceObjective() {}

ScenTask* ScenMissionPlan::GetBossTask() const {
    return m_bossTask.Get();
}

void ScenMissionPlan::SetBossTask(ScenTask* task) {
    if (task)
        task->AddBossPlan(this);
    StoreField(m_bossTask, task);
}

ScenTask* ScenMissionPlan::GetObjectiveTask() const {
    return m_objectiveTask.Get();
}

ScenTask* ScenMissionPlan::GetMissionTask() const {
    return m_missionTask.Get();
}

ScenOpPlan* ScenMissionPlan::GetOpPlan() const {
    return m_opPlan.Get();
}
