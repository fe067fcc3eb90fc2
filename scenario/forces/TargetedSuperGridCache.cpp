#include "scenario/forces/TargetedSuperGridCache.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ScenForceFormation.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// How far beyond the formation's tail a moving force looks along its way, and again when it is
// armoured.
constexpr int32_t kLookAlongRoute = 1500;
// An assault looks at its way up to three quarters of the look-ahead short of its end.
constexpr CKepFloat kAssaultShortfall = CKepFloat::FromRaw(3072);

bool IsMovingTask(int32_t type) {
    return type == kTaskMove || type == kTaskAssault || type == kTaskWithdraw;
}

const ScenTask* MissionTaskOf(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    return plan ? plan->GetMissionTask() : nullptr;
}

// A force attacking, or whose task waits for its H-hour before it moves, looks only a short way.
bool LooksDeep(const ScenTask& task) {
    const ScenTask* mission = MissionTaskOf(task);
    const int32_t missionType = mission ? mission->GetTaskType() : -1;
    return !(task.GetTaskType() == kTaskMove && task.IsHHourAfterStart()) && missionType != kTaskAttack &&
           missionType != kTaskProbe;
}

bool HasStarted() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->GetCurrentTime() >= scenario->GetStartTime();
}
} // namespace

void TargetedSuperGridCache::Update() {
    m_alongRoute = false;
    m_reach = 0;
    m_cells.clear();
    const ScenForceGroup* group = m_task ? m_task->GetForceGroup() : nullptr;
    const ScenRealForce* force = group ? group->GetSubject() : nullptr;
    if (!force)
        return;
    const ForceGroupValues* values = m_task->GetForceGroupValues(false);
    const int32_t distance = GetEchelonDistance(*force, values);
    const int32_t shortDistance = GetEchelonDistanceShort(*force, values);
    const int32_t extent = values ? GetFormationExtent(*values) : 0;
    const ScenForceFormation* formation = m_task->GetFormation();
    const int32_t type = m_task->GetTaskType();
    const int32_t lookAhead = LooksDeep(*m_task) ? distance : shortDistance;
    if (IsMovingTask(type)) {
        const int32_t column = formation ? formation->GetColumnLength() : extent;
        KSRouteOutput path;
        if (m_task->HasRoute())
            m_task->GetRoute().GetPathBeyond(path, 0);
        const int32_t length = path.GetLength();
        if (path.GetPointCount() == 0) {
            GatherAround(*force, lookAhead + column);
        } else if (type == kTaskAssault) {
            const int32_t to = ToInt(CKepFloat(length) - CKepFloat(lookAhead) * kAssaultShortfall);
            GatherAlong(*force, path, lookAhead, 0, std::clamp(to, 0, length));
        } else {
            const int32_t from = column < lookAhead ? std::min(length, lookAhead) : column;
            const bool armoured = values && values->GetRatioClass() == 1;
            const int32_t to = std::max(from, column + kLookAlongRoute) + (armoured ? kLookAlongRoute : 0);
            GatherAlong(*force, path, lookAhead, from, std::clamp(to, 0, length));
        }
    } else {
        GatherAround(*force, (formation ? formation->GetExtent() : extent) + distance);
    }
    if (HasStarted()) {
        GetTargetedEnemySuperGridsFunction visitor(m_cells);
        ForceGroupWalk(*group, visitor, false, nullptr);
    }
}

void TargetedSuperGridCache::GatherAround(const ScenRealForce& force, int32_t reach) {
    m_reach = reach;
    if (const ScenSide* side = force.GetSide())
        side->GetIntelCellSummary(GridLoc(force.GetLocation()), reach, m_cells);
}

void TargetedSuperGridCache::GatherAlong(const ScenRealForce& force, const KSRouteOutput& path, int32_t range,
                                         int32_t from, int32_t to) {
    if (const ScenSide* side = force.GetSide())
        side->QueryIntelRect(path.GetWayPoints(), range, m_cells, from, to);
    m_alongRoute = true;
    m_reach = range + to;
}

bool GetTargetedEnemySuperGridsFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const ScenTask* task = unit->GetCurrentTask();
    if (!unit->IsOnMap() || !task ||
        !(unit->IsDoingTaskType(kTaskAttack) || unit->IsDoingTaskType(kTaskProbe)))
        return false;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return false;
    const GridLoc cell(mission->GetLocation());
    if (std::find(m_cells->begin(), m_cells->end(), cell) == m_cells->end())
        m_cells->push_back(cell);
    return false;
}
