/*
 * Plans an attack made by one body, with no supporting attack. PlanSingleBodyAttack gets an
 * assault from PlanAssault, asks once for more time if none fits, then adds the forming-up and
 * approach tasks, allocates the forces and schedules the phases. Facings and the approach move
 * follow the schedule, and tasks left without a force are removed last. It returns 0 on success;
 * the reorganisation and fire base pointers are shared with the caller and set to null when their
 * tasks are deleted.
 */
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

namespace {
// A retry asks for a quarter more than the option fell short by.
constexpr CKepFloat kShortfallRatioMargin = CKepFloat::FromRaw(5120);

// Needs a task that is not null. It leaves the plan before it is deleted, and the caller's pointer
// is cleared so that later steps see no reorganisation.
void RemoveFromPlan(ScenMissionPlan& plan, ScenTask*& task) {
    plan.RemoveTask(task);
    task->Delete();
    task = nullptr;
}

// Whether the force that gave the objective is itself carrying out an attack with attacking
// sub-tasks.
bool IsAssignerAttacking(const ScenMissionPlan& plan, const ScenRealForce* assigner) {
    // Any missing link in the chain, or an objective that is the plan's own, counts as not
    // attacking.
    const ScenTask* current = assigner && !plan.IsObjectiveTaskOwn() ? assigner->GetCurrentTask() : nullptr;
    const ScenMissionPlan* superior = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* superiorMission = superior ? superior->GetMissionTask() : nullptr;
    return superiorMission && superiorMission->PlanHasAttackTask();
}
} // namespace

int32_t PlanAttack::PlanSingleBodyAttack(ScenMissionPlan& plan, TaskVector& tasks, ScenForceGroup& manoeuvre,
                                         ScenTask*& reorg, ScenTask*& fireBase, bool& inPlace,
                                         const ScenForceGroup& fire) const {
    // The plan must have a mission and a force; both are used without a test.
    ScenTask& mission = *plan.GetMissionTask();
    const ScenRealForce& hq = *plan.GetForce();
    AttackOption option;
    const bool isCurrent = plan.GetCurrentTask() == &mission;
    CKepPtr<ScenTask> assault;
    bool dropReorg = false;
    int32_t result = PlanAssault(plan, assault, reorg, option, inPlace, dropReorg);
    if (result == kNoPlan && RetryWithMoreTime(plan, assault, reorg, option, inPlace, dropReorg))
        result = 0;
    if (result == 0 && !assault)
        result = kOptionFailure;
    if (result != 0) {
        // Only the lack of a plan takes the mission off as current task; other failures leave it
        // in place.
        if (result == kNoPlan && isCurrent)
            plan.SetCurrentTask(nullptr);
        return result;
    }
    tasks.push_back(assault);
    if (dropReorg && reorg)
        RemoveFromPlan(plan, reorg);
    ScenTask* formUp = CreateFormUpTask(plan, option);
    if (!formUp)
        return kOptionFailure;
    const KSPoint<int32_t> position = hq.GetLocation();
    const KSPoint<int32_t> formUpLocation = formUp->GetLocation();
    ScenTask* approach = nullptr;
    // Close enough to the forming-up point, no approach is made. Only an exact match sets the
    // in-place flag, and a flag already set stays set.
    if (IsWithinArrivalTolerance(position, formUpLocation, GetUnits(mission)))
        inPlace = inPlace || position == formUpLocation;
    else
        approach = CreateApproachTask(plan, option);
    const KSPoint<int32_t> location = mission.GetLocation();
    // The forces are allocated with the assault standing at its forming-up point. The real
    // location must be back before the phases are scheduled and the facings set.
    assault->SetLocation(formUpLocation);
    AllocateAttackForces(plan, tasks, manoeuvre, false);
    assault->SetLocation(location);
    const PhaseFit fit = ScheduleAttackPhases(plan, *formUp, *assault, reorg, option, approach);
    if (fit == PhaseFit::kNoFit) {
        if (isCurrent)
            plan.SetCurrentTask(nullptr);
        return kNoPlan;
    }
    SetAssaultFacing(*assault, *formUp);
    if (reorg && fit == PhaseFit::kReorgDropped)
        RemoveFromPlan(plan, reorg);
    SetFormUpFacing(*formUp, *assault, inPlace);
    if (approach)
        PlanApproachMove(*approach, *assault);
    ScenTask* noSupportingAttack = nullptr;
    // Runs last because it may delete tasks the steps above still use.
    RemoveUnmannedTasks(plan, tasks, fireBase, fire, noSupportingAttack);
    return 0;
}

bool PlanAttack::RetryWithMoreTime(ScenMissionPlan& plan, CKepPtr<ScenTask>& assault, ScenTask* reorg,
                                   AttackOption& option, bool& inPlace, bool& dropReorg) const {
    if (!reorg)
        return false;
    ScenTask& mission = *plan.GetMissionTask();
    ScenTask& objective = *plan.GetObjectiveTask();
    ScenRealForce& hq = *plan.GetForce();
    ScenRealForce* assigner = objective.GetAssigner();
    ScenTask* boss = plan.GetBossTask();
    const bool superiorAttacks = IsAssignerAttacking(plan, assigner);
    const KSDateTime missionEnd = mission.GetEndTime();
    const KSDateTime objectiveEnd = objective.GetEndTime();
    // A shortfall of 40 minutes asks for 50.
    const KSDuration extra = option.GetShortfall() * kShortfallRatioMargin;
    KSDuration use;
    // The mission may simply grow while it still ends within the objective's time and the superior
    // is not attacking. Ending at 600 with 50 extra fits an objective ending at 660.
    if (!superiorAttacks && !(missionEnd + extra > objectiveEnd)) {
        use = extra;
    } else if (assigner && !hq.ReportsToPlayer()) {
        // The gap between the superior order's end and the objective's end gives this mission no
        // extra time, so it is added to the request and taken off the answer. With 50 extra and a
        // slack of 20, 70 is asked; if 60 is granted, 40 can be used.
        const KSDuration slack =
            boss && objectiveEnd > boss->GetEndTime() ? objectiveEnd - boss->GetEndTime() : KSDuration();
        SlipRecords records;
        ScenPlanSlippage& slippage = assigner->GetPlanSlippage();
        use = slippage.ComputeSlip(boss, extra + slack, records) - slack;
        if (use.GetMinutes() != 0) {
            slippage.ShiftTaskTimes(false, records, &hq);
            if (!boss)
                return false;
            // The objective takes the slipped order's times, so the longer mission stays within it.
            objective.CopyFrom(*boss);
        } else if (superiorAttacks && assigner->ReportsToPlayer() && objective.IsHHourAfterStart()) {
            // Gives up the fixed H-hour, which may already free enough time. If the mission ends
            // no earlier than the objective, planning is tried again without moving its end.
            mission.SetHHour(mission.GetStartTime());
            if (!(missionEnd < objectiveEnd)) {
                option.SetRejected(false);
                return PlanAssault(plan, assault, reorg, option, inPlace, dropReorg) == 0;
            }
            // Takes no more than the room left before the objective ends.
            use = std::min(objectiveEnd - missionEnd, extra);
        }
    }
    // Time is only ever added: a slip shorter than the slack would move the attack earlier.
    if (use.GetMinutes() <= 0)
        return false;
    mission.SetStartMinutes(objective.GetStartTime());
    mission.SetEndMinutes(missionEnd + use);
    // A fixed H-hour moves with the end; otherwise the added time would all fall after the assault
    // had started.
    if (mission.IsHHourAfterStart())
        mission.SetHHourMinutes(mission.GetObjectiveTime() + use);
    // Both ends move together, so the reorganisation keeps its length.
    reorg->SetStartMinutes(reorg->GetStartTime() + use);
    reorg->SetEndMinutes(reorg->GetEndTime() + use);
    // The option is reused, so the rejection from the first attempt has to be cleared.
    option.SetRejected(false);
    return PlanAssault(plan, assault, reorg, option, inPlace, dropReorg) == 0;
}

void PlanAttack::RemoveUnmannedTasks(ScenMissionPlan& plan, TaskVector& tasks, ScenTask*& fireBase,
                                     const ScenForceGroup& fire, ScenTask*& supporting) {
    // A fire base without a force of its own stays as long as the fire group has a subject.
    const bool keepFireBase = fire.GetSubject() != nullptr;
    std::erase_if(tasks, [&](const CKepPtr<ScenTask>& handle) {
        ScenTask* task = handle.Get();
        if (!task || task->GetSubjectForce() || (task == fireBase && keepFireBase))
            return false;
        // The caller's pointers are cleared before the task is deleted, so that they do not point
        // at a deleted task.
        if (task == fireBase)
            fireBase = nullptr;
        if (task == supporting)
            supporting = nullptr;
        plan.RemoveTask(task);
        task->Delete();
        return true;
    });
}
