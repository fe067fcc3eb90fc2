#include "ai/tasks/TaskProbe.h"

#include "ai/tasks/PlanChainWalk.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// A probing sub-task is done when its force has a plan for it and its own doctrine finds it done.
bool IsSubProbeDone(const ScenTask& probe) {
    const ScenRealForce* force = probe.GetSubjectForce();
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    return opPlan && opPlan->FindMissionPlanBySecondTask(&probe) && probe.IsObjectiveReached();
}
} // namespace

bool TaskProbe::IsObjectiveReached(const ScenTask& task) const {
    if (!task.PlanHasAttackTask())
        return IsLocationTakenByTask(task);
    const ScenMissionPlan* plan = task.FindPlanLedBy();
    if (!plan)
        return false;
    static PlanChainWalk walk;
    const PlanChainWalk::Step step(walk, *plan);
    if (!step.IsEntered())
        return false;
    bool probed = false;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* subTask = entry.Get();
        if (!subTask || subTask->GetTaskType() != kTaskProbe)
            continue;
        probed = true;
        if (!IsSubProbeDone(*subTask))
            return false;
    }
    return probed;
}
