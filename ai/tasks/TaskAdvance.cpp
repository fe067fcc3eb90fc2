/*
 * Moves a force towards its task's location and, at each look, fits formation, move rate, route
 * and end time to the schedule. A look gathers the force, plan, mission task and group values,
 * compares the minutes left with the estimated march, and stores the outcome in the task's
 * situation, where the contact decision reads it again. One branch then answers: on location,
 * long-range support, free march, going on after a stop, or contact. Changes go straight into the
 * task while the returned verdict tells the caller how to replan, so the two must stay in step.
 */
#include "ai/tasks/TaskAdvance.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

namespace {
// The two ends of the factor that scales the commander's rating in the move rate draw: the fresh
// end, raw 5120, gives five thirds of what the tired end, raw 3072, gives.
constexpr CKepFloat kTiredFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kFreshFactor = CKepFloat::FromRaw(5120);
// Force ratios: strong enough to march in column, to look for a quicker way, to go on after a
// stop without contact.
constexpr CKepFloat kColumnRatio = CKepFloat(3);
constexpr CKepFloat kQuickerWayRatio = CKepFloat(5);
constexpr CKepFloat kGoOnRatio = CKepFloat(7);
// A support force that reaches this far, in metres, is a large one.
constexpr int32_t kLargeSupportRange = 5000;

bool IsSupportClass(const ScenRealForce& force) {
    return GetCombatClassOf(&force) == kCombatSupport;
}

// The bombard range in the establishment data; a force without that data counts as having no
// reach.
int32_t GetOwnReach(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab ? estab->GetFireValues(1).bombardRange : 0;
}

// The plan doctrine's estimate of the march is asked for in this mode, or in the task's route type.
constexpr int32_t kEstimateMode = 2;

// What an advance's reassessment works with; the pointers are set when Read answers true.
struct AdvanceRoles {
    ScenRealForce* force = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ForceGroupValues* values = nullptr;
    KSDateTime now;

    // Fills the roles from the task. On false some pointers may still be null and the time unset,
    // so callers must give up at once. The plan needs no test of its own, since a mission task is
    // found only through a plan.
    bool Read(const ScenTask& task) {
        force = task.GetSubjectForce();
        plan = task.GetMissionPlan();
        mission = plan ? plan->GetMissionTask() : nullptr;
        values = task.GetForceGroupValues(false);
        const ScenScenario* scenario = ScenScenario::Get();
        if (scenario)
            now = scenario->GetCurrentTime();
        return force && mission && values && scenario;
    }
};

// Compares the minutes as unsigned numbers, so a negative duration counts as longer than one of
// zero or more: -1 becomes 4294967295. Replacing this with a signed comparison changes the outcome
// wherever a side can be negative.
bool IsUnsignedGreater(KSDuration a, KSDuration b) {
    return static_cast<uint32_t>(a.GetMinutes()) > static_cast<uint32_t>(b.GetMinutes());
}

// The plan doctrine's time for the march in the mode, plus the wait for engaged units that are
// still busy.
KSDuration EstimateAdvance(const ScenTask& task, const AdvanceRoles& roles,
                           const ScenForceSituation& situation, int32_t mode) {
    const PlanDoctrine* doctrine = PlanDoctrine::ForTask(task);
    KSDuration estimate =
        doctrine ? doctrine->GetPhaseDurationA(task, roles.plan, false, mode, roles.values, nullptr)
                 : KSDuration(0);
    // Only attacks that end in the future add to the march: 90 minutes of marching with engaged
    // units busy for another 20 gives 110. An end already past must not shorten the estimate.
    if (situation.latestAttackEnd > roles.now)
        estimate = estimate + (situation.latestAttackEnd - roles.now);
    return estimate;
}

// On time means equal to the minute: against an estimate of 60, 60 minutes left is on time, 61 is
// ahead and 59 is behind.
int32_t ComputeScheduleStatus(KSDuration left, KSDuration estimate) {
    if (left == estimate)
        return TaskAdvance::kOnTime;
    return IsUnsignedGreater(left, estimate) ? TaskAdvance::kAheadOfSchedule : TaskAdvance::kBehindSchedule;
}

// Wider than enemy contact alone: an attack underway or a reaction by the force or one of its
// units also takes the advance off the free-march branches.
bool HasContact(const ScenForceSituation& situation) {
    return situation.IsInContactHere() || situation.IsInContactAtObjective() || situation.attackUnderway ||
           situation.unitReacting || situation.subjectReacting;
}

// The new formation goes in together with the full-depth and rebuild flags, and the verdict is
// handed back so that callers report the change they have just made.
int32_t ChangeFormation(ScenTask& task, int32_t formation) {
    task.SetFormationType(formation);
    task.SetFullDepth(true);
    task.SetRebuildFormation(true);
    return kReassessOrdersChanged;
}

// A force that is reacting, retreating or routing is not free, which keeps the support halt from
// overriding what it is doing.
bool IsFree(const ScenRealForce& force) {
    const int32_t rout = force.GetRoutStatus();
    return force.GetReactionStatus() == kReactionNone && rout != kRoutRetreating && rout != kRoutRouting;
}

// A late force moves its task's end, and with it the times of the plans above, as far as they
// can give; the objective task follows the superior's order again.
bool Retime(ScenTask& task, const AdvanceRoles& roles, const ScenForceSituation& situation,
            SlipRecords& records) {
    // Uses the task's own route type, unlike the schedule status, which is measured in
    // kEstimateMode; the two estimates can therefore differ.
    const KSDateTime newEnd = roles.now + EstimateAdvance(task, roles, situation, task.GetRouteType());
    const KSDateTime end = task.GetEndTime();
    if (newEnd <= end)
        return false;
    const KSDuration toScenarioEnd = ScenScenario::Get()->GetEndTime() - roles.mission->GetEndTime();
    const KSDuration needed = newEnd - end;
    // The delay is capped by the room between the mission's end and the scenario's end: 30 minutes
    // needed with 20 to spare asks for 20.
    const KSDuration delay = IsUnsignedGreater(toScenarioEnd, needed) ? needed : toScenarioEnd;
    if (delay.GetMinutes() <= 0)
        return false;
    ScenPlanSlippage& slippage = roles.force->GetPlanSlippage();
    // The plans may give less than was asked, and only what they give is used. The records passed
    // here are the ones ShiftTaskTimes works from below, so the slip has to be computed before any
    // time is shifted.
    const KSDuration taken = slippage.ComputeSlip(&task, delay, records);
    if (taken.GetMinutes() <= 0)
        return false;
    task.SetEndMinutes(end + taken);
    slippage.ShiftTaskTimes(false, records, roles.force);
    ScenTask* boss = roles.plan->GetBossTask();
    ScenTask* objective = roles.plan->GetObjectiveTask();
    if (boss && objective)
        objective->CopyFrom(*boss);
    return true;
}

// For a force marching freely but late. The remedies run from column formation through a quicker
// route and a higher move rate to a later end time, and OrdersChanged, once reached, outranks the
// rest.
int32_t KeepUpWithSchedule(ScenTask& task, const AdvanceRoles& roles, ScenForceSituation& situation,
                           SlipRecords& records) {
    const CKepFloat ratio = situation.forceRatioA;
    int32_t verdict = kReassessContinue;
    if (ratio >= kColumnRatio && roles.mission->GetFormationType() == kFormationUnspecified &&
        task.GetFormationType() != kFormationRoadColumn)
        verdict = ChangeFormation(task, kFormationRoadColumn);
    // Skipped when the formation has just changed, so a force gets one of the two at a look: at a
    // ratio of 5 it first goes into column, where the mission leaves the formation open, and a
    // quicker way is sought only at a later look.
    if (verdict != kReassessOrdersChanged && ratio >= kQuickerWayRatio)
        verdict = TaskDoctrine::RerouteTask(*roles.plan, task, situation.forceRating, kRouteQuickest);
    // The rate is tested first, so a random number is drawn only for a force still at the normal
    // rate.
    if (task.GetMoveRate() == kMoveRateNormal && TaskAdvance::DrawMaximumMoveRate(task)) {
        task.SetMoveRate(kMoveRateMax);
        verdict = kReassessOrdersChanged;
    }
    // Retime stands before the verdict test on purpose of effect: the end time moves even when the
    // orders have changed already, and only the verdict stays as it was. A force marching within
    // its superior's formation keeps its times.
    if (!roles.plan->IsWithinSuperiorFormation(nullptr) && Retime(task, roles, situation, records) &&
        verdict != kReassessOrdersChanged)
        verdict = kReassessRetime;
    if (verdict != kReassessOrdersChanged && verdict != kReassessRetime)
        verdict = TaskDoctrine::ResumeIfHalted(task);
    return verdict;
}

// The formation an advance on time wants, or Unspecified when it keeps its own.
int32_t WantedFormation(const ScenTask& task, const ScenTask& mission, CKepFloat ratio) {
    const int32_t missionFormation = mission.GetFormationType();
    const int32_t own = task.GetFormationType();
    // A formation set by the mission wins whatever the ratio; the column is chosen only where the
    // mission leaves it open. Unspecified is also the answer when the task already has the wanted
    // formation, which spares a needless rebuild.
    if (missionFormation == kFormationUnspecified) {
        const bool column = ratio >= kColumnRatio && own != kFormationRoadColumn;
        return column ? kFormationRoadColumn : kFormationUnspecified;
    }
    return missionFormation != own ? missionFormation : kFormationUnspecified;
}

// For a force marching freely and not late: it takes on the mission's formation and, with time in
// hand, the mission's move rate.
int32_t FollowMission(ScenTask& task, const AdvanceRoles& roles, ScenForceSituation& situation,
                      int32_t status, KSDuration left) {
    int32_t verdict = kReassessContinue;
    const int32_t formation = WantedFormation(task, *roles.mission, situation.forceRatioA);
    if (formation != kFormationUnspecified)
        verdict = ChangeFormation(task, formation);
    const int32_t rate = task.GetMoveRate();
    if (status == TaskAdvance::kAheadOfSchedule && rate != roles.mission->GetMoveRate()) {
        // The rate is set on trial, because the estimate is made from the task itself. With 90
        // minutes left, an estimate of 80 or 90 keeps the mission's rate, while 100 puts the old
        // one back.
        task.SetMoveRate(roles.mission->GetMoveRate());
        if (!IsUnsignedGreater(EstimateAdvance(task, roles, situation, kEstimateMode), left))
            verdict = kReassessOrdersChanged;
        else
            task.SetMoveRate(rate);
    }
    if (verdict != kReassessOrdersChanged)
        verdict = TaskDoctrine::ResumeIfHalted(task);
    return verdict;
}

// Being ahead of schedule shares the on-time thresholds; only a late force gets the lower ones.
const TaskAdvance::ContactThresholds& ThresholdsFor(int32_t status) {
    return status == TaskAdvance::kBehindSchedule ? TaskAdvance::kBehindScheduleThresholds
                                                  : TaskAdvance::kOnTimeThresholds;
}

// At its location a force in contact still in road column shakes out; otherwise it carries on.
int32_t ReassessOnLocation(ScenTask& task, const ScenForceSituation& situation) {
    if (!situation.IsInContactHere() || task.GetFormationType() != kFormationRoadColumn)
        return kReassessContinue;
    const int32_t verdict = TaskDoctrine::ReviewFormation(task);
    // A changed formation is reported as it is; with any other outcome the force is set going
    // again if it had halted.
    return verdict == kReassessOrdersChanged ? verdict : TaskDoctrine::ResumeIfHalted(task);
}
} // namespace

// Each late threshold is below its on-time counterpart, so a late force takes more risk: at a
// ratio of 3.5 it meets the full hasty attack, where a force on time meets only the local one.
const TaskAdvance::ContactThresholds TaskAdvance::kBehindScheduleThresholds{
    CKepFloat(3), CKepFloat(1), CKepFloat::FromRaw(2048), CKepFloat::FromRaw(1024)};
const TaskAdvance::ContactThresholds TaskAdvance::kOnTimeThresholds{
    CKepFloat(4), CKepFloat(3), CKepFloat::FromRaw(3277), CKepFloat::FromRaw(2048)};

// Clearing the route and returning keeps a force that has arrived from being set in motion again;
// the defend event takes over from there.
void TaskAdvance::PerformAction(ScenTask& task) const {
    if (IsObjectiveReached(task)) {
        ScheduleDefendEvent(task);
        task.ClearRoute();
        return;
    }
    if (!task.HasRoute())
        task.PlanRoute();
    StartMove(task);
}

int32_t TaskAdvance::Reassess(ScenTask* task) const {
    AdvanceRoles roles;
    if (!task || !roles.Read(*task))
        return kReassessContinue;
    ScenForceSituation& situation = task->GetSituation(false);
    // The last minute counts as usable: with the end at 12:00 and the time 11:30, 31 minutes are
    // left.
    const KSDuration left = (task->GetEndTime() + KSDuration(1)) - roles.now;
    const int32_t status =
        ComputeScheduleStatus(left, EstimateAdvance(*task, roles, situation, kEstimateMode));
    situation.scheduleStatus = status;
    // Planning may still leave the task without a route, so the support branch below asks again.
    if (!task->HasRoute())
        task->PlanRoute();
    if (roles.force->GetLocation() == task->GetLocation())
        return ReassessOnLocation(*task, situation);
    // For such a force this normally ends the look: Continue comes back only when a player
    // commands it, the path ahead is empty or the step length is not positive.
    if (IsLargeSupportForce(*roles.force) && IsFree(*roles.force) && task->HasRoute()) {
        KSRouteOutput ahead;
        task->GetRoutePathBeyond(ahead, 0);
        if (const int32_t verdict = HaltSupportForceShort(*task, ahead); verdict != kReassessContinue)
            return verdict;
    }
    SlipRecords records;
    const bool contact = HasContact(situation);
    if (situation.subjectMovedRecently && !contact) {
        if (status == kBehindSchedule)
            return KeepUpWithSchedule(*task, roles, situation, records);
        return FollowMission(*task, roles, situation, status, left);
    }
    // A stopped force without contact marches on only above the ratio; at exactly 7 it goes to the
    // contact decision like the weaker ones.
    if (!situation.subjectMovedRecently && !contact && situation.forceRatioA > kGoOnRatio)
        return ResumeIfHalted(*task);
    return DecideUnderContact(*task, records, ThresholdsFor(status));
}

bool TaskAdvance::IsLargeSupportForce(const ScenRealForce& force) {
    return IsSupportClass(force) && GetSupportReach(force) >= kLargeSupportRange;
}

int32_t TaskAdvance::GetSupportReach(const ScenRealForce& force) {
    const int32_t own = GetOwnReach(force);
    // A support force without reach of its own is measured by its guns. With sub-units reaching
    // 4000 and 11000 metres it gets 11000, but 4000, and so no longer a large one, if the farther
    // guns are off the map.
    if (own > 0 || !IsSupportClass(force))
        return own;
    int32_t reach = 0;
    for (const CKepIDPtr<ScenRealForce>& entry : force.GetSubUnits())
        if (const ScenRealForce* guns = entry.Get(); guns && guns->IsOnMap() && IsSupportClass(*guns))
            reach = std::max(reach, GetOwnReach(*guns));
    return reach;
}

bool TaskAdvance::DrawMaximumMoveRate(const ScenTask& task) {
    // Drawn before the checks, so a number is used up even when the answer is no for lack of a
    // commander or group values; moving it would shift the later draws.
    const CKepFloat draw = KSRandom::Next();
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!commander || !values)
        return false;
    // The fatigue rating places the factor between the tired and the fresh end, and the
    // commander's rating times that factor is the highest draw that still passes.
    const CKepFloat freshness =
        FixedInterpolate(values->ratings[ForceGroupValues::kFatigue], kTiredFactor, kFreshFactor, 1);
    return draw <= commander->GetRating3() * freshness;
}
