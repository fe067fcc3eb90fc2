/*
 * Decides when an attack can start and brings its H-hour forward when the forces will be ready
 * sooner. AdvanceHHour has ComputeReadyTime find the latest ready time among the attacking forces
 * and moves the H-hour there if that is earlier. IsReadyToAttack answers a separate question:
 * whether the attack can go in now. Both descend a delegated attack from plan to sub-unit plan,
 * and one sub-unit that fails settles the answer for the whole attack. The ready time is handed
 * down by reference; it stays, rises or becomes the null time, which rules out an advance.
 */
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "ai/tasks/PlanChainWalk.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAttack.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenTaskCodes.h"

using namespace attack_plan;

namespace {
// An H-hour this close ahead is kept as it is.
constexpr int32_t kLeastAdvanceMinutes = 9;
// A force nearer its place than this is in place.
constexpr int32_t kInPlaceMetres = 100;
// The ready time that says some attacking unit cannot be ready.
const KSDateTime kNullTime = KSDateTime::FromMinutes(0);

bool IsInPlace(const ScenRealForce& force, const KSPoint<int32_t>& place) {
    return (force.GetLocation() - place).IsShorterThan(kInPlaceMetres);
}

// A guard of the formation for forming up: the six guards, not the one in situ.
bool IsGuardOfFormingUp(const ScenFormationSubGroup& group) {
    // A range test: it depends on the six guard roles standing next to each other in the order of
    // the role values.
    return group.GetRole() >= kRoleAdvanceGuard && group.GetRole() <= kRoleRightGuard;
}

// Whether the guard's head reorganises on the place its mission names.
bool IsGuardReorganisedInPlace(const ScenFormationSubGroup& group) {
    const ScenRealForce* head = group.GetSubject();
    const ScenTask* current = head ? head->GetCurrentTask() : nullptr;
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // A mission can only have been found by way of a head, so the head is not null where it is
    // dereferenced.
    return mission && mission->GetTaskType() == kTaskReorg && IsInPlace(*head, mission->GetLocation());
}

// The time the force on its step of the plan will be ready, raising the ready time to it; the null
// time when the force is still on its way or cannot be ready before its step ends.
void RaiseToUnitReadyTime(const ScenMissionPlan& plan, KSDateTime& ready) {
    const ScenRealForce* force = plan.GetForce();
    const ScenTask* current = force ? force->GetCurrentTask() : nullptr;
    const int32_t step = current ? current->GetPlanTaskType() : 0;
    // A force this far along needs no more preparation, so it asks for nothing later than the
    // present.
    if (step == kAssault || step == kReorganising) {
        ready = KSDateTime::Later(ready, ScenScenario::Now());
        return;
    }
    const PlanDoctrine* reorg = PlanDoctrine::ForTaskType(kTaskReorg);
    if (step != kFormingUp || !reorg) {
        ready = kNullTime;
        return;
    }
    const KSDuration formingUp =
        reorg->GetPhaseDurationA(*current, &plan, false, current->GetRouteType(), nullptr, nullptr);
    // With a start at 10:00 and 30 minutes of forming up the force is ready at 10:29. A step
    // ending at 10:30 accepts that; one ending at 10:29 yields the null time, because the
    // comparison is strict.
    const KSDateTime unitReady = current->GetStartTime() + formingUp - kOneMinute;
    ready = unitReady < current->GetEndTime() ? KSDateTime::Later(ready, unitReady) : kNullTime;
}

// Whether the force itself assaults later in the plan, beside the sub-units' attacks: its assault
// is timed to the H-hour, and an H-hour brought forward for the sub-units alone would leave it
// behind.
bool HasOwnAssaultAhead(const ScenMissionPlan& plan) {
    const ScenTask* assault = plan.GetTaskByPlanType(ScenMissionPlan::kAssaultPhase);
    return assault && assault->GetStatus() != kTaskCompleted;
}
} // namespace

int32_t TaskAttack::AdvanceHHour(ScenTask& task) const {
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return kReassessContinue;
    const ScenTask* boss = plan->GetBossTask();
    // Under a boss task that is itself an attack or probe with an H-hour after its start, this
    // plan leaves its own H-hour alone.
    if (boss && boss->IsHHourAfterStart() && IsAttackOrProbe(boss))
        return kReassessContinue;
    if (!mission->HasHHourWindow() || HasOwnAssaultAhead(*plan))
        return kReassessContinue;
    const KSDateTime now = ScenScenario::Now();
    const KSDateTime hHour = mission->GetObjectiveTime();
    const int32_t ahead = (hHour - now).GetMinutes();
    if (ahead >= 0 && ahead <= kLeastAdvanceMinutes)
        return kReassessContinue;
    // Counting from now keeps the ready time out of the past, so an H-hour already gone by fails
    // the test below and stays. At 06:00, with the H-hour at 07:00 and the slowest force ready at
    // 06:20, the H-hour becomes 06:20.
    KSDateTime ready = now;
    ComputeReadyTime(*plan, hHour, ready);
    if (ready == kNullTime || !(ready < hHour))
        return kReassessContinue;
    mission->SetHHourMinutes(ready);
    MarkOrderChangedAt(*mission, now);
    return kReassessRetime;
}

void TaskAttack::ComputeReadyTime(const ScenMissionPlan& plan, const KSDateTime& hHour,
                                  KSDateTime& ready) const {
    const ScenTask* mission = plan.GetMissionTask();
    // A plan timed to a different H-hour leaves the ready time as it came: it neither delays the
    // advance nor rules it out.
    if (!mission || !(mission->GetObjectiveTime() == hHour))
        return;
    if (!IsDelegatedAttack(mission)) {
        RaiseToUnitReadyTime(plan, ready);
        return;
    }
    static PlanChainWalk walk;
    // The walk is static, so nested calls share it, and the step is a named local so that it lasts
    // through the recursion below. A plan that cannot be entered rules out the advance.
    const PlanChainWalk::Step step(walk, plan);
    if (!step.IsEntered()) {
        ready = kNullTime;
        return;
    }
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!IsAttackOrProbe(task))
            continue;
        const ScenRealForce* force = task->GetSubjectForce();
        const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
        const ScenMissionPlan* subPlan = opPlan ? opPlan->FindMissionPlanByTask(task) : nullptr;
        // The sub-unit must already be carrying out its plan for this very task and not be
        // reacting; otherwise no ready time can be given for the attack as a whole.
        if (!subPlan || subPlan->GetStatus() != ScenMissionPlan::kCurrent ||
            force->GetReactionStatus() != kReactionNone) {
            ready = kNullTime;
            return;
        }
        ComputeReadyTime(*subPlan, hHour, ready);
        // Stop at the null time: it is minute 0, so the next sub-unit would raise it to an
        // ordinary time and the one that cannot be ready would be forgotten.
        if (ready == kNullTime)
            return;
    }
}

bool TaskAttack::IsReadyToAttack(ScenTask& task) const {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const int32_t step = task.GetPlanTaskType();
    // Consolidation helps only a delegated attack, whose sub-units are then asked in turn. A force
    // attacking by itself must be forming up, as IsUnitReadyToAttack checks again.
    if ((step != kFormingUp && step != kConsolidation) || !force || !mission || IsReactingInRetreat(*force))
        return false;
    if (!IsDelegatedAttack(mission))
        return IsUnitReadyToAttack(task);
    static PlanChainWalk walk;
    const PlanChainWalk::Step entered(walk, *plan);
    if (!entered.IsEntered())
        return false;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* subTask = entry.Get();
        if (!subTask || !IsSubUnitAttack(*subTask))
            continue;
        const ScenRealForce* subUnit = subTask->GetSubjectForce();
        ScenTask* current = subUnit ? subUnit->GetCurrentTask() : nullptr;
        // Each sub-unit is judged by the task it is on now, not by the attack it was given, so one
        // still on an earlier step holds the whole attack back.
        if (!current || !IsReadyToAttack(*current))
            return false;
    }
    return true;
}

bool TaskAttack::IsUnitReadyToAttack(ScenTask& task) const {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (task.GetPlanTaskType() != kFormingUp || !force || !mission || IsReactingInRetreat(*force))
        return false;
    const PlanDoctrine* reorg = PlanDoctrine::ForEstabTaskType(kTaskReorg, force->GetEstabForce());
    const int32_t unhurried = mission->GetMoveRate() != kMoveRateMax ? 1 : 0;
    const KSDuration reorganising =
        reorg ? reorg->GetPhaseDurationB(task, plan, true, unhurried, nullptr, CKepFloat(1), nullptr)
              : KSDuration(0);
    // Without a doctrine for reorganising the duration is 0 and the force waits only for the start
    // of its task.
    if (ScenScenario::Now() < task.GetStartTime() + reorganising)
        return false;
    const ScenForceGroup* group = task.GetForceGroup();
    // With no sub-units to post as guards, the force's own position decides.
    if (!group || group->GetDirectSubUnits().empty())
        return IsInPlace(*force, task.GetLocation());
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return false;
    // Empty entries and other roles are passed over, so a formation without any of the six guards
    // is ready once the time above has passed.
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* guard = entry.Get();
        if (guard && IsGuardOfFormingUp(*guard) && !IsGuardReorganisedInPlace(*guard))
            return false;
    }
    return true;
}
