#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"

// The task's route operations: planning by the route type, following the route minute by minute,
// where the task starts, and whether the task can go on this minute.

namespace {
constexpr CKepFloat kFullAvoidance = CKepFloat(1);
} // namespace

void ScenTask::PlanRoute() {
    switch (m_routeType) {
    case kRouteShortest:
        m_route->PlanShortest();
        return;
    case kRouteQuickest:
        m_route->Plan(CKepFloat(), 0);
        return;
    case kRouteCovered:
        m_route->Plan(CKepFloat(), 1);
        return;
    case kRouteSafest:
        m_route->Plan(kFullAvoidance, 1);
        return;
    default:
        m_route->Plan(kFullAvoidance, 0);
        return;
    }
}

void ScenTask::PlanRouteWith(CKepFloat avoidance, int32_t cover) {
    m_route->Plan(avoidance, cover);
}

bool ScenTask::HasRoute() const {
    return m_route->HasPath();
}

void ScenTask::ClearRoute() {
    if (m_route->HasPath())
        m_route->Reset();
}

KSPoint<int32_t> ScenTask::GetRouteNextLocation() {
    return m_route->GetNextLocation();
}

KSPoint<int32_t> ScenTask::GetPendingStepEnd() const {
    return m_route->GetPendingStepEnd();
}

CKepFloat ScenTask::GetRouteNextHeading() const {
    return m_route->GetNextHeading();
}

CKepFloat ScenTask::GetRouteNextSpeed() const {
    return m_route->GetNextSpeed();
}

int32_t ScenTask::CommitRouteStep() {
    return m_route->CommitStep();
}

KSPoint<int32_t> ScenTask::GetStartPoint() const {
    const ScenRealForce* force = GetSubjectForce();
    const KSPoint<int32_t> location = force ? force->GetLocation() : kNullLocation;
    const ScenMissionPlan* plan = GetMissionPlan();
    if (!plan || plan->GetMissionTask() == this)
        return location;
    const ScenTask* previous = FindPreviousPlanTask(force);
    if (!previous)
        return location;
    return previous->GetLocation();
}

// The plan's task of the force that ends last before this one starts; the plan's working copies
// have none.
ScenTask* ScenTask::FindPreviousPlanTask(const ScenRealForce* force) const {
    const ScenMissionPlan* plan = GetMissionPlan();
    if (IsPlanWorkingCopy() || !plan)
        return nullptr;
    ScenTask* previous = nullptr;
    KSDateTime latestEnd = KSDateTime::FromMinutes(0);
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
        if (!group || task->GetEndTime() > m_startTime || task->GetEndTime() <= latestEnd ||
            !group->Contains(force))
            continue;
        previous = task;
        latestEnd = task->GetEndTime();
    }
    return previous;
}

bool ScenTask::IsForceNearLocation() const {
    const ScenRealForce* force = GetSubjectForce();
    return force && IsInGoodOrder(force->GetRoutStatus()) &&
           (force->GetLocation() - GetLocation()).IsShorterThan(force->GetDepth() / 2);
}

// The fleeing force's next fallback point, the threats ahead of a retreating force and the fuel
// of the step come with the force's rout moves and supply.
bool ScenTask::CheckExecutable(int32_t& reason, CKepPtr<ScenCrossingPoint>& crossing, int32_t&, int32_t) {
    m_route->NextMove(reason, crossing);
    return reason == 0;
}
