#include "ai/planning/ScenForceFormation.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

// The links other records hold to a task: the chain of consecutive tasks, the questions attack
// planning asks through the mission plans, and cutting every link when the task is deleted.

namespace {
// No chain of one force's consecutive tasks comes near this; a longer walk is following damaged
// links.
constexpr int32_t kMaxChainSteps = 100;

} // namespace

template <typename Visitor>
void ScenTask::WalkChain(ScenTask* (ScenTask::*link)() const, Visitor visitor) const {
    std::vector<const ScenTask*> met{this};
    ScenTask* task = (this->*link)();
    for (int32_t steps = 0; task && steps < kMaxChainSteps; ++steps) {
        if (std::find(met.begin(), met.end(), task) != met.end())
            return;
        met.push_back(task);
        if (visitor(*task))
            return;
        task = (task->*link)();
    }
}

bool ScenTask::IsChained() const {
    return GetNextTask() || GetPreviousTask();
}

bool ScenTask::IsInChain(const ScenTask* task) const {
    bool found = false;
    const auto meets = [task, &found](const ScenTask& linked) { return found = &linked == task; };
    WalkChain(&ScenTask::GetPreviousTask, meets);
    if (!found)
        WalkChain(&ScenTask::GetNextTask, meets);
    return found;
}

ScenTask* ScenTask::GetChainEnd(ScenTask* (ScenTask::*link)() const) {
    ScenTask* end = this;
    WalkChain(link, [&end](ScenTask& linked) {
        end = &linked;
        return false;
    });
    return end;
}

// Chaining a task after itself or after a task of its own chain would close a loop.
void ScenTask::ChainAfter(ScenTask* task) {
    if (!task || task == this || IsInChain(task))
        return;
    ScenTask* head = GetChainEnd(&ScenTask::GetPreviousTask);
    ScenTask* tail = task->GetChainEnd(&ScenTask::GetNextTask);
    tail->SetNextTask(head);
    head->SetPreviousTask(tail);
}

void ScenTask::CollectChainTasks(std::vector<CKepPtr<ScenTask>>& tasks) const {
    const auto collect = [&tasks](ScenTask& linked) {
        if (linked.IsOpen())
            tasks.emplace_back(&linked);
        return false;
    };
    WalkChain(&ScenTask::GetPreviousTask, collect);
    WalkChain(&ScenTask::GetNextTask, collect);
}

void ScenTask::UnlinkFromChain() {
    ScenTask* previous = GetPreviousTask();
    ScenTask* next = GetNextTask();
    if (previous)
        previous->SetNextTask(next);
    if (next)
        next->SetPreviousTask(previous);
    SetPreviousTask(nullptr);
    SetNextTask(nullptr);
}

// A plan's working copy belongs to its own plan; any other task to the plan of its force's op plan
// that carries it out from above, else to the one whose own copy it is.
ScenMissionPlan* ScenTask::FindPlanLedBy() const {
    if (IsPlanWorkingCopy())
        return GetMissionPlan();
    const ScenRealForce* force = GetSubjectForce();
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    if (!opPlan)
        return nullptr;
    ScenMissionPlan* plan = opPlan->FindMissionPlanByTask(this);
    return plan ? plan : opPlan->FindMissionPlanBySecondTask(this);
}

ScenMissionPlan* ScenTask::FindAttackPlan() const {
    return IsAttackOrProbe(*this) ? FindPlanLedBy() : nullptr;
}

bool ScenTask::PlanHasAttackTask() const {
    const ScenMissionPlan* plan = FindAttackPlan();
    if (!plan)
        return false;
    return std::any_of(plan->GetPlanTasks().begin(), plan->GetPlanTasks().end(),
                       [](const CKepIDPtr<ScenTask>& entry) {
                           const ScenTask* task = entry.Get();
                           return task && IsAttackOrProbe(*task);
                       });
}

// A support task is done once its plan set it aside, or once the force it supports is no longer
// attacking or probing.
bool ScenTask::IsSupportTaskDone() const {
    const ScenMissionPlan* plan = GetMissionPlan();
    if (m_taskClass != kClassOwnsFormation || !plan)
        return false;
    if (plan->HasSecondaryTask(this))
        return true;
    const ScenTask* mission = plan->GetMissionTask();
    const ScenRealForce* supported = mission ? mission->GetSubjectForce() : nullptr;
    return supported && supported != GetSubjectForce() && !supported->IsDoingTaskType(kTaskAttack) &&
           !supported->IsDoingTaskType(kTaskProbe);
}

// The victory condition goes even when no side lists the objective.
void ScenTask::DeleteObjectiveRecords() {
    ScenSide* holder = nullptr;
    for (ScenSide* side : ScenSide::GetScenarioSides()) {
        const CKepVector<CKepIDPtr<ScenTask>>& tasks = side->GetTasks();
        if (std::find(tasks.begin(), tasks.end(), this) != tasks.end()) {
            holder = side;
            break;
        }
    }
    if (ScenVictoryCondition* condition = FindVictoryCondition())
        condition->Delete();
    if (holder)
        holder->RemoveTask(this);
}

void ScenTask::DetachFromPlansAndForce(ScenRealForce& force) {
    ScenMissionPlan* plan = GetMissionPlan();
    if (IsPlanWorkingCopy()) {
        if (plan && plan->GetCurrentTask() == this)
            plan->SetCurrentTask(nullptr);
    } else {
        for (const CKepIDPtr<ScenReceiveOrdersEvent>& entry :
             CKepVector<CKepIDPtr<ScenReceiveOrdersEvent>>(m_receiveOrdersEvents))
            if (ScenReceiveOrdersEvent* orders = entry.Get())
                orders->RemoveTask(this);
        for (const CKepIDPtr<ScenMissionPlan>& entry : CKepVector<CKepIDPtr<ScenMissionPlan>>(m_bossPlans))
            if (ScenMissionPlan* led = entry.Get())
                led->SetBossTask(nullptr);
        if (plan && plan->HasSecondaryTask(this))
            plan->RemoveSecondaryTask(this);
    }
    if (GetTaskEvent())
        force.SetCurrentEvent(nullptr);
    if (force.GetCurrentTask() == this)
        force.SetCurrentTask(nullptr);
    force.RemovePendingEventsWhere([this](const ScenEvent& event) {
        const auto* report = dynamic_cast<const ScenAbandonMissionEvent*>(&event);
        return report && !report->IsExecuting() && report->GetTask() == this;
    });
}

void ScenTask::Delete() {
    LeaveSideLists();
    Notify(kTaskDeleted, nullptr);
    if (m_taskClass == kClassObjective)
        DeleteObjectiveRecords();
    if (ScenRealForce* force = GetSubjectForce())
        DetachFromPlansAndForce(*force);
    if (ScenForceFormation* formation = GetFormation(); formation && m_taskClass == kClassOwnsFormation)
        formation->Delete();
    m_formation = nullptr;
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    UnlinkFromChain();
    DeleteFromDatabase();
}
