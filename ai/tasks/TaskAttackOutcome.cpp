#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "ai/tasks/PlanChainWalk.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAttack.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"

#include <algorithm>

using namespace attack_plan;

namespace {
// Nearer the objective than these, the attacker feels stronger by half, respectively a quarter.
constexpr int32_t kCloseMetres = 500;
constexpr int32_t kNearMetres = 1000;
constexpr CKepFloat kCloseObjectiveFactor = FixedRaw(6144);
constexpr CKepFloat kNearObjectiveFactor = FixedRaw(5120);
// The whole attack's weight against the force's own is counted from 1 to 100 times.
constexpr CKepFloat kMostWeight = CKepFloat(100);

CKepFloat Rating3(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating3() : CKepFloat();
}

CKepFloat Rating5(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating5() : CKepFloat();
}

CKepFloat Clamped(CKepFloat value) {
    return std::clamp(value, CKepFloat(), kFixedOne);
}

// A sub-unit attack fails when its force reacts, falls back or worse, or its task is no longer an
// attack; a task without a force has failed too.
bool HasSubUnitAttackFailed(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    return !force || force->GetReactionStatus() != kReactionNone ||
           force->GetRoutStatus() >= kRoutRetreating || !IsAttackOrProbe(&task);
}

// The share of the formation's guards (the in-situ guard with them) whose heads fall back or
// worse; 0 without a formation or guards.
CKepFloat FailedGuardShare(const ScenTask& task) {
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return CKepFloat();
    int32_t guards = 0;
    int32_t failed = 0;
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* group = entry.Get();
        if (!group || group->GetRole() < kRoleAdvanceGuard || group->GetRole() > kRoleInSituGuard)
            continue;
        ++guards;
        const ScenRealForce* head = group->GetSubject();
        if (head && head->GetRoutStatus() >= kRoutRetreating)
            ++failed;
    }
    return guards == 0 ? CKepFloat() : CKepFloat(failed) / CKepFloat(guards);
}

int32_t UnitCount(ScenForceGroup* group) {
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return values ? values->unitCount : 0;
}

// How many times the superior's whole attack outweighs the force's own group, 1 to 100; 1 when
// the force attacks alone or its group counts no units.
CKepFloat WeightOfWholeAttack(const ScenRealForce& force, const ScenTask& objective,
                              const ScenTask& mission) {
    const ScenMissionPlan* superiorPlan = objective.GetMissionPlan();
    if (!force.GetCurrentSuperior() || !superiorPlan || !IsAttackOrProbe(superiorPlan->GetMissionTask()))
        return kFixedOne;
    const int32_t own = UnitCount(mission.GetForceGroup());
    if (own == 0)
        return kFixedOne;
    const CKepFloat whole = CKepFloat(UnitCount(superiorPlan->GetTotalForceGroup()));
    return std::clamp(whole / CKepFloat(own), kFixedOne, kMostWeight);
}

// The force ratio the attacker feels: the situation's, less its failed guards, more near its
// objective and as part of a larger attack.
CKepFloat FeltForceRatio(const ScenRealForce& force, const ScenTask& objective, ScenTask& mission,
                         CKepFloat failedGuards) {
    CKepFloat ratio = mission.GetSituation(false).forceRatioA;
    if (failedGuards > CKepFloat())
        ratio = ratio * (kFixedOne - failedGuards);
    const KSSize<int32_t> offset = force.GetLocation() - mission.GetLocation();
    if (offset.IsShorterThan(kNearMetres))
        ratio = ratio * (offset.IsShorterThan(kCloseMetres) ? kCloseObjectiveFactor : kNearObjectiveFactor);
    return ratio * WeightOfWholeAttack(force, objective, mission);
}

// The mission group's losses against what its task tolerates; 1.0 when it tolerates none.
CKepFloat CasualtyRatio(const ScenTask& mission) {
    const ForceGroupValues* values = mission.GetForceGroupValues(false);
    const int32_t tolerated = ToInt(CKepFloat(mission.GetStartStrength()) * mission.GetCasualtyLevel());
    if (tolerated == 0)
        return kFixedOne;
    const int32_t losses = values ? ToInt(values->casualties) : 0;
    return CKepFloat(losses) / CKepFloat(tolerated);
}

// The chance that the attack presses on: the odds the ratio gives, the situation, the commander's
// determination and the losses, and his judgement either way by a draw.
CKepFloat ChanceToPressOn(const ScenRealForce& force, ScenTask& mission, CKepFloat ratio) {
    const ScenForceSituation& situation = mission.GetSituation(false);
    const CKepFloat odds =
        FixedInterpolate(PlanDoctrine::RatioToChance(FixedRaw(6144) * ratio), kFixedHalf, FixedRaw(6144));
    const CKepFloat losses =
        FixedInterpolate(Clamped(CasualtyRatio(mission)), FixedRaw(1024), FixedRaw(5120), 1);
    const CKepFloat standing = FixedInterpolate(situation.forceRating, FixedRaw(3072), FixedRaw(5120));
    const CKepFloat determination = FixedInterpolate(Rating3(force), FixedRaw(3277), FixedRaw(4915));
    CKepFloat judgement = (kFixedOne - Rating5(force)) / CKepFloat(4);
    if (KSRandom::Next() < kFixedHalf)
        judgement = -judgement;
    return Clamped(odds * standing * determination * losses + judgement);
}
// Whether more than half of the sub-unit attacks under the plan (the force's own tasks aside)
// hold their objectives, each judged by the plan its force carries it out with.
bool DoSubUnitAttacksHold(const ScenMissionPlan& plan, const ScenRealForce& force) {
    int32_t counted = 0;
    int32_t held = 0;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* subTask = entry.Get();
        if (!IsAttackOrProbe(subTask) || subTask->GetSubjectForce() == &force)
            continue;
        ++counted;
        const ScenRealForce* subUnit = subTask->GetSubjectForce();
        const ScenTask* current = subUnit ? subUnit->GetCurrentTask() : nullptr;
        const ScenMissionPlan* subPlan = current ? current->GetMissionPlan() : nullptr;
        if (subPlan && subPlan->GetBossTask() == subTask && IsAttackObjectiveHeld(subPlan))
            ++held;
    }
    return held > counted / 2;
}
} // namespace

int32_t TaskAttack::CheckSubAttacksFailing(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!force || !plan)
        return kReassessContinue;
    int32_t total = 0;
    int32_t failed = 0;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* subTask = entry.Get();
        // The headquarters' own task beside its sub-units' attacks, such as the defence it holds
        // in a last-minute attack, is no sub-unit attack: counted, it would fail for good and
        // start the plan afresh again and again.
        if (!subTask || !IsSubUnitAttack(*subTask) || subTask->GetSubjectForce() == force)
            continue;
        ++total;
        if (HasSubUnitAttackFailed(*subTask))
            ++failed;
    }
    if (failed == 0)
        return kReassessContinue;
    const CKepFloat chance = failed < total
                                 ? CKepFloat(failed) / CKepFloat(total) / CKepFloat(2) *
                                       FixedInterpolate(Rating3(*force), FixedRaw(2744), FixedRaw(5448), 1)
                                 : kFixedOne;
    if (KSRandom::Next() > chance)
        return kReassessContinue;
    RestartPlan(*force, *plan);
    return kReassessReplan;
}

int32_t TaskAttack::CheckUnderFire(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!force || !mission || !objective || task.GetPlanTaskType() == kReorganising)
        return kReassessContinue;
    if (!mission->HasReachedCasualtyLimit() || !WasRecentlyUnderIndirectFire(*force))
        return kReassessContinue;
    const CKepFloat failedGuards = FailedGuardShare(task);
    const CKepFloat ratio = FeltForceRatio(*force, *objective, *mission, failedGuards);
    if (!(ratio < plan->GetGroupValue()))
        return kReassessContinue;
    const CKepFloat chance = ChanceToPressOn(*force, *mission, ratio);
    if (!(KSRandom::Next() > chance))
        return kReassessContinue;
    const CKepFloat chanceToHold = Clamped(chance - failedGuards);
    if (!(KSRandom::Next() > chanceToHold) &&
        AbandonMissionAndDefend(task, kNullLocation, false) == kReassessReplan)
        return kReassessReplan;
    return WithdrawFromContact(task) == kReassessReplan ? kReassessReplan : kReassessContinue;
}

bool IsAttackObjectiveHeld(const ScenMissionPlan* plan) {
    const ScenRealForce* force = plan ? plan->GetForce() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!force || !objective)
        return false;
    if (force->GetLocation() == objective->GetLocation())
        return true;
    const ScenTask* current = force->GetCurrentTask();
    if (!IsAttackOrProbe(plan->GetMissionTask()) || !current || current->GetTaskType() != kTaskDefend)
        return false;
    static PlanChainWalk walk;
    const PlanChainWalk::Step step(walk, *plan);
    return step.IsEntered() && DoSubUnitAttacksHold(*plan, *force);
}
