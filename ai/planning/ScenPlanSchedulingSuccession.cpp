/*
 * Carries a force's plan forward once one of its tasks has ended. EndTask closes the task, then
 * AdvancePlan decides whether the mission is over, needs more time, goes on with a later task or
 * has none left. A next task is run at once, brought forward, or preceded by a hold that fills the
 * wait. The steps share the mission plan and its tasks, changing status, times and formation in
 * place, so the order of the checks matters. Paths that alter the mission or its timing finish
 * with Replan, while those that merely start a task or a hold do not.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/TaskAttack.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {

bool IsEnded(const ScenTask& task) {
    return task.GetStatus() == kTaskCompleted || task.GetStatus() == kTaskAbandoned;
}

void StampOrderChange(ScenTask& task, const KSDateTime& now) {
    task.SetChangeState(ScenTask::kChangeOrder);
    task.SetChangeTime(now);
}

// Compares the groups themselves, not their pointers. A task without a group matches nothing, not
// even another task without one.
bool HasSameForces(const ScenTask& one, const ScenTask& other) {
    const ScenForceGroup* first = one.GetForceGroup();
    const ScenForceGroup* second = other.GetForceGroup();
    return first && second && *first == *second;
}

// A reorganisation in formation hands its layout on to the assault of the same group that follows.
void HandOverFormation(const ScenTask& ended, ScenTask& next) {
    ScenForceFormation* formation = ended.GetFormation();
    CKepDatabase* database = next.GetDatabase();
    // An in-situ reorganisation passes nothing on, and neither does one without a formation
    // object. The next task then keeps the formation it already has.
    if (next.GetTaskType() != kTaskAssault || ended.GetTaskType() != kTaskReorg ||
        ended.GetFormationType() == kFormationInSitu || !formation || !database ||
        !HasSameForces(ended, next))
        return;
    // The assault gets its own copy, so later changes to its formation leave the ended task's
    // layout alone.
    auto* copy = new ScenForceFormation;
    database->Add(copy);
    formation->CopyTo(*copy);
    next.SetFormation(copy);
    next.SetFormationType(copy->GetType());
    next.SetRebuildFormation(false);
}

// A held attack objective keeps its location alone, without forming-up point, for its defence.
void MoveAttackOntoItsObjective(const ScenMissionPlan& plan) {
    for (ScenTask* task : {plan.GetBossTask(), plan.GetObjectiveTask()}) {
        if (!task)
            continue;
        task->SetLocation(task->GetLocation());
        task->SetFirstPoint(kNullLocation);
    }
}

} // namespace

// A nonzero reason abandons the task and leaves its times as planned; zero completes it and pulls
// times still ahead back to now. A task planned 10:00 to 12:00 and completed at 11:00 becomes
// 10:00 to 11:00, while one planned 13:00 to 14:00 shrinks to 11:00 for both. The H-hour then
// follows the resulting start.
void ScenPlanScheduling::EndTask(ScenTask& task, int32_t reason) {
    const KSDateTime now = StaffNow();
    if (reason != 0) {
        task.SetStatus(kTaskAbandoned);
        if (m_force->ReportsToPlayer() && task.GetTaskType() != kTaskHold)
            ReportTaskAbandoned(task.GetSubjectForce(), &task, reason);
    } else {
        task.SetStatus(kTaskCompleted);
        if (task.GetStartTime() > now)
            task.SetStartMinutes(now);
        if (task.GetEndTime() > now)
            task.SetEndMinutes(now);
        task.SetHHourMinutes(task.GetStartTime());
    }
    // The task may belong to another force, as when EndLeftoverMoves closes a plan's moves; its
    // event is then left in place.
    if (task.GetSubjectForce() == m_force)
        task.SetTaskEvent(nullptr);
}

ScenTask* ScenPlanScheduling::FindNextTask(const ScenMissionPlan& plan) const {
    const KSDateTime now = StaffNow();
    ScenTask* earliest = nullptr;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!task || !IsLiveTask(*task, now) || task->GetSubjectForce() != m_force)
            continue;
        // The strict comparison keeps the first in plan order when two tasks start at the same
        // time.
        if (!earliest || task->GetStartTime() < earliest->GetStartTime())
            earliest = task;
    }
    return earliest;
}

ScenTask* ScenPlanScheduling::CreateGapHoldTask(const ScenTask& ended, const ScenTask* next) {
    ScenMissionPlan* plan = ended.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // The hold fits between its neighbours with a minute on either side: at 10:00, with the next
    // task due at 10:30, it runs from 10:01 to 10:29. Without a next task it lasts until the
    // mission ends, and without a mission it has no length.
    const KSDateTime start = StaffNow() + kStaffMinute;
    const KSDateTime end = next      ? next->GetStartTime() - kStaffMinute
                           : mission ? mission->GetEndTime()
                                     : start;
    ScenForceGroup present;
    if (plan)
        plan->GetFreeForces(present, start, start);
    ScenTask* hold = CreateWaitingHold(plan, start, end, ScenTask::kClassOwnsFormation);
    if (!hold)
        return nullptr;
    // The free forces replace the hold's own group only if this force leads them; otherwise the
    // group from CreateWaitingHold stays.
    if (present.GetSubject() == m_force)
        present.CopyTo(*hold->GetForceGroup());
    if (mission)
        hold->SetFullDepth(mission->GetFullDepth());
    return hold;
}

// Expects the task to have been closed by EndTask already. The abandoned flag matters only to move
// missions: false ends one outright, true ends it only if its objective is reached.
void ScenPlanScheduling::AdvancePlan(ScenTask& task, bool abandoned) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission) {
        Replan(0, 1);
        return;
    }
    // Not a pure test: for an attack or probe it may also end leftover moves, so it should run
    // once per call.
    if (IsMissionOver(task, *plan, abandoned)) {
        StartTask(plan, nullptr, 1);
        Replan(0, 1);
        return;
    }
    // On true the stretch has already called Replan, so starting a task here as well would act
    // twice on the same plan.
    if (task.GetTaskType() == kTaskAssault && StretchMissionForAttack(*plan))
        return;
    // The search runs on the scheduling of the ended task's own force, because FindNextTask
    // accepts only tasks of the force it belongs to. This object still carries out the result.
    ScenRealForce* leader = task.GetSubjectForce();
    ScenTask* next = (leader ? leader->GetPlanScheduling() : *this).FindNextTask(*plan);
    if (next)
        RunNextTask(task, *next, *plan);
    else
        RunWithoutNextTask(task, *plan);
}

// Whether the ended task closes its mission, or the plan goes on with its next task.
bool ScenPlanScheduling::IsMissionOver(const ScenTask& task, ScenMissionPlan& plan, bool abandoned) {
    const KSDateTime now = StaffNow();
    ScenTask& mission = *plan.GetMissionTask();
    if (mission.GetTaskClass() == ScenTask::kClassStanding && mission.GetEndTime() <= now)
        return true;
    const int32_t type = mission.GetTaskType();
    if (type == kTaskMove)
        return !abandoned || mission.IsObjectiveReached();
    if (!IsAttackOrProbe(type))
        return false;
    // A missed objective ends the mission with its assault. A taken one keeps it open only while
    // the plan still has a task for FindAttackTask to return.
    if (task.GetTaskType() == kTaskAssault)
        return !mission.IsObjectiveReached() || !plan.FindAttackTask();
    if (task.GetPlanTaskType() == kApproachMovePhase)
        EndLeftoverMoves(plan);
    return false;
}

// An assault that took its objective late leaves the attack's reorganisation after it too little
// time: the mission is stretched by what the reorganisation would overrun, and re-timed. True when
// it was.
bool ScenPlanScheduling::StretchMissionForAttack(ScenMissionPlan& plan) {
    const KSDateTime now = StaffNow();
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* attack = plan.FindAttackTask();
    const PlanDoctrine* doctrine = attack ? PlanDoctrine::ForTask(*attack) : nullptr;
    if (!doctrine || !(attack->GetStartTime() > now + kStaffMinute))
        return false;
    const KSDuration needed = doctrine->GetPhaseDurationB(*attack, &plan, false, attack->GetRouteType(),
                                                          nullptr, CKepFloat(1), nullptr);
    // Durations compare unsigned: a reorganisation with time to spare gives a negative overrun.
    const KSDuration overrun = now + needed - attack->GetEndTime();
    if (overrun.GetMinutes() <= 0)
        return false;
    // The old end is kept because UpdateTasks needs the real change, which can exceed the overrun.
    // At 10:00, a mission end of 9:30 with 20 minutes of overrun gives 9:50, is raised to 10:00,
    // and so passes on -30 rather than -20.
    const KSDateTime end = mission->GetEndTime();
    mission->SetEndMinutes(KSDateTime::Later(end + overrun, now));
    StampOrderChange(*mission, now);
    plan.UpdateTasks(-(mission->GetEndTime() - end).GetMinutes());
    Replan(1, 0);
    return true;
}

// Once the approach is over, the plan's other moves are no longer wanted.
void ScenPlanScheduling::EndLeftoverMoves(ScenMissionPlan& plan) {
    // Moves are gathered first and ended afterwards, so no task changes during the walk. Skipping
    // ended ones matters: EndTask with reason 0 would turn an abandoned move into a completed one.
    TaskHandles moves;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (task && task->GetTaskType() == kTaskMove && task->GetPlanTaskType() != kApproachMovePhase &&
            task->GetPlanTaskType() != kPursuitMovePhase && !IsEnded(*task))
            moves.emplace_back(task);
    }
    for (const CPtr<ScenTask>& move : moves)
        EndTask(*move, 0);
}

void ScenPlanScheduling::RunNextTask(const ScenTask& ended, ScenTask& next, ScenMissionPlan& plan) {
    const KSDateTime now = StaffNow();
    OrderEvents events;
    HandOverFormation(ended, next);
    if (StartsNow(next.GetStartTime(), now)) {
        ScenTask* consolidation =
            next.GetTaskType() == kTaskAssault ? plan.GetTaskByPlanType(kConsolidationPhase) : nullptr;
        if (!consolidation) {
            ExecuteTask(next, events, 0, 1);
            return;
        }
        // The assault goes in now: the consolidation waits in place where its force stands.
        if (const ScenRealForce* holder = consolidation->GetSubjectForce())
            consolidation->SetLocation(holder->GetLocation());
        consolidation->SetFormationType(kFormationInSitu);
        consolidation->SetRebuildFormation(true);
        StampOrderChange(*consolidation, now);
        StampOrderChange(next, now);
        Replan(0, 0);
        return;
    }
    // These do not wait for their planned time: one due at 10:30 is reset at 10:00 to start at
    // 10:01. The H-hour moves with the start, while the end stays as planned.
    if (next.GetTaskType() == kTaskReorg || next.GetPlanTaskType() == kConsolidationPhase) {
        next.SetStartMinutes(now + kStaffMinute);
        next.SetHHourMinutes(next.GetStartTime());
        ExecuteTask(next, events, 0, 0);
        return;
    }
    if (ScenTask* hold = CreateGapHoldTask(ended, &next))
        ExecuteTask(*hold, events, 0, 1);
}

void ScenPlanScheduling::RunWithoutNextTask(const ScenTask& ended, ScenMissionPlan& plan) {
    OrderEvents events;
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    // While UpdateStatus returns true the force just holds until the mission's end, without
    // replanning.
    if (plan.UpdateStatus(StaffNow())) {
        if (ScenTask* hold = CreateGapHoldTask(ended, nullptr))
            ExecuteTask(*hold, events, 0, 1);
        return;
    }
    // The mission is used unchecked here, since AdvancePlan has already turned away plans without
    // one.
    if (mission->GetTaskClass() == ScenTask::kClassStanding) {
        StartTask(&plan, mission, 1);
    } else if (m_force->ReportsToPlayer() && objective &&
               objective->GetTaskType() == mission->GetTaskType() &&
               IsAttackOrProbe(mission->GetTaskType())) {
        if (IsAttackObjectiveHeld(&plan)) {
            MoveAttackOntoItsObjective(plan);
            PlanAttack::Instance()->ConvertToDefence(plan);
        } else {
            RefreshMissions();
        }
    } else {
        StartTask(&plan, nullptr, 1);
    }
    Replan(0, 1);
}
