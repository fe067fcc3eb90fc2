#include "ai/planning/DurationEstimates.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAttack.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskSecure.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
constexpr int32_t kChangedByReassessment = 5;
constexpr CKepFloat kLeastStaffFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostStaffFactor = CKepFloat::FromRaw(5120);
constexpr int32_t kInverted = 1;
const KSDuration kLeastAttackDelay(5);
const KSDuration kLeastSoonDelay(10);
const KSDuration kLeastDelay(15);
constexpr CKepFloat kWaitMinutes = CKepFloat(40);
constexpr CKepFloat kRestMinutes = CKepFloat(60);

// The plan roles whose tasks the staff watches closely.
constexpr int32_t kFirstCloseWatchRole = 2;
constexpr int32_t kLastCloseWatchRole = 3;

bool IsWatchedClosely(const ScenTask* task) {
    const int32_t role = task ? task->GetPlanTaskType() : ScenTask::kNoPlanTaskType;
    return role >= kFirstCloseWatchRole && role <= kLastCloseWatchRole;
}

bool IsUnderAttackOrProbe(const ScenRealForce& force) {
    return force.IsUnderTaskType(kTaskAttack, nullptr) || force.IsUnderTaskType(kTaskProbe, nullptr);
}

bool IsOnMissionOfAttackOrProbe(const ScenRealForce& force) {
    return force.IsMissionTaskType(kTaskAttack) || force.IsMissionTaskType(kTaskProbe);
}

// Whether the plan's attack has yet to go in: its mission's H-hour, or else its order's, lies ahead.
bool IsBeforeHHour(const ScenMissionPlan& plan) {
    const ScenTask* timed = TaskDoctrine::FindFirstTimed({plan.GetMissionTask(), plan.GetObjectiveTask()});
    return timed && timed->GetObjectiveTime() > ScenScenario::Get()->GetCurrentTime();
}

// Whether the force's staff looks into its task at all: a routing force, a task outside a whole
// plan and a plan whose objective has ended are left as they are.
bool NeedsLookAtTask(const ScenRealForce& force, const ScenTask& task, const KSDateTime& now) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective || !plan->GetMissionTask())
        return false;
    return !IsRoutedStatus(force.GetRoutStatus()) && objective->GetEndTime() > now;
}

// A staff with a better fourth rating looks again sooner: 0.75 to 1.25 of the echelon's interval.
KSDuration GetBaseReassessDelay(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating4() : CKepFloat();
    const CKepFloat factor = FixedInterpolate(rating, kLeastStaffFactor, kMostStaffFactor, kInverted);
    return GetEchelonReassessInterval(force) * factor;
}

// The base delay scaled down, kept at least to the floor.
KSDuration ScaledAtLeast(KSDuration base, CKepFloat factor, KSDuration least) {
    return std::max(base * factor, least);
}
} // namespace

void TaskDoctrine::ReassessTask(ScenReassessTaskEvent& event) const {
    ScenRealForce* force = event.GetForce();
    // A check that starts the plan afresh deletes the old plan's tasks, this one among them.
    const CPtr<ScenTask> task = force ? force->GetCurrentTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!task || !scenario)
        return;
    const KSDateTime now = scenario->GetCurrentTime();
    if (now == scenario->GetEndTime() || CheckRemnant(*task))
        return;
    if (force->GetPlanScheduling().ShouldOfferSurrender())
        if (ScenSide* side = force->GetSide())
            side->OfferSurrender();
    int32_t verdict = kReassessContinue;
    if (NeedsLookAtTask(*force, *task, now)) {
        verdict = JudgeTask(*force, *task);
        verdict = ActOnVerdict(*force, *task, verdict, now);
        if (!force->IsOnMap())
            return;
    }
    event.ScheduleNext(now + ComputeReassessDelay(*force, verdict) - kOneMinute);
}

int32_t TaskDoctrine::JudgeTask(ScenRealForce& force, ScenTask& task) const {
    if (const int32_t verdict = CheckCurrentTask(task); verdict != kReassessContinue)
        return verdict;
    const int32_t reaction = force.GetReactionStatus();
    if (reaction == kReactionResting)
        return kReassessContinue;
    ScenMissionPlan& plan = *task.GetMissionPlan();
    if (reaction == kReactionBunkeringDown || reaction == kReactionWithdrawing)
        if (const int32_t verdict = CheckResume(plan); verdict != kReassessContinue)
            return verdict;
    if (IsOnMissionOfAttackOrProbe(force)) {
        // An arrival held beside an attack joins it while the attack still forms up; the attack's
        // own looks never reach the arrival check, so it would otherwise wait out the mission.
        if (IsBeforeHHour(plan))
            if (const int32_t verdict = HandOverArrivals(task); verdict != kReassessContinue)
                return verdict;
        const int32_t verdict = TaskAttack::Instance().ReassessAttack(task);
        if (verdict != kReassessContinue || force.IsDoingTaskType(kTaskHold))
            return verdict;
        return Reassess(&task);
    }
    if (IsUnderAttackOrProbe(force) || force.IsUnderTaskType(kTaskWithdraw, nullptr) ||
        plan.GetMissionTask()->GetTaskType() == kTaskRest)
        return Reassess(&task);
    if (force.IsDoingTaskType(kTaskHold) && task.GetEndTime() < ScenScenario::Get()->GetEndTime())
        return Reassess(&task);
    return JudgeQuietTask(force, task);
}

// A force out of the fight asks in turn whether it has arrived, whether its secured ground needs
// it, whether it may rest, and what its own doctrine thinks.
int32_t TaskDoctrine::JudgeQuietTask(ScenRealForce& force, ScenTask& task) const {
    if (const int32_t verdict = CheckArrival(task); verdict != kReassessContinue)
        return verdict;
    const ScenTask* objective = task.GetMissionPlan()->GetObjectiveTask();
    if (objective->GetTaskType() == kTaskSecure) {
        const auto* secure =
            dynamic_cast<const TaskSecure*>(ForEstabTaskType(kTaskSecure, force.GetEstabForce()));
        if (const int32_t verdict = secure ? secure->ReassessSecure(task) : kReassessContinue;
            verdict != kReassessContinue)
            return verdict;
    }
    if (const int32_t verdict = CheckRestOpportunity(task, nullptr); verdict != kReassessContinue)
        return verdict;
    return Reassess(&task);
}

int32_t TaskDoctrine::ActOnVerdict(ScenRealForce& force, ScenTask& task, int32_t verdict,
                                   const KSDateTime& now) {
    if (verdict != kReassessReplan && RejoinHoldingSubUnits(task) == kReassessOrdersChanged)
        verdict = kReassessOrdersChanged;
    if (verdict != kReassessSoon && force.GetRoutStatus() == kRoutHalted)
        force.ResumeFromHalt();
    const bool changed = verdict == kReassessOrdersChanged || verdict == kReassessRetime;
    if (changed) {
        task.SetChangeState(kChangedByReassessment);
        task.SetChangeTime(now);
    }
    if (changed || verdict == kReassessReplan) {
        const bool retime = verdict == kReassessRetime;
        force.GetPlanScheduling().Replan(retime ? 1 : 0, retime ? 0 : 1);
    }
    return verdict;
}

KSDuration ComputeReassessDelay(const ScenRealForce& force, int32_t mode) {
    const KSDuration base = GetBaseReassessDelay(force);
    if (IsWatchedClosely(force.GetCurrentTask()))
        return ScaledAtLeast(base, kFixedQuarter, kLeastAttackDelay);
    if (mode == kReassessSoon)
        return ScaledAtLeast(base, kFixedHalf, kLeastSoonDelay);
    if (IsOnMissionOfAttackOrProbe(force) || IsUnderAttackOrProbe(force))
        return ScaledAtLeast(base, kFixedThreeQuarters, kLeastDelay);
    const CKepFloat spread = kFixedThreeQuarters + RandomFixed(kFixedHalf);
    KSDuration delay = std::max(base, kLeastDelay) + KSDuration(ToInt(kWaitMinutes * spread));
    if (force.IsResting())
        delay = delay + KSDuration(ToInt(kRestMinutes * spread));
    return delay;
}
