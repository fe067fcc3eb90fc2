#include "ai/planning/DeploymentState.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/FormationChangeCost.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr CKepFloat kRestFatigue = FixedRaw(2867);
constexpr CKepFloat kRestTarget = FixedRaw(2048);
constexpr CKepFloat kRestRecoveryRate = FixedRaw(2744);
constexpr CKepFloat kFatiguePoints = CKepFloat(1000);
constexpr CKepFloat kCohesionTarget = FixedRaw(3277);
constexpr CKepFloat kCohesionRecoveryRate = FixedRaw(61);
const KSDuration kLeastRecovery(10);

// Some but not all of the counted guards are recovering, and at least one in the given way.
bool ArePartlyRecovering(const ScenForceSituation& situation, int32_t recovering) {
    return situation.guardCount != 0 && recovering != 0 &&
           situation.guardCount > situation.reorgingCount + situation.restingCount;
}

bool IsRecovering(const ScenRealForce& force) {
    const int32_t reaction = force.GetReactionStatus();
    return reaction == kReactionReorging || reaction == kReactionResting;
}

// The guard recovers under the task's present orders: its plan was made from the task as it
// stands. Laid out again, the formation would only send it those orders afresh; a recovering
// force takes a changed order as a new plan, which ends its recovery, so at its next look it
// begins again, and the task's force, seeing it recover, would lay out its formation again, every
// few minutes, with a round of orders for every sub-unit each time.
bool RecoversUnderPresentOrders(const ScenRealForce& guard, const ScenTask& task) {
    const ScenTask* current = guard.GetCurrentTask();
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    return plan && plan->GetBossTask() == &task && plan->GetSchedulingState() >= task.GetChangeRevision();
}

// Whether a guard of the task's formation recovers without the task's present orders.
bool HasGuardRecoveringWithoutPresentOrders(const ScenTask& task) {
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return true;
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* guard = entry.Get();
        const ScenRealForce* subject = guard ? guard->GetSubject() : nullptr;
        if (subject && guard->GetRole() < kRoleLineFiller && IsRecovering(*subject) &&
            !RecoversUnderPresentOrders(*subject, task))
            return true;
    }
    return false;
}

// A moving or assaulting force, or one not yet deployed, rebuilds its formation around the
// guards that recover.
int32_t RebuildAroundRecovering(ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const int32_t type = task.GetTaskType();
    if (type != kTaskMove && type != kTaskAssault &&
        !(values && values->meanDeployment < kDeploymentDeployed))
        return kReassessContinue;
    if (!HasGuardRecoveringWithoutPresentOrders(task))
        return kReassessContinue;
    task.SetRebuildFormation(true);
    return kReassessOrdersChanged;
}

// Less supply, slower rest.
CKepFloat SupplyFactor(CKepFloat supply) {
    if (supply == CKepFloat())
        return FixedRaw(1024);
    return supply <= FixedRaw(1024) ? FixedRaw(2048) : kFixedOne;
}

// The force sets off from its reorganisation in a new formation, which costs a tenth of its
// cohesion. Reorganised only to the target, it fell short of it again at once, and the next plan
// of its advance halted it again: a pause every ten minutes, each with a round of orders. The
// quotient is rounded up, so that the change leaves the force at the target, not a step below.
constexpr CKepFloat ReorganisedCohesion() {
    const int64_t scaled = int64_t{kCohesionTarget.GetRaw()} * CKepFloat::kOne;
    const int64_t kept = kFormationChangeKept.GetRaw();
    return CKepFloat::FromRaw(static_cast<int32_t>((scaled + kept - 1) / kept));
}
static_assert((ReorganisedCohesion() * kFormationChangeKept).GetRaw() == kCohesionTarget.GetRaw());

// A recovery lasts ten minutes at least: one that ended in the minute it began would hand the
// force back to its standing orders, still worn, and the next look would start another, over and
// over, each with a round of orders for every unit below.
KSDateTime RecoveryEnd(const ScenTask& objective, KSDuration recovery) {
    return std::min(ScenScenario::NowOrStart() + kOneMinute + std::max(recovery, kLeastRecovery),
                    objective.GetEndTime());
}

// Starts the recovery task; on success the force takes up the reaction and its superior looks at
// its own task sooner.
int32_t StartRecovery(ScenMissionPlan& plan, ScenTask* recovery, int32_t reaction) {
    ScenRealForce* force = plan.GetForce();
    if (!recovery || !force || force->GetPlanScheduling().StartTask(&plan, recovery, 1) != 0)
        return kReassessContinue;
    force->SetReactionStatus(reaction);
    TaskDoctrine::HastenSuperiorReassessment(*force, TaskDoctrine::kSuperiorHaste);
    return kReassessReplan;
}

// A recovery task of the plan's force where it stands, on the objective's limits, in place, from
// the next minute to the end.
ScenTask* CreateRecoveryTask(ScenMissionPlan& plan, int32_t type, const KSDateTime& end) {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!force || !objective)
        return nullptr;
    ScenTask* task = force->GetPlanScheduling().CreateTask(force, type, &plan, ScenTask::kClassStanding);
    if (!task)
        return nullptr;
    if (const ScenForceGroup* core = plan.GetCoreForceGroup(); core && task->GetForceGroup())
        core->CopyTo(*task->GetForceGroup());
    const ForceGroupValues* values = task->GetForceGroupValues(true);
    task->SetStartStrength(values ? values->personnel : 0);
    task->SetLocation(force->GetLocation());
    task->CopyLimitsFrom(*objective);
    task->SetPriority(objective->GetPriority());
    TakeFormationFrom(*task, *objective);
    task->SetFormationType(kFormationInSitu);
    task->SetStartMinutes(ScenScenario::NowOrStart() + kOneMinute);
    task->SetEndMinutes(end);
    return task;
}

bool IsDefendingUnderEnemy(const ScenTask& task, const ScenRealForce& force, const ScenTask* mission) {
    if (!mission || mission->GetTaskType() != kTaskDefend)
        return false;
    const ScenSideIntel* intel = force.GetSideIntel();
    const GridLoc cell(task.GetLocation());
    return intel && intel->GetLayer12At(cell) != 0 && intel->GetLayer4At(cell) == 0;
}

// A force resting on its way to a Delay is not giving ground: a fall-back along the objective's
// route would end the rest and march it off alone, ahead of the forces it screens, to its delay
// position or back to where that route began.
bool IsDelayingElsewhere(const ScenTask* objective, const ScenTask* mission) {
    return objective && mission && objective->GetTaskType() == kTaskDelay &&
           mission->GetLocation() != objective->GetLocation() && mission->GetTaskType() != kTaskAttack &&
           mission->GetTaskType() != kTaskProbe && mission->GetTaskType() != kTaskRest;
}
} // namespace

int32_t TaskDoctrine::CheckCurrentTask(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!force || !plan || !plan->GetObjectiveTask())
        return kReassessContinue;
    for (const auto check : {&CheckRest, &CheckReorg})
        if (const int32_t verdict = check(task); verdict != kReassessContinue)
            return verdict;
    const ScenTask* mission = plan->GetMissionTask();
    if (IsDelayingElsewhere(plan->GetObjectiveTask(), mission)) {
        if (const int32_t verdict = CheckDelayFallBack(task); verdict != kReassessContinue)
            return verdict;
    } else {
        for (const auto check : {&CheckWithdraw, &CheckAbandonMission})
            if (const int32_t verdict = check(task); verdict != kReassessContinue)
                return verdict;
        if (IsDefendingUnderEnemy(task, *force, mission))
            return kReassessReplan;
    }
    if (const int32_t verdict = CheckSupportPositions(task); verdict != kReassessContinue)
        return verdict;
    return RefaceTowardEnemy(task, 1);
}

int32_t TaskDoctrine::CheckRest(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    if (!force || !plan || plan->CheckCoreGroup() || force->IsUnderTaskType(kTaskAttack, nullptr) ||
        force->IsUnderTaskType(kTaskProbe, nullptr))
        return kReassessContinue;
    const ScenForceSituation& situation = task.GetSituation(false);
    const CKepFloat readiness = FixedInterpolate(situation.forceRating, FixedRaw(3072), FixedRaw(5120), 1);
    const CKepFloat fatigue = force->GetFatigue();
    const CKepFloat draw = KSRandom::Next();
    const bool drawnToRest = fatigue > kRestFatigue && draw < fatigue * readiness;
    const bool allRecovering = situation.guardCount != 0 && situation.restingCount != 0 &&
                               situation.guardCount == situation.reorgingCount + situation.restingCount;
    if (drawnToRest || allRecovering)
        if (const int32_t verdict = StartRest(task); verdict != kReassessContinue)
            return verdict;
    return ArePartlyRecovering(situation, situation.restingCount) ? RebuildAroundRecovering(task)
                                                                  : kReassessContinue;
}

int32_t TaskDoctrine::CheckReorg(ScenTask& task) {
    const ScenForceSituation& situation = task.GetSituation(false);
    if (IsForceWorn(task))
        if (const int32_t verdict = StartReorg(task); verdict != kReassessContinue)
            return verdict;
    return ArePartlyRecovering(situation, situation.reorgingCount) ? RebuildAroundRecovering(task)
                                                                   : kReassessContinue;
}

int32_t TaskDoctrine::StartRest(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!values || !objective)
        return kReassessContinue;
    const CKepFloat excess = values->ratings[ForceGroupValues::kFatigue] - kRestTarget;
    if (excess <= CKepFloat())
        return kReassessContinue;
    const CKepFloat fitness =
        FixedInterpolate(values->ratings[ForceGroupValues::kFitness], FixedRaw(3072), FixedRaw(5120));
    const CKepFloat rate = kRestRecoveryRate * fitness * SupplyFactor(values->supplyRatio);
    const KSDuration rest(rate > CKepFloat() ? ToInt(excess * kFatiguePoints / rate) : 0);
    return StartRecovery(*plan, CreateRestTask(*plan, RecoveryEnd(*objective, rest)), kReactionResting);
}

int32_t TaskDoctrine::StartReorg(ScenTask& task) {
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenRealForce* force = task.GetSubjectForce();
    if (!values || !objective || !force)
        return kReassessContinue;
    const CKepFloat cohesion = values->ratings[ForceGroupValues::kCohesion];
    if (cohesion >= kCohesionTarget)
        return kReassessContinue;
    const ScenCommander* commander = force->GetCommander();
    const CKepFloat leadership =
        FixedInterpolate(commander ? commander->GetRating1() : CKepFloat(), FixedRaw(3277), FixedRaw(4915));
    const CKepFloat effectiveness =
        FixedInterpolate(force->GetEffectiveness(), FixedRaw(3277), FixedRaw(4915));
    const CKepFloat training =
        FixedInterpolate(values->ratings[ForceGroupValues::kTraining], FixedRaw(2048), FixedRaw(6144));
    // Cohesion comes back at half pace in clear daylight, as the minutes of standing give it.
    const CKepFloat rate = kCohesionRecoveryRate * leadership * effectiveness * training *
                           ScenDefendEvent::GetDaylightFactor(*force);
    const KSDuration reorg(ToInt((ReorganisedCohesion() - cohesion) / rate));
    return StartRecovery(*plan, CreateReorgTask(*plan, RecoveryEnd(*objective, reorg)), kReactionReorging);
}

ScenTask* TaskDoctrine::CreateRestTask(ScenMissionPlan& plan, const KSDateTime& end) {
    ScenTask* task = CreateRecoveryTask(plan, kTaskRest, end);
    if (task)
        task->SetHHourMinutes(task->GetStartTime());
    return task;
}

ScenTask* TaskDoctrine::CreateReorgTask(ScenMissionPlan& plan, const KSDateTime& end) {
    ScenTask* task = CreateRecoveryTask(plan, kTaskReorg, end);
    if (task) {
        task->SetMoveRate(kMoveRateMax);
        task->SetHHourFrom(*plan.GetObjectiveTask());
    }
    return task;
}
