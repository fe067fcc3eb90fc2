/*
 * Keeps the mission plans of one force's operation in order and answers questions about them. The
 * searches by task, the list of boss tasks, the choice of the next mission and the active count
 * share one walk, FindMissionPlan, which passes over entries that do not load. A visitor that
 * answers false throughout turns that search into a visit of the whole list, with its results
 * gathered in captured variables.
 */
#include "scenario/core/ScenOpPlan.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenOpPlan, ScenOpPlan::kClassID, kKepDirectPersistentParent)

ScenOpPlan::ScenOpPlan() {
    // Without a current scenario the time keeps its default-constructed value.
    if (const ScenScenario* scenario = ScenScenario::Get())
        m_time = scenario->GetCurrentTime();
}

void ScenOpPlan::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_forceGroup);
    archive.SerializeStorable(m_missionPlans);
    archive.SerializeStorable(m_time);
}

void ScenOpPlan::Delete() {
    // The loop runs over a copy, so a mission plan that takes itself out of this op plan while
    // being deleted cannot invalidate it.
    const MissionPlanList plans = m_missionPlans;
    for (const CKepIDPtr<ScenMissionPlan>& plan : plans)
        if (ScenMissionPlan* loaded = plan.Get())
            loaded->Delete();
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    DeleteFromDatabase();
}

void ScenOpPlan::SetForce(ScenRealForce* force) {
    StoreField(m_force, force);
}

void ScenOpPlan::SetForceGroup(ScenForceGroup* group) {
    StoreField(m_forceGroup, group);
}

ScenRealForce* ScenOpPlan::GetForce() const {
    return m_force.Get();
}

ScenForceGroup* ScenOpPlan::GetForceGroup() const {
    return m_forceGroup.Get();
}

void ScenOpPlan::AddMissionPlan(ScenMissionPlan* plan) {
    // The plan must not be null, since the link back is set through it. Duplicates are not
    // checked: a plan added twice is listed twice, and RemoveMissionPlan takes out one entry per
    // call.
    m_missionPlans.emplace_back(plan);
    plan->SetOpPlan(this);
    Changed();
}

void ScenOpPlan::RemoveMissionPlan(const ScenMissionPlan* plan) {
    const auto entry = std::find_if(m_missionPlans.begin(), m_missionPlans.end(),
                                    [plan](const CKepIDPtr<ScenMissionPlan>& item) { return item == plan; });
    if (entry != m_missionPlans.end())
        m_missionPlans.erase(entry);
    Changed();
}

bool ScenOpPlan::HasMissionPlan(const ScenMissionPlan* plan) const {
    return std::any_of(m_missionPlans.begin(), m_missionPlans.end(),
                       [plan](const CKepIDPtr<ScenMissionPlan>& item) { return item == plan; });
}

template <class Test>
ScenMissionPlan* ScenOpPlan::FindMissionPlan(const Test& test) const {
    for (const CKepIDPtr<ScenMissionPlan>& entry : m_missionPlans)
        if (ScenMissionPlan* plan = entry.Get(); plan && test(*plan))
            return plan;
    return nullptr;
}

// A null task finds the first plan that has no boss task, because the two nulls compare equal.
ScenMissionPlan* ScenOpPlan::FindMissionPlanByTask(const ScenTask* task) const {
    return FindMissionPlan([task](const ScenMissionPlan& plan) { return plan.GetBossTask() == task; });
}

ScenMissionPlan* ScenOpPlan::FindMissionPlanBySecondTask(const ScenTask* task) const {
    return FindMissionPlan([task](const ScenMissionPlan& plan) { return plan.GetObjectiveTask() == task; });
}

void ScenOpPlan::GetBossTasks(std::vector<CPtr<ScenTask>>& tasks) const {
    tasks.clear();
    FindMissionPlan([&tasks](const ScenMissionPlan& plan) {
        if (ScenTask* task = plan.GetBossTask())
            tasks.emplace_back(task);
        return false;
    });
}

ScenMissionPlan* ScenOpPlan::FindNextMissionPlan() const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return nullptr;
    const KSDateTime now = scenario->GetCurrentTime();
    // The extra minute lets a mission that starts exactly at the scenario's end pass the strict
    // comparison below: with the end at 18:00 the limit is 18:01, so a start at 18:00 qualifies
    // and one at 18:01 does not.
    KSDateTime best = scenario->GetEndTime() + kOneMinute;
    ScenMissionPlan* next = nullptr;
    FindMissionPlan([&](ScenMissionPlan& plan) {
        const ScenTask* objective = plan.GetObjectiveTask();
        if (plan.GetStatus() != ScenMissionPlan::kFuture || !objective)
            return false;
        const KSDateTime start = objective->GetStartTime();
        // A mission starting at this very minute is not next, and a later entry must be strictly
        // earlier to replace the one found.
        if (start > now && start < best) {
            best = start;
            next = &plan;
        }
        return false;
    });
    return next;
}

int32_t ScenOpPlan::CountActiveMissionPlans() const {
    int32_t active = 0;
    FindMissionPlan([&active](const ScenMissionPlan& plan) {
        const int32_t status = plan.GetStatus();
        active += status == ScenMissionPlan::kCurrent || status == ScenMissionPlan::kAbandoned ? 1 : 0;
        return false;
    });
    return active;
}
