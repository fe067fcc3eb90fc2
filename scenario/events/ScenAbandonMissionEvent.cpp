/*
 * Carries a report that a task cannot go on and, when executed, decides what the force holding the
 * plan does about it. Execute first drops a report that the plan, the task or the clock has
 * overtaken. A failed attack inside an attacking mission goes to AbandonAttack, which replans the
 * mission or turns the task into a defence; other reports go to ShouldAbandon, and if it agrees
 * the plan force's scheduling takes the task over. Plan force, mission plan and task must be set
 * before execution, or nothing happens; the reporting force may be missing.
 */
#include "scenario/events/ScenAbandonMissionEvent.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdint>

KEP_IMPLEMENT_PERSISTENT(ScenAbandonMissionEvent, ScenAbandonMissionEvent::kClassID, ScenEvent::kClassID)

namespace {
constexpr CKepFloat kTopPriority = CKepFloat(5);
constexpr CKepFloat kRoadColumnDepthShare = CKepFloat::FromRaw(3072);
constexpr int32_t kTerrainUseCover = 0;
constexpr int32_t kMovementGridSteps = 15;

bool IsAttackType(int32_t type) {
    return type == kTaskProbe || type == kTaskAttack;
}

// An end never set counts as later than any time.
bool EndsAfter(const ScenTask* task, const KSDateTime& now) {
    // The unsigned comparison lifts a negative minute count above the ordinary ones: -1 becomes
    // 4294967295. A null task counts as already over.
    return task &&
           static_cast<uint32_t>(task->GetEndTime().GetMinutes()) > static_cast<uint32_t>(now.GetMinutes());
}

int32_t GetGroupPersonnel(const ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

// Another attack of the plan, Current or Future, besides the task.
bool HasOtherOpenAttack(const ScenMissionPlan& plan, const ScenTask& task) {
    const auto& tasks = plan.GetPlanTasks();
    return std::any_of(tasks.begin(), tasks.end(), [&task](const CKepIDPtr<ScenTask>& entry) {
        const ScenTask* other = entry.Get();
        return other && other != &task && other->IsOpen() && IsAttackType(other->GetTaskType());
    });
}
} // namespace

void ScenAbandonMissionEvent::Serialize(CKepArchive& archive) {
    // The order of these calls is the order of the data in the archive, so moving or inserting one
    // changes the stored layout. The reason passes as a byte, and its codes must fit in one.
    ScenEvent::Serialize(archive);
    m_planForce.Serialize(archive);
    m_reportingForce.Serialize(archive);
    archive.SerializeStorable(m_missionPlan);
    archive.SerializeStorable(m_task);
    archive.SerializeAsByte(m_reason);
}

void ScenAbandonMissionEvent::Remove() {
    // Both force references were set with this event as their holder, so they are detached from it
    // before the base class removes it.
    m_planForce.Detach(*this);
    m_reportingForce.Detach(*this);
    ScenEvent::Remove();
}

void ScenAbandonMissionEvent::SetForce(ScenRealForce* force) {
    m_planForce.Set(*this, force);
    Changed();
}

void ScenAbandonMissionEvent::SetReportingForce(ScenRealForce* force) {
    m_reportingForce.Set(*this, force);
    Changed();
}

ScenMissionPlan* ScenAbandonMissionEvent::GetMissionPlan() const {
    return m_missionPlan.Get();
}

void ScenAbandonMissionEvent::SetMissionPlan(ScenMissionPlan* plan) {
    StoreField(m_missionPlan, plan);
}

ScenTask* ScenAbandonMissionEvent::GetTask() const {
    return m_task.Get();
}

void ScenAbandonMissionEvent::SetTask(ScenTask* task) {
    StoreField(m_task, task);
}

void ScenAbandonMissionEvent::SetReason(int32_t reason) {
    StoreField(m_reason, reason);
}

void ScenAbandonMissionEvent::Execute() {
    ScenTask* task = GetTask();
    ScenRealForce* planForce = GetForce();
    // The checks below use the task's own plan. The plan stored in the event only has to exist
    // here; ShouldAbandon and VerifyTaskTarget work with it later.
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    if (!task || !GetMissionPlan() || !planForce || !plan || !IsStillPending(*task, *plan, *planForce))
        return;
    const ScenTask* mission = plan->GetMissionTask();
    // These four reasons end an attack without weighing it further. With another reason, such as a
    // morale failure, even an attack goes through ShouldAbandon.
    const bool attackFailed = m_reason == kReasonNoCapability || m_reason == kReasonLackOfTime ||
                              m_reason == kReasonNoValidRoute || m_reason == kReasonNoEnemy;
    if (mission && IsAttackType(mission->GetTaskType()) && IsAttackType(task->GetTaskType()) &&
        attackFailed) {
        AbandonAttack(*task, *plan, *planForce);
        return;
    }
    if (ShouldAbandon(*task, *planForce))
        planForce->GetPlanScheduling().VerifyTaskTarget(task, m_reason, GetReportingForce(),
                                                        GetMissionPlan());
}

bool ScenAbandonMissionEvent::IsStillPending(const ScenTask& task, const ScenMissionPlan& plan,
                                             const ScenRealForce& planForce) const {
    const ScenOpPlan* opPlan = planForce.GetOpPlan();
    if (plan.GetStatus() != ScenMissionPlan::kCurrent || !opPlan || !opPlan->HasMissionPlan(&plan) ||
        !plan.ContainsTask(&task))
        return false;
    if (task.GetStatus() == kTaskCompleted || task.GetStatus() == kTaskAbandoned)
        return false;
    const KSDateTime now = ScenScenario::Now();
    // Both tasks must exist and end after this minute; one that ends exactly now is over.
    // AbandonAttack relies on this when it reads the mission task's end without a null test.
    return EndsAfter(plan.GetObjectiveTask(), now) && EndsAfter(plan.GetMissionTask(), now);
}

void ScenAbandonMissionEvent::AbandonAttack(ScenTask& task, ScenMissionPlan& plan,
                                            ScenRealForce& planForce) const {
    ScenPlanScheduling& scheduling = planForce.GetPlanScheduling();
    // With no other probe or attack open, the plan has nothing left to attack with: its secondary
    // tasks go, StartTask runs for the plan without a given task, and the force replans.
    if (!HasOtherOpenAttack(plan, task)) {
        plan.ClearSecondaryTasks();
        scheduling.StartTask(&plan, nullptr, 1);
        scheduling.Replan(0, 1);
        return;
    }
    const KSDateTime now = ScenScenario::Now();
    const KSDateTime start = now + kOneMinute;
    // The same task object becomes the defence, starting in a minute and lasting to the end of the
    // mission. Its type, times and place are all set before MarkOrderChanged.
    task.SetTaskType(kTaskDefend);
    task.SetStatus(kTaskCurrent);
    task.SetStartTime(start);
    task.SetEndTime(plan.GetMissionTask()->GetEndTime());
    task.SetHHour(start);
    PlaceDefence(task);
    task.MarkOrderChanged();
    // What else is on its way about the attack concerns an order that no longer stands.
    ScenPlanScheduling::CancelAbandonMissionEvents(planForce,
                                                   [this, &task](const ScenAbandonMissionEvent& other) {
                                                       // The event now executing is spared, as are reports
                                                       // about other tasks.
                                                       return &other != this && other.GetTask() == &task;
                                                   });
    // When another force carries the task, the plan force's own current task is marked as changed
    // too.
    if (task.GetSubjectForce() != &planForce)
        if (ScenTask* own = planForce.GetCurrentTask())
            own->MarkOrderChanged();
    scheduling.Replan(0, 1);
}

// In contact the defence takes the best ground within one or two grid cells of the reporting force,
// depending on the depth of the group and the cover around it; otherwise it stays where it is.
void ScenAbandonMissionEvent::PlaceDefence(ScenTask& task) const {
    const ScenRealForce* reporting = GetReportingForce();
    if (!reporting)
        return;
    const ScenForceSituation& situation = task.GetSituation(false);
    // Both tests must find no contact for the defence to form where the reporter stands.
    if (!situation.IsInContactHere() && !situation.IsSubjectInContact()) {
        task.SetLocation(reporting->GetLocation());
        task.SetFormationType(kFormationInSitu);
        return;
    }
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const ScenSide* side = reporting->GetSide();
    // Without formation effects the depth is 0, and the clamp below then yields a reach of one
    // cell.
    const int32_t depth = effects ? ToInt(effects->GetTotalDepth(GetGroupPersonnel(task), false)) : 0;
    const int32_t half = depth / 2;
    const CKepFloat cover =
        table ? table->GetAverageTerrainFactor(kTerrainUseCover, reporting->GetLocation(),
                                               kDeploymentDeployed, kFormationAllRoundDefense, half)
              : CKepFloat(1);
    const int32_t cell = GetGridCellSize();
    // With a cell of 100, a half depth of 150 and cover of 1 give 150. Cover of 0.5 gives 75,
    // raised to 100, and a half depth of 300 with cover of 1 is cut to 200.
    const int32_t reach = std::clamp(ToInt(cover * CKepFloat(half)), cell, 2 * cell);
    if (!side)
        return;
    GridLoc chosen;
    side->GetPlannerIntel().ChooseCell(chosen, reach, *reporting, task.GetForceGroupValues(false), false, 0,
                                       kNullLocation, true);
    KSPoint<int32_t> place = chosen.GetCentre();
    ScenRoute::MovePointToPassableCell(reporting->GetEstabForceType(), place);
    task.SetLocation(place);
}

// The first rule that applies decides whether the plan's force gives the task up.
bool ScenAbandonMissionEvent::ShouldAbandon(ScenTask& task, ScenRealForce& planForce) const {
    // These reasons are accepted as they stand, even without a reporting force.
    if (m_reason == kReasonOutOfRange || m_reason == kReasonNoCapability || m_reason == kReasonLackOfTime ||
        m_reason == kReasonNoValidRoute)
        return true;
    ScenRealForce* reporting = GetReportingForce();
    ScenRealForce* head = task.GetSubjectForce();
    ScenMissionPlan* plan = GetMissionPlan();
    // A report nobody made cannot be weighed.
    if (!reporting)
        return true;
    if (reporting != head) {
        const ScenForceFormation* formation = task.GetFormation();
        // A reporter in a sub-group whose role ranks below kRoleLineFiller ends the task at once;
        // for others the mission is checked again without them.
        const ScenFormationSubGroup* place = formation ? formation->FindSubGroup(reporting) : nullptr;
        if (place && place->GetRole() < kRoleLineFiller)
            return true;
        // The mission is weighed without the reporter's place in the formation; a reporter
        // outside it is weighed without what it is doing now.
        const ScenTask* own = reporting->GetCurrentTask();
        const ScenForceGroup* without = place ? place : own ? own->GetForceGroup() : nullptr;
        return !plan || !head ||
               !planForce.GetPlanScheduling().CheckMissionFeasible(*plan, *head, nullptr, without);
    }
    // From here on the reporter is the head of the task, so both are non-null. A morale failure
    // costs the task only if the head cannot recover in time.
    if (m_reason == kReasonMoraleFailure)
        return !reporting->GetPlanScheduling().CanRecoverInTime(task);
    if (plan->GetForce() != &planForce) {
        const CKepFloat draw = KSRandom::Next();
        // This is the chance of giving the task up when the plan belongs to another force.
        // Priority 2 gives 2 / 5 = 0.4, or 0.2 for a secondary task, so a draw of 0.3 gives up the
        // first and keeps the second.
        CKepFloat chance = std::min(task.GetPriority() / kTopPriority, CKepFloat(1));
        if (plan->HasSecondaryTask(&task))
            chance = chance / CKepFloat(2);
        return !(draw > chance);
    }
    // For this reason distance alone decides, with no new feasibility check.
    if (m_reason == kReasonNotFeasible)
        return IsHeadTooNearPlanForce(*plan, planForce);
    // The remaining reasons ask whether the plan force can still fulfil the mission without this
    // task's group. If it can, the task stands.
    return !planForce.GetPlanScheduling().CheckMissionFeasible(*plan, planForce, nullptr,
                                                               task.GetForceGroup());
}

// Nearer than the mission's formation is long or wide, or than fifteen steps of the movement grid.
bool ScenAbandonMissionEvent::IsHeadTooNearPlanForce(const ScenMissionPlan& plan,
                                                     const ScenRealForce& planForce) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenTask* mission = plan.GetMissionTask();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    int32_t length = 0;
    if (mission && scenario) {
        // Formation types numbered above the in-situ one are measured as a road column, whose
        // depth counts for three quarters only.
        int32_t type = mission->GetFormationType();
        if (type > kFormationInSitu)
            type = kFormationRoadColumn;
        if (const EstabFormationEffects* effects = scenario->GetFormationEffects(type)) {
            const int32_t personnel = GetGroupPersonnel(*mission);
            CKepFloat depth = effects->GetTotalDepth(personnel, mission->GetFullDepth());
            if (type == kFormationRoadColumn)
                depth = depth * kRoadColumnDepthShare;
            length =
                std::max(ToInt(effects->GetTotalFrontage(personnel, mission->GetFullDepth())), ToInt(depth));
        }
    }
    if (table) {
        const int32_t cell = table->GetCellSize();
        // A step is the mean of one cell and 11/8 of a cell. For a cell of 100 that is (100 + 137)
        // / 2 = 118, and fifteen steps make 1770. With neither a table nor formation effects the
        // length stays 0, and no distance is shorter than that.
        length = std::max(length, kMovementGridSteps * ((cell + 11 * cell / 8) / 2));
    }
    // Needs no null test, because ShouldAbandon has already returned when there is no reporting
    // force.
    const ScenRealForce* reporting = GetReportingForce();
    return (reporting->GetLocation() - planForce.GetLocation()).IsShorterThan(length);
}
