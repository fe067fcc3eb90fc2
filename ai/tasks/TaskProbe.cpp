#include "ai/tasks/TaskProbe.h"

#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
// The plans whose probes are being judged, outermost first. Stored plans can lead one another in a
// cycle, or nest without end in a damaged file: a plan met again, or one nested deeper than this,
// is not reached.
constexpr size_t kDeepestNesting = 100;
std::vector<const ScenMissionPlan*> g_plansBeingJudged;

class JudgingPlan {
public:
    explicit JudgingPlan(const ScenMissionPlan* plan) { g_plansBeingJudged.push_back(plan); }
    ~JudgingPlan() { g_plansBeingJudged.pop_back(); }
    JudgingPlan(const JudgingPlan&) = delete;
    JudgingPlan& operator=(const JudgingPlan&) = delete;
};

bool MayJudge(const ScenMissionPlan* plan) {
    return plan && g_plansBeingJudged.size() < kDeepestNesting &&
           std::find(g_plansBeingJudged.begin(), g_plansBeingJudged.end(), plan) == g_plansBeingJudged.end();
}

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
    if (!MayJudge(plan))
        return false;
    const JudgingPlan judging(plan);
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
