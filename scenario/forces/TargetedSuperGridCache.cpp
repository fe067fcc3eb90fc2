/*
 * Collects, during a walk over a force group, the grid cells its attacking and probing units are
 * heading for, into a vector the caller provides.
 */
#include "scenario/forces/TargetedSuperGridCache.h"

#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

bool GetTargetedEnemySuperGridsFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const ScenTask* task = unit->GetCurrentTask();
    if (!unit->IsOnMap() || !task ||
        !(unit->IsDoingTaskType(kTaskAttack) || unit->IsDoingTaskType(kTaskProbe)))
        return false;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    // The place comes from the plan's mission, not from the unit's current step, which may lie
    // elsewhere.
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return false;
    const GridLoc cell(mission->GetLocation());
    if (std::find(m_cells->begin(), m_cells->end(), cell) == m_cells->end())
        m_cells->push_back(cell);
    // False on every path, so no unit ends the walk early.
    return false;
}

// Gathering the cells comes with the intelligence of the targeted ground; until then the task
// concerns no cells.
void TargetedSuperGridCache::Update() {
    m_alongRoute = false;
    m_reach = 0;
    m_cells.clear();
}
