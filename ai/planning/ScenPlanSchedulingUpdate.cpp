#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenTaskEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// Threats are looked for this far beyond the force's own extent.
constexpr int32_t kThreatRange = 2000;
// Fire this recent keeps a force under fire.
const KSDuration kUnderFireSpell{5};
const KSDuration kJustFiredOn{1};
// A force fired on looks at its task again within 10 minutes, scaled by its commander.
constexpr int32_t kFiredOnReassessLimit = 10;
constexpr CKepFloat kFiredOnScaleLow = CKepFloat::FromRaw(2048);  // 0.5
constexpr CKepFloat kFiredOnScaleHigh = CKepFloat::FromRaw(6144); // 1.5
// A commander without ratings counts as an average one.
constexpr CKepFloat kAverageRating = CKepFloat::FromRaw(2048);
// A force whose cohesion falls below 0.2 looks at its task again at once.
constexpr CKepFloat kBrokenCohesion = CKepFloat::FromRaw(819);
// An assault still held by its attack is hastened to its reassessment by this factor.
constexpr CKepFloat kHastenAssault = CKepFloat::FromRaw(41);
// The plan task type of an attack's post-assault reorganisation.
constexpr int32_t kPostAssaultPhase = 4;
// An assault runs on at most this long in all, and this much longer at a time.
const KSDuration kAssaultTimeLimit{180};
const KSDuration kAssaultExtension{20};
// The crossing time of an assault's route is stretched between 1.5 and 2.5 times by chance, then
// cut to 0.8 of that for a tired group and to half for a group its situation rates highly.
constexpr CKepFloat kCrossingChanceLow = CKepFloat::FromRaw(6144);   // 1.5
constexpr CKepFloat kCrossingChanceHigh = CKepFloat::FromRaw(10240); // 2.5
constexpr CKepFloat kCrossingFatigueLow = CKepFloat::FromRaw(3277);  // 0.8
constexpr CKepFloat kCrossingStandingLow = CKepFloat::FromRaw(2048); // 0.5
// The control states of a cell that let a force count as arrived.
constexpr int32_t kCellFriendly = 0;
constexpr int32_t kCellEmpty = 1;

// The ground the force covers as threats see it: a third of a road column's depth, else a quarter
// of its frontage and depth.
int32_t GetThreatExtent(const ScenRealForce& force) {
    if (force.GetFormation() == kFormationRoadColumn)
        return force.GetDepth() / 3;
    return (force.GetFrontage() + force.GetDepth()) / 4;
}

// Whether the force was struck or bombarded less than the spell ago; never for a force not yet
// fired on.
bool IsFiredOnWithin(const ScenRealForce& force, KSDuration spell) {
    return StaffNow() - force.GetLastIndirectFireTime() < spell;
}

int32_t EnemyAround(const ScenRealForce& force, const KSPoint<int32_t>& point) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel ? intel->SumAround(GridLoc(point)) : 0;
}

// Whether the force may take its move objective as reached without standing on it: friends there,
// no enemy near, no enemy fire reaching it, the ground not the enemy's, and the force close by.
bool HasQuietArrival(const ScenRealForce& force, const ScenTask& task, int32_t personnel) {
    const ScenSideIntel* intel = force.GetSideIntel();
    const ScenSide* side = force.GetSide();
    const KSPoint<int32_t> location = task.GetLocation();
    const GridLoc cell(location);
    if (!intel || !side || force.HasCapability(kTaskOnCallSupport) || task.GetPointCount() != 1)
        return false;
    const int32_t state = side->GetCellState(location);
    return intel->GetLayer4At(cell) > 0 && intel->SumAround(cell) == 0 && intel->GetLayer13At(cell) == 0 &&
           (state == kCellFriendly || state == kCellEmpty) &&
           IsWithinArrivalTolerance(force.GetLocation(), location, personnel);
}

// The task's supporting-force test: an attack whose plan holds further attacks below it.
bool IsDelegatedAttack(const ScenTask& task) {
    const ScenMissionPlan* plan = task.IsPlanWorkingCopy() ? task.GetMissionPlan() : nullptr;
    if (!IsAttackOrProbe(task) || !plan)
        return false;
    return std::any_of(
        plan->GetPlanTasks().begin(), plan->GetPlanTasks().end(),
        [](const CKepIDPtr<ScenTask>& entry) { return entry.Get() && IsAttackOrProbe(*entry.Get()); });
}

// The doctrine the force's template names for the task's type, else the task's own.
const TaskDoctrine& DoctrineFor(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const TaskDoctrine* named =
        TaskDoctrine::ForEstabTaskType(task.GetTaskType(), force ? force->GetEstabForce() : nullptr);
    return named ? *named : TaskDoctrine::ForTask(task);
}

// Guns move only under a Move: the On Call Support that follows it fires from where each battery
// stands. A fire-support headquarters went on to it as soon as it had arrived itself, before its
// batteries had even had the order to move, and they stayed kilometres behind it for the rest of
// the battle. Its move is done only once they are within its reach of the place too.
bool IsAheadOfItsGuns(const ScenRealForce& force, const ScenTask& mission, const ScenTask& task) {
    const ScenForceGroup* group = task.GetForceGroup();
    if (mission.GetTaskType() != kTaskMove || !group || !force.HasCapability(kTaskOnCallSupport))
        return false;
    return !AreSubUnitsNear(*group, mission.GetLocation(), GetEchelonDistance(force, nullptr) + 1);
}
} // namespace

void ScenPlanScheduling::Update(ScenTask& task) {
    // Re-planning inside the pass runs the pass again; a plan that keeps starting a task already
    // finished would never come back, so a pass that deep only defends.
    if (m_passDepth >= kMostNestedPasses) {
        TaskDoctrine::ScheduleDefendEvent(task);
        return;
    }
    ++m_passDepth;
    RunPass(task);
    --m_passDepth;
}

void ScenPlanScheduling::RunPass(ScenTask& task) {
    ScenRealForce& force = *m_force;
    // A task that lost its plan, group or force (a damaged file) is only held until the staff
    // re-plans.
    if (!task.GetMissionPlan() || !task.GetForceGroup() || !task.GetSubjectForce()) {
        TaskDoctrine::ScheduleDefendEvent(task);
        return;
    }
    force.SetDisplayChanged(true);
    CheckEnemyIntel();
    force.StampIntoIntelGrids();
    force.GetVisibleThreats().Update(kThreatRange + GetThreatExtent(force));
    const KSDateTime now = StaffNow();
    if (now == StaffEndTime()) {
        TaskDoctrine::ScheduleDefendEvent(task);
        return;
    }
    if (ExtendAssault(force, task))
        return;
    if (EndTaskOrMission(task))
        return;
    if (CheckCompletion(task) || KeepUpWithTheFight(task))
        return;
    UpdateCondition(task);
    if (CarryThroughRout(task))
        return;
    if (!force.IsStatic() && !IsRoutedStatus(force.GetRoutStatus()) && IsFiredOnWithin(force, kJustFiredOn))
        BringReassessmentForward(force);
    if (IsFiredOnWithin(force, kUnderFireSpell) && !force.ProcessTask()) {
        DoctrineFor(task).Update(task);
        return;
    }
    ReactToEnemies(task);
    const CKepFloat rating = GetForceRating(&task);
    if (!force.RollChance(rating)) {
        TaskDoctrine::ScheduleDefendEvent(task);
        return;
    }
    if (TaskDoctrine::CheckSituation(task))
        return;
    if (!force.RollRecovery(rating))
        TaskDoctrine::HastenReassessment(force, CKepFloat(1));
    if (IsInGoodOrder(force.GetRoutStatus()) && force.GetCohesion() < kBrokenCohesion)
        TaskDoctrine::HastenReassessment(force, CKepFloat(1));
    PerformTickAction(task);
}

// Steps of the pass that end the task or its mission on time; true when the pass stops.
bool ScenPlanScheduling::EndTaskOrMission(ScenTask& task) {
    const KSDateTime now = StaffNow();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (task.GetEndTime() <= now)
        EndTask(task, 0);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const bool missionEnded = objective && objective->GetEndTime() <= now;
    if (missionEnded)
        EndMission(*plan, 0);
    if (missionEnded || IsMissionStartDue() || IsOtherForceMissionEnding()) {
        RefreshMissions();
        Replan(0, 1);
        return true;
    }
    if (task.GetEndTime() <= now) {
        AdvancePlan(task, true);
        return true;
    }
    return false;
}

// Whether the task has done what its mission asked; a finished task is ended and the plan moves
// on. True when the pass stops.
bool ScenPlanScheduling::CheckCompletion(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || plan->CheckCoreGroup())
        return false;
    const auto finish = [&](bool abandoned) {
        EndTask(task, 0);
        AdvancePlan(task, abandoned);
        return true;
    };
    const int32_t personnel = GetTaskPersonnel(task);
    const bool missionDone = mission->IsObjectiveReached() && !IsAheadOfItsGuns(*m_force, *mission, task);
    if (mission->GetTaskClass() == ScenTask::kClassStanding) {
        if (mission->GetEndTime() <= StaffNow())
            return finish(true);
        if (mission->GetTaskType() == kTaskMove) {
            if (missionDone)
                return finish(true);
            return HasQuietArrival(*m_force, task, personnel) && finish(false);
        }
    } else if (missionDone && mission->GetTaskType() == kTaskMove && task.GetTaskType() != kTaskHold) {
        return finish(true);
    }
    if (!IsAttackOrProbe(*mission))
        return false;
    if (missionDone && (IsDelegatedAttack(*mission) || task.GetTaskType() == kTaskAssault)) {
        // The assault itself must be through too: its sub-units on their own places.
        if (!IsDelegatedAttack(*mission))
            return task.IsObjectiveReached() && finish(true);
        if (ReleaseTakenObjective(*plan))
            return true;
        if (task.GetPlanTaskType() != kPostAssaultPhase)
            TaskDoctrine::HastenReassessment(*m_force, kHastenAssault);
        return false;
    }
    const int32_t phase = task.GetPlanTaskType();
    return (phase == kApproachMovePhase || phase == kPursuitMovePhase) && task.GetPointCount() == 1 &&
           EnemyAround(*m_force, task.GetLocation()) == 0 &&
           IsWithinArrivalTolerance(m_force->GetLocation(), task.GetLocation(), personnel) && finish(true);
}

// An attack the force ordered itself has no superior to send its sub-units on once they took the
// objective: while the force has other missions, the order is carried out and ends now, and its
// sub-units are shared among those missions. True when it ended.
bool ScenPlanScheduling::ReleaseTakenObjective(ScenMissionPlan& plan) {
    if (!plan.IsObjectiveTaskOwn() || TakePlans(ScenMissionPlan::kCurrent).size() < 2)
        return false;
    const KSDateTime now = StaffNow();
    for (ScenTask* order : {plan.GetBossTask(), plan.GetObjectiveTask()})
        if (order) {
            order->SetStatus(kTaskCompleted);
            if (order->GetEndTime() > now)
                order->SetEndMinutes(now);
        }
    EndMission(plan, kMissionCompleted);
    RefreshMissions();
    Replan(0, 1);
    return true;
}

// The force's facing, formation, suppression, fatigue, supply and morale for this tick.
void ScenPlanScheduling::UpdateCondition(ScenTask& task) {
    ScenRealForce& force = *m_force;
    const ScenEvent* current = force.GetCurrentEvent();
    if (current && current->GetEventType() == ScenEvent::kTypeMove && task.IsObjectiveReached()) {
        ScheduleFacingChange(task);
        UpdateForceFormation();
    }
    force.UpdateSuppression(GetForceRating(&task));
    if (const auto* event = dynamic_cast<const ScenTaskEvent*>(task.GetTaskEvent()))
        force.UpdateFatigue(event->GetExertion());
    force.SetSupplyLevelA(std::max(force.GetBasics() - force.GetBasicsConsumption(), CKepFloat()));
    force.UpdateMorale();
}

// A retreating force that reached its fallback point, or a routing one that may stop, recovers in
// place. True when the pass stops.
bool ScenPlanScheduling::CarryThroughRout(ScenTask& task) {
    ScenRealForce& force = *m_force;
    const int32_t status = force.GetRoutStatus();
    if (status == kRoutRetreating && force.GetLocation() == force.GetFallbackPoint())
        RecoverInPlace(task, kRoutRetreatRecovery, true);
    if (!IsRoutedStatus(status))
        return false;
    if (TaskDoctrine::CheckOverrun(task) != ScenRealForce::kSurrenderedPart)
        return true;
    if (force.CheckRoutTimeout()) {
        if (status == kRoutRouting)
            RecoverInPlace(task, kRoutRoutRecovery, false);
        return false;
    }
    const bool threatened =
        IsFiredOnWithin(force, kUnderFireSpell) || EnemyAround(force, force.GetLocation()) > 0;
    if (threatened && !force.IsStatic()) {
        TaskDoctrine::ForTask(task).ReportRoutAndWithdraw(task, kRoutRouting, 0);
        return true;
    }
    if (!threatened && status == kRoutRouting)
        RecoverInPlace(task, kRoutRoutRecovery, true);
    return false;
}

void ScenPlanScheduling::RecoverInPlace(ScenTask& task, int32_t status, bool resetRoutStart) {
    ScenRealForce& force = *m_force;
    TaskDoctrine::ScheduleRoutRecoveryEvent(task, force.GetStrengthDuration());
    force.SetFacing(task.ComputeThreatFacing());
    force.SetFormation(kFormationAllRoundDefense);
    if (task.HasRoute())
        task.ClearRoute();
    force.SetRoutStatus(status);
    if (resetRoutStart)
        force.ResetRoutStart();
}

// A force just fired on looks at its task again soon: within 15 minutes under the worst
// commander, 5 under the best.
void ScenPlanScheduling::BringReassessmentForward(ScenRealForce& force) {
    const CPtr<ScenEvent> reassessment = force.FindReassessTaskEvent();
    if (!reassessment)
        return;
    const ScenCommander* commander = force.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating4() : kAverageRating;
    const CKepFloat scale = FixedInterpolate(rating, kFiredOnScaleLow, kFiredOnScaleHigh, 1);
    const KSDateTime due = StaffNow() + KSDuration(ToInt(CKepFloat(kFiredOnReassessLimit) * scale));
    if (reassessment->GetTime() > due)
        reassessment->Reschedule(due);
}

// The tick's action by the force's rout status.
void ScenPlanScheduling::PerformTickAction(ScenTask& task) {
    ScenRealForce& force = *m_force;
    const int32_t status = force.GetRoutStatus();
    if (status == kRoutRetreating) {
        const KSPoint<int32_t> fallback = force.GetFallbackPoint();
        if (!task.HasRoute() || !(task.GetRoute().GetPath(true).GetWayPoints().back() == fallback))
            task.ClearRoute();
        TaskDoctrine::ForTask(task).StartMove(task);
        return;
    }
    if (status == kRoutRetreatRecovery || status == kRoutRoutRecovery) {
        TaskDoctrine::ScheduleDefendEvent(task);
        return;
    }
    const int32_t type = task.GetTaskType();
    if (force.HasCapability(type))
        TaskDoctrine::ForTask(task).PerformAction(task);
    else if (IsFireSupport(type))
        TaskDoctrine::ScheduleDefendEvent(task);
    else if (const TaskDoctrine* stand =
                 TaskDoctrine::ForTaskType(task.IsObjectiveReached() ? kTaskDefend : kTaskMove))
        stand->PerformAction(task);
    else
        TaskDoctrine::ScheduleDefendEvent(task);
}

// An assault at its last minute goes on while the enemy holds the objective, 20 minutes at a time
// as far as the plans can take it up, until its time limit has passed since it started.
bool ScenPlanScheduling::ExtendAssault(ScenRealForce& force, ScenTask& task) {
    const KSDateTime now = StaffNow();
    const KSDateTime end = StaffEndTime();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (task.GetTaskType() != kTaskAssault || !mission || now + kStaffMinute != task.GetEndTime() ||
        !(mission->GetEndTime() < end) || task.IsObjectiveReached() || !IsAttackOrProbe(*mission))
        return false;
    if ((now - task.GetStartTime()).GetMinutes() >= GetAssaultTimeLimit(task).GetMinutes())
        return false;
    const GridLoc cell(task.GetLocation());
    const ScenSideIntel* intel = force.GetSideIntel();
    if (intel && intel->SumAround(cell) == 0 && intel->GetLayer4At(cell) != 0)
        return false;
    SlipRecords records;
    ScenPlanSlippage& slippage = force.GetPlanSlippage();
    const KSDuration slip =
        slippage.ComputeSlip(&task, std::min(kAssaultExtension, end - mission->GetEndTime()), records);
    if (slip == KSDuration())
        return false;
    task.SetEndMinutes(task.GetEndTime() + slip);
    slippage.ShiftTaskTimes(false, records, &force);
    ScenTask* boss = plan->GetBossTask();
    if (!boss)
        return false;
    if (ScenTask* objective = plan->GetObjectiveTask()) {
        const int32_t taskClass = objective->GetTaskClass();
        objective->CopyFrom(*boss);
        objective->SetTaskClass(taskClass);
    }
    task.SetChangeState(ScenTask::kChangeOrder);
    task.SetChangeTime(now);
    if (ScenTask* consolidation = plan->GetTaskByPlanType(kConsolidationPhase))
        consolidation->SetFormationType(kFormationInSitu);
    force.GetPlanScheduling().Replan(1, 0);
    return true;
}

// 180 minutes, or when the assault has a route and its crossing would take longer, the crossing
// time stretched by chance, by the group's fatigue and by how well its situation rates it. The
// minute counts compare unsigned.
KSDuration ScenPlanScheduling::GetAssaultTimeLimit(ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!task.HasRoute() || !values)
        return kAssaultTimeLimit;
    const CKepFloat speed =
        GetEchelonScaledValue(values->personnel, kFormationLine) * values->slowestMoveRate[kMoveRateNormal];
    const KSDuration crossing = task.GetRouteTravelTime(speed);
    const CKepFloat chance = FixedInterpolate(KSRandom::Next(), kCrossingChanceLow, kCrossingChanceHigh);
    const CKepFloat fatigue =
        FixedInterpolate(values->ratings[ForceGroupValues::kFatigue], kCrossingFatigueLow, CKepFloat(1), 1);
    const CKepFloat standing =
        FixedInterpolate(task.GetSituation(false).forceRating, kCrossingStandingLow, CKepFloat(1), 1);
    const KSDuration limit(ToInt(CKepFloat(crossing.GetMinutes()) * chance * fatigue * standing));
    return static_cast<uint32_t>(limit.GetMinutes()) > static_cast<uint32_t>(kAssaultTimeLimit.GetMinutes())
               ? limit
               : kAssaultTimeLimit;
}
