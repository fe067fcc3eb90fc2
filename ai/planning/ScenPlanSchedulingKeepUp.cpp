#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/planning/SupportTasks.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

// A headquarters that holds its attack's fire base is there to command its sub-units' fight. The
// plan places and times that fire base from where they were to go in; the fight comes sooner, or
// goes elsewhere, and the headquarters left behind it commands nothing. So it goes to the fight,
// and the guns and services that share its fire base work on from where they stand.

namespace {
// A force that fired this lately is fighting.
const KSDuration kFightingSpell{10};
// Commands deeper than division, brigade, battalion and company are not looked into.
constexpr int32_t kCommandLevels = 4;

// The force fired lately, or a force under its command did.
bool IsFighting(const ScenRealForce& force, const KSDateTime& now, int32_t levels = kCommandLevels) {
    if (now - force.GetLastEngagedTime() <= kFightingSpell)
        return true;
    if (levels == 0)
        return false;
    for (const CKepIDPtr<ScenRealForce>& entry : force.GetSubUnits())
        if (const ScenRealForce* unit = entry.Get();
            unit && force.Commands(*unit) && IsFighting(*unit, now, levels - 1))
            return true;
    return false;
}

// The plan's fire base when the force holds it, with guns or alone.
ScenTask* FindOwnFireBase(const ScenMissionPlan& plan, const ScenRealForce& force) {
    ScenTask* fireBase = plan.GetTaskByPlanType(PlanAttack::kFireBaseTask);
    const ScenForceGroup* group = fireBase ? fireBase->GetForceGroup() : nullptr;
    return group && group->GetSubject() == &force ? fireBase : nullptr;
}

bool HoldsAlone(const ScenTask& fireBase) {
    return fireBase.GetForceGroup()->GetDirectSubUnits().empty();
}
} // namespace

bool ScenPlanScheduling::KeepUpWithTheFight(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // A headquarters that has broken, or cannot move, goes nowhere on its own account.
    if (!mission || !IsAttackOrProbe(*mission) || !IsInGoodOrder(m_force->GetRoutStatus()) ||
        m_force->IsStatic())
        return false;
    ScenTask* fireBase = FindOwnFireBase(*plan, *m_force);
    if (!fireBase)
        return false;
    if (&task == fireBase) {
        // A fire base in its last minute leaves the guns no time of their own to stay for.
        if (task.GetLocation() != m_force->GetLocation() || task.GetEndTime() <= StaffNow() + kStaffMinute)
            return false;
        const ScenRealForce* nearest = FindFightOutOfReach();
        return nearest && MoveFireBaseUp(*plan, task, *nearest);
    }
    // Guns to come are timed to the fire base: a headquarters with them keeps to that time.
    ScenTask* move = plan->GetTaskByPlanType(PlanAttack::kMoveToFireBaseTask);
    if (!HoldsAlone(*fireBase) || task.GetTaskType() != kTaskHold ||
        task.GetPlanTaskType() != ScenTask::kNoPlanTaskType || !move || move->GetSubjectForce() != m_force ||
        move->GetStatus() != kTaskFuture || StartsNow(move->GetStartTime(), StaffNow()) ||
        !FindFightOutOfReach())
        return false;
    SetOffForFireBase(task, *move, *fireBase);
    return true;
}

const ScenRealForce* ScenPlanScheduling::FindFightOutOfReach() const {
    const KSDateTime now = StaffNow();
    const KSPoint<int32_t> here = m_force->GetLocation();
    const int32_t reach = GetEchelonDistance(*m_force, nullptr);
    const ScenRealForce* nearest = nullptr;
    int32_t nearestDistance = 0;
    for (const CKepIDPtr<ScenRealForce>& entry : m_force->GetSubUnits()) {
        const ScenRealForce* unit = entry.Get();
        if (!unit || !m_force->Commands(*unit))
            continue;
        const int32_t distance = DistanceBetween(unit->GetLocation(), here);
        if (distance <= reach)
            return nullptr;
        if (IsFighting(*unit, now) && (!nearest || distance < nearestDistance)) {
            nearest = unit;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ScenPlanScheduling::SetOffForFireBase(ScenTask& hold, ScenTask& move, ScenTask& fireBase) {
    StartMoveToFireBase(move, fireBase, StaffNow() + kStaffMinute);
    move.MarkOrderChanged();
    fireBase.MarkOrderChanged();
    EndTask(hold, 0);
    AdvancePlan(hold, false);
}

bool ScenPlanScheduling::MoveFireBaseUp(ScenMissionPlan& plan, ScenTask& fireBase,
                                        const ScenRealForce& nearest) {
    const KSPoint<int32_t> old = fireBase.GetLocation();
    KSPoint<int32_t> point =
        PlaceShortOf(nearest.GetLocation(), old, GetEchelonDistance(*m_force, nullptr) / 2);
    ScenRoute::MovePointToPassableCell(m_force->GetEstabForceType(), point);
    if (point == old)
        return false;
    // Guns and services on the fire base work on from where they stand; only the headquarters goes.
    OrderEvents events;
    for (ScenTask* left : LeaveSubUnitsInPosition(plan, fireBase))
        SendTask(*left, *left->GetSubjectForce(), events, 0, 0);
    // The reorganisation after the attack is held where the fire base was; it goes along.
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && task != &fireBase && task->GetSubjectForce() == m_force &&
                                          task->GetStatus() == kTaskFuture && task->GetLocation() == old) {
            task->SetLocation(point);
            task->MarkOrderChanged();
        }
    fireBase.SetLocation(point);
    fireBase.ClearRoute();
    fireBase.MarkOrderChanged();
    ExecuteTask(fireBase, events, 0, 0);
    return true;
}
