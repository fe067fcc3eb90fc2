#include "ai/planning/PlanTaskTransaction.h"

#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
// A force that moves within another's group, as a single-body attack takes its sub-units, is
// given its orders by that task as much as by one of its own.
bool HasTaskFor(const ScenMissionPlan::TaskHandles& tasks, const ScenRealForce* force) {
    return std::any_of(tasks.begin(), tasks.end(), [force](const CPtr<ScenTask>& task) {
        const ScenForceGroup* group = task->GetForceGroup();
        return task->GetSubjectForce() == force || (group && group->Contains(force));
    });
}
} // namespace

PlanTaskTransaction::PlanTaskTransaction(ScenMissionPlan& plan)
    : m_plan(plan), m_oldMission(plan.GetMissionTask()) {
    m_plan.TakeOutTasks(m_kept, m_secondary);
}

void PlanTaskTransaction::DropReplacedMission() {
    ScenTask* oldMission = m_oldMission.Get();
    if (!oldMission || oldMission == m_plan.GetMissionTask())
        return;
    std::erase_if(m_kept, [oldMission](const CPtr<ScenTask>& task) { return task.Get() == oldMission; });
    if (oldMission->GetDatabase() && oldMission != m_plan.GetObjectiveTask())
        oldMission->Delete();
}

// The force's share of its headquarters now goes to another of its missions. Its old order kept,
// the force held two of them and kept to this one, in a division's attack on a taken objective for
// the rest of the battle, while the next objective went to others.
bool PlanTaskTransaction::IsGivenUp(const ScenRealForce* force) const {
    const ScenForceGroup* forces = m_plan.GetTotalForceGroup();
    const ScenOpPlan* plans = m_plan.GetOpPlan();
    if (!force || !forces || !plans || force == m_plan.GetForce() || forces->Contains(force))
        return false;
    return std::ranges::any_of(plans->GetMissionPlans(), [&](const CKepIDPtr<ScenMissionPlan>& entry) {
        const ScenMissionPlan* other = entry.Get();
        const ScenForceGroup* share = other ? other->GetTotalForceGroup() : nullptr;
        return other && other != &m_plan && other->GetStatus() == ScenMissionPlan::kCurrent && share &&
               share->GetSubject() && share->Contains(force);
    });
}

void PlanTaskTransaction::DropReplacedTasks(ScenMissionPlan::TaskHandles& old,
                                            const ScenMissionPlan::TaskHandles& planned) const {
    const ScenTask* mission = m_plan.GetMissionTask();
    const ScenTask* objective = m_plan.GetObjectiveTask();
    std::erase_if(old, [&](const CPtr<ScenTask>& task) {
        if (task.Get() == mission || task.Get() == objective)
            return false;
        // An abandoned task is not carried on, and kept it would keep the times of a mission gone.
        const bool abandoned = task->GetStatus() == kTaskAbandoned;
        const ScenRealForce* subject = task->GetSubjectForce();
        if (!abandoned && !IsGivenUp(subject) && (!subject || !HasTaskFor(planned, subject)))
            return false;
        if (task->GetDatabase())
            task->Delete();
        return true;
    });
}

void PlanTaskTransaction::Commit() {
    DropReplacedMission();
    ScenMissionPlan::TaskHandles planned;
    ScenMissionPlan::TaskHandles plannedSecondary;
    m_plan.TakeOutTasks(planned, plannedSecondary);
    ScenMissionPlan::TaskHandles allPlanned = planned;
    allPlanned.insert(allPlanned.end(), plannedSecondary.begin(), plannedSecondary.end());
    DropReplacedTasks(m_kept, allPlanned);
    DropReplacedTasks(m_secondary, allPlanned);
    m_plan.AddTasks(m_kept);
    m_plan.AddSecondaryTasks(m_secondary);
    for (ScenTask* task : planned)
        m_plan.AddTask(task);
    for (ScenTask* task : plannedSecondary) {
        m_plan.AddTask(task);
        m_plan.AddSecondaryTask(task);
    }
}

void PlanTaskTransaction::Restore() {
    if (ScenTask* planned = m_plan.GetMissionTask(); planned && planned != m_oldMission.Get()) {
        planned->Delete();
        m_plan.SortTasksByStart();
    }
    m_plan.SetMissionTask(m_oldMission.Get());
    m_plan.ReplaceTasks(m_kept, m_secondary);
}
