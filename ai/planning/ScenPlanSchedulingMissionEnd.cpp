/*
 * Ends a force's missions, or keeps a failing one under watch until it is resumed or given up. A
 * failed task comes in through VerifyTaskTarget and AbandonTask, which hand the plan to
 * AbandonMission. Only a morale failure can earn a second look: it is scheduled as an event
 * carrying the morale and force ratio of that moment, and OnReassessMission later compares fresh
 * figures with them. The other ways out go through DropMission, and EndMission settles the status,
 * the report and the mission task.
 */
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReassessMissionEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
// The reason that ends a mission as completed rather than abandoned.
constexpr int32_t kMissionCompleted = 0;
// The staff looks again after six reassessment intervals, longer under a poor commander.
constexpr CKepFloat kReLookIntervals = CKepFloat(6);
// A phase the plan doctrine cannot time is taken to last an hour.
const KSDuration kUntimedPhase{60};
// In CanRecoverInTime the chance of recovery falls to zero at this priority.
constexpr CKepFloat kTopSortValue = CKepFloat(5);
// The share of the work the force gets done in bad weather.
constexpr CKepFloat kWeatherWorkRate = CKepFloat::FromRaw(1638);
// An order this important or more is never let go of by chance.
constexpr CKepFloat kAlwaysKeptSortValue = CKepFloat(5);
// The superior hears of the abandonment after ten minutes, scaled by the commander.
const KSDuration kAbandonReportDelay{10};

// The handle keeps the task alive between its removal from the plan and the Delete call, in case
// the plan held the last reference.
void DeleteTask(ScenMissionPlan& plan, ScenTask& task) {
    CPtr<ScenTask> hold(&task);
    plan.RemoveTask(&task);
    task.Delete();
}
} // namespace

// Returns the ended plan, held by a handle so that the caller can still send notices about it, or
// null when the plan was dropped whole and there is nothing left to report on.
CPtr<ScenMissionPlan> ScenPlanScheduling::EndMission(ScenMissionPlan& plan, int32_t reason) {
    CPtr<ScenMissionPlan> ended(&plan);
    ScenTask* objective = plan.GetObjectiveTask();
    if (objective)
        objective->SetThirdPoint(kNullLocation);
    // A plan that owns its objective task is dropped without a status or a report.
    if (plan.IsObjectiveTaskOwn()) {
        DropPlan(plan);
        return nullptr;
    }
    if (reason != kMissionCompleted) {
        plan.SetStatus(ScenMissionPlan::kAbandoned);
        // Without a boss task nobody gave the order, so nobody is told of the failure.
        if (plan.GetBossTask()) {
            if (m_force->ReportsToPlayer())
                ReportMissionAbandoned(plan.GetForce(), &plan, reason);
            else
                NotifyMissionAbandoned(plan, reason);
        }
    } else {
        plan.SetStatus(ScenMissionPlan::kCompleted);
        // A completed mission that has no objective is reported in the same way as one whose
        // objective was not reached.
        ReportMissionResult(plan.GetForce(), &plan, !objective || !objective->IsObjectiveReached());
    }
    plan.SortTasksByStart();
    // The plan lets go of its mission task before the task is deleted, so that it does not go on
    // pointing at a deleted one. The handle keeps the task alive in between.
    if (ScenTask* mission = plan.GetMissionTask()) {
        CPtr<ScenTask> hold(mission);
        plan.SetMissionTask(nullptr);
        DeleteTask(plan, *mission);
    }
    return ended;
}

// Reasons other than a morale failure drop the mission at once. A morale failure is put under
// watch if the objective could still be met after the re-look, and is dropped otherwise; flag
// matters only when dropping.
void ScenPlanScheduling::AbandonMission(ScenMissionPlan& plan, int32_t reason, int32_t flag) {
    if (reason != kAbandonMoraleFailure) {
        DropMission(plan, reason, flag);
        return;
    }
    const KSDateTime time = GetReLookTime();
    if (IsReLookInTime(plan, time))
        ScheduleMissionReassessment(plan, kAbandonMoraleFailure, time);
    else
        DropMission(plan, kAbandonMoraleFailure, flag);
}

// A future plan, or a flag of 0, ends the mission outright and leaves the force's other missions
// alone. Otherwise the mission may survive, and the force's missions are started again afterwards.
void ScenPlanScheduling::DropMission(ScenMissionPlan& plan, int32_t reason, int32_t flag) {
    CPtr<ScenMissionPlan> hold(&plan);
    if (plan.GetStatus() == ScenMissionPlan::kFuture || flag == 0) {
        EndMission(plan, reason);
        return;
    }
    const ScenTask* objective = plan.GetObjectiveTask();
    bool ended = false;
    // An objective the force assigned to itself needs no notice to a superior, so its plan simply
    // goes.
    if (objective && objective->GetAssigner() == m_force) {
        DropPlan(plan);
    } else {
        // The statuses are brought up to date first because the count below selects plans by
        // status. The mission is let go only if the force has at least two current plans; a lone
        // one is kept.
        UpdateMissionStatuses(true);
        if (TakePlans(ScenMissionPlan::kCurrent).size() >= 2) {
            const CKepFloat sortValue = objective ? objective->GetPriority() : CKepFloat();
            // Priority 2 gives 2 / 5 = 0.4, so a draw above 0.4 ends the mission. Priority 5 or
            // more is capped at 1, and a missing objective counts as priority 0.
            const CKepFloat keep = std::min(sortValue / kAlwaysKeptSortValue, CKepFloat(1));
            if (KSRandom::Next() > keep) {
                EndMission(plan, reason);
                ended = true;
            }
        }
    }
    RestartAfterDrop(ended);
}

// Updates the statuses before asking for current plans, since that choice rests on them. With none
// left the missions are refreshed, otherwise the remaining ones are started.
void ScenPlanScheduling::RestartAfterDrop(bool ended) {
    UpdateMissionStatuses(ended);
    if (TakePlans(ScenMissionPlan::kCurrent).empty())
        RefreshMissions();
    else
        StartMissions(ended);
}

// Tells whoever gave the order that it has failed: a force that reports to the player does so at
// once, any other by an event that reaches the assigner after a delay.
void ScenPlanScheduling::NotifyMissionAbandoned(const ScenMissionPlan& plan, int32_t reason) {
    ScenTask* boss = plan.GetBossTask();
    if (!boss)
        return;
    ScenRealForce& force = *m_force;
    if (force.ReportsToPlayer()) {
        ReportTaskAbandoned(boss->GetSubjectForce(), boss, reason);
        return;
    }
    // The superior has changed the order since the plan was made from it: what failed no longer
    // stands, and the changed order reaches the force through its intake to be planned afresh.
    if (plan.GetSchedulingState() < boss->GetChangeRevision())
        return;
    ScenMissionPlan* bossPlan = boss->GetMissionPlan();
    CKepDatabase* database = plan.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    // The top force of a side has no superior to tell, and the event has to name the superior's
    // own plan.
    if (force.IsSideTopForce() || !bossPlan || !database || !scenario)
        return;
    CPtr<ScenAbandonMissionEvent> event = new ScenAbandonMissionEvent;
    database->Add(event);
    event->SetForce(boss->GetAssigner());
    event->SetReportingForce(&force);
    event->SetReason(reason);
    event->SetMissionPlan(bossPlan);
    event->SetTask(boss);
    // The two commander factors multiply: factors of 2 and 1.5 would turn the ten minutes into
    // thirty.
    const KSDuration delay =
        (kAbandonReportDelay * GetCommanderDelayFactor(force, &ScenCommander::GetRating4)) *
        GetCommanderDelayFactor(force, &ScenCommander::GetRating2);
    event->SetTime(StaffNow() + delay);
    scenario->ScheduleEvent(event);
}

// Stores the present morale and force ratio in the event as the baseline that OnReassessMission
// must see exceeded before it resumes the mission.
void ScenPlanScheduling::ScheduleMissionReassessment(ScenMissionPlan& plan, int32_t kind,
                                                     const KSDateTime& due) {
    CKepDatabase* database = plan.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepFloat morale;
    CKepFloat ratio;
    MeasureMoraleAndRatio(morale, ratio);
    CPtr<ScenReassessMissionEvent> event = new ScenReassessMissionEvent;
    database->Add(event);
    event->SetMorale(morale);
    event->SetForceRatio(ratio);
    event->SetReason(kind);
    event->SetMissionPlan(&plan);
    event->SetForce(m_force);
    event->SetTime(due);
    scenario->ScheduleEvent(event);
}

void ScenPlanScheduling::OnReassessMission(const ScenReassessMissionEvent& event) {
    ScenMissionPlan* found = event.GetMissionPlan();
    if (event.GetReason() != kAbandonMoraleFailure || !found)
        return;
    // The handle keeps the plan alive while EndMission works on it.
    CPtr<ScenMissionPlan> plan(found);
    CKepFloat morale;
    CKepFloat ratio;
    MeasureMoraleAndRatio(morale, ratio);
    // Both figures must have risen; an equal one is not enough. The commander's rating is drawn
    // against only once both have.
    if (ratio > event.GetForceRatio() && morale > event.GetMorale() &&
        KSRandom::Next() <= GetCommanderRating(*m_force, &ScenCommander::GetRating3)) {
        // Replan gathers only current plans, so the status has to be set before it runs.
        plan->SetStatus(ScenMissionPlan::kCurrent);
        StartMissions(true);
        Replan(0, 1);
        return;
    }
    const KSDateTime time = GetReLookTime();
    if (IsReLookInTime(*plan, time)) {
        event.ScheduleNext(time);
        return;
    }
    // The watch ends in the abandonment: the plan's own notice, then the one the watch owes.
    if (CPtr<ScenMissionPlan> ended = EndMission(*plan, kAbandonMoraleFailure))
        NotifyMissionAbandoned(*ended, kAbandonMoraleFailure);
}

// An interval of 30 minutes gives 30 * 6 = 180, and a commander factor of 1.5 stretches that to
// 270 minutes from now.
KSDateTime ScenPlanScheduling::GetReLookTime() const {
    const KSDuration interval = GetEchelonReassessInterval(*m_force) * kReLookIntervals;
    return StaffNow() + interval * GetCommanderDelayFactor(*m_force, &ScenCommander::GetRating3);
}

// A plan without an objective is never in time, so it gets no second look.
bool ScenPlanScheduling::IsReLookInTime(const ScenMissionPlan& plan, const KSDateTime& time) const {
    const ScenTask* objective = plan.GetObjectiveTask();
    return objective && IsPhaseInTime(*objective, &plan, plan.GetForce(), time, true);
}

// Tells whether the task's phase, begun at the given time and slowed by weather, ends no later
// than the task does; ending exactly on time counts. A task type without a doctrine fails the
// test. The last argument decides whether a phase of zero length is taken as an hour or left at
// zero.
bool ScenPlanScheduling::IsPhaseInTime(const ScenTask& task, const ScenMissionPlan* plan,
                                       const ScenRealForce* force, const KSDateTime& time,
                                       bool untimedAsHour) const {
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(task.GetTaskType(), force ? force->GetEstabForce() : nullptr);
    if (!doctrine)
        return false;
    KSDuration phase = doctrine->GetPhaseDurationB(task, plan, false, 0, nullptr, CKepFloat(1), nullptr);
    if (untimedAsHour && phase == KSDuration())
        phase = kUntimedPhase;
    KSDateTime end = time;
    doctrine->GetWeatherDelay(phase.GetMinutes(), time, end, kWeatherWorkRate, true);
    return end <= task.GetEndTime();
}

// Decides whether a task's force may be left to recover: the time must suffice, then two separate
// draws must succeed, one against the commander's rating and one against the worth of the task.
// Here an untimed phase is not stretched to an hour.
bool ScenPlanScheduling::CanRecoverInTime(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const KSDateTime time = GetReLookTime();
    if (!force || !(task.GetEndTime() > time) ||
        !IsPhaseInTime(task, task.GetMissionPlan(), force, time, false))
        return false;
    const CKepFloat steadiness = GetCommanderRating(*force, &ScenCommander::GetRating3);
    if (KSRandom::Next() > steadiness)
        return false;
    // The more the task is worth, the less the staff expects the force to pull itself together.
    const CKepFloat chance = (kTopSortValue - task.GetPriority()) / kTopSortValue;
    // Priority 2 gives (5 - 2) / 5 = 0.6, and priority 4 only 0.2.
    return KSRandom::Next() <= chance;
}

// The force's morale, and its strength against the enemy the side believes to be within the
// group's reach; with no picture of the side, no enemy is within reach.
void ScenPlanScheduling::MeasureMoraleAndRatio(CKepFloat& morale, CKepFloat& ratio) const {
    // Both results are set before the early return, so a force without group values yields zero
    // for each.
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    ScenForceGroup* group = opPlan ? opPlan->GetForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    morale = values ? values->ratings[ForceGroupValues::kMorale] : CKepFloat();
    ratio = CKepFloat();
    if (!values)
        return;
    IntelStrengthSummary enemy;
    if (const ScenSideIntel* grid = m_force->GetSideIntel()) {
        const int32_t reach = GetFormationExtent(*values) + GetEchelonDistance(*m_force, values);
        std::vector<GridLoc> cells;
        grid->CollectPointsInRange(GridLoc(m_force->GetLocation()), reach, cells, false, false);
        grid->SumAlongPoints(cells, enemy, true);
    }
    const CKepFloat all(1);
    ratio = EstimateForceRatio(*values, enemy, all, all);
}

// With no reporting force the task is abandoned unconditionally. A report from a force counts only
// while the plan is still in the operation plan and still contains the task, so a late report
// cannot touch a replaced plan. Replanning follows in every case.
void ScenPlanScheduling::VerifyTaskTarget(ScenTask* task, int32_t reason, ScenRealForce* reporting,
                                          ScenMissionPlan* plan) {
    if (task && !reporting) {
        AbandonTask(*task, reason, nullptr);
    } else if (task && plan) {
        const ScenOpPlan* opPlan = m_force->GetOpPlan();
        if (opPlan && opPlan->HasMissionPlan(plan) && plan->ContainsTask(task))
            AbandonTask(*task, reason, reporting);
    }
    Replan(0, 1);
}

void ScenPlanScheduling::AbandonTask(ScenTask& task, int32_t reason, ScenRealForce* reporting) {
    CPtr<ScenTask> hold(&task);
    ScenMissionPlan* plan = task.GetMissionPlan();
    task.SetStatus(kTaskAbandoned);
    if (task.GetSubjectForce() == m_force)
        EndTask(task, reason);
    if (!plan)
        return;
    // When the force itself reports a failure in its own plan, it clears the secondary tasks and
    // starts the plan again instead of giving up the mission.
    if (plan->GetForce() == m_force && reporting == m_force) {
        plan->ClearSecondaryTasks();
        StartTask(plan, nullptr, 1);
        return;
    }
    // A flag of 1 lets DropMission weigh keeping the mission instead of ending it outright.
    AbandonMission(*plan, reason, 1);
}
