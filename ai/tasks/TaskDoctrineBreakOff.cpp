#include "ai/planning/DeploymentState.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr CKepFloat kLimitPressure = CKepFloat(2);
constexpr CKepFloat kUnderAttack = FixedRaw(2048);
constexpr CKepFloat kUnderProbe = FixedRaw(3072);
constexpr CKepFloat kJudgementSpread = FixedRaw(27320);
constexpr CKepFloat kContactAtObjective = FixedRaw(6144);
// A group that has lost no more than this lately does not give up its mission.
constexpr CKepFloat kLeastLossesToAbandon = CKepFloat(2);
// Plan task types of a withdrawal's own moves, which do not break off again.
constexpr int32_t kWithdrawalMoveA = 12;
constexpr int32_t kWithdrawalMoveB = 13;

CKepFloat Determination(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating3() : CKepFloat();
}

CKepFloat Judgement(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating5() : CKepFloat();
}

CKepFloat Clamped(CKepFloat value) {
    return std::clamp(value, CKepFloat(), kFixedOne);
}

// How readily a force in its posture gives up its ground.
CKepFloat BreakOffPostureFactor(int32_t deployment) {
    switch (deployment) {
    case kDeploymentDeployed:
        return FixedRaw(3072);
    case kDeploymentDugIn:
        return FixedRaw(819);
    case kDeploymentEntrenched:
        return FixedRaw(205);
    case kDeploymentFortified:
        return FixedRaw(41);
    default:
        return kFixedOne;
    }
}

// The break-off chance before the balance of forces: a weak situation, an undetermined commander,
// a shallow posture and losses raise it; attacking lowers it.
CKepFloat BreakOffFactors(ScenTask& task, const ScenRealForce& force, const ScenForceSituation& situation) {
    const CKepFloat attack = force.IsUnderTaskType(kTaskAttack, nullptr)  ? kUnderAttack
                             : force.IsUnderTaskType(kTaskProbe, nullptr) ? kUnderProbe
                                                                          : kFixedOne;
    const CKepFloat rating = FixedInterpolate(situation.forceRating, FixedRaw(2048), FixedRaw(6144), 1);
    const CKepFloat determination = FixedInterpolate(Determination(force), FixedRaw(3277), FixedRaw(4915), 1);
    return rating * determination * BreakOffPostureFactor(force.GetDeployment()) *
           TaskDoctrine::GetCasualtyPressure(task) * attack;
}

// A commander of poor judgement misreads the balance either way, by the first draw.
CKepFloat DrawJudgementTerm(const ScenRealForce& force) {
    const CKepFloat term = (kFixedOne - Clamped(Judgement(force))) / kJudgementSpread;
    return KSRandom::Next() < FixedRaw(2048) ? -term : term;
}

bool IsUnderPressure(const ScenRealForce& force) {
    if (!force.IsAutonomous())
        return false;
    const ScenSideIntel* intel = force.GetSideIntel();
    return (intel && intel->GetLayer13At(GridLoc(force.GetLocation())) != 0) ||
           force.GetRecentCasualties() > CKepFloat();
}

// Outmatched and in contact, here or at the objective.
bool IsPressedByTheEnemy(const ScenForceSituation& situation) {
    return situation.forceRatioA < kFixedOne &&
           (situation.IsInContactHere() || situation.IsInContactAtObjective());
}

bool IsStaffHeldBack(const ScenRealForce& force) {
    const ScenHumanPlayer* player = force.GetHumanPlayer();
    if (!player || player->GetStaffSupport() != ScenHumanPlayer::kNoStaffSupport)
        return false;
    return player->GetPreferenceA() == 2 || player->GetPreferenceA() == 3;
}

bool IsShaken(const ScenRealForce& force, const ScenForceSituation& situation) {
    return force.GetRoutStatus() >= kRoutRetreating || situation.retreatingCount > 0 ||
           situation.routingCount > 0 || situation.withdrawingCount > 0;
}

bool IsExemptFromWithdrawal(const ScenTask& task, const ScenRealForce& force, const ScenMissionPlan& plan) {
    const int32_t phase = task.GetPlanTaskType();
    if (force.IsUnderTaskType(kTaskWithdraw, nullptr) &&
        (phase == kWithdrawalMoveA || phase == kWithdrawalMoveB))
        return true;
    return force.IsDoingTaskType(kTaskAssault) && plan.CheckCoreGroup();
}

// The balance term for a withdrawal: from 1.0 at no strength to 0.01 at parity, the perceived
// ratio raised for a disordered formation.
CKepFloat InferiorityToWithdraw(const ScenForceSituation& situation) {
    const CKepFloat disorder = situation.disorderRatio == CKepFloat()
                                   ? kFixedOne
                                   : FixedInterpolate(situation.disorderRatio, kFixedOne, FixedRaw(6144), 1);
    return FixedInterpolate(Clamped(situation.forceRatioA * disorder), FixedRaw(41), kFixedOne, 1);
}

// The second draw decides against the chance.
bool DrawsBreakOff(CKepFloat chance) {
    return !(KSRandom::Next() > chance);
}

int32_t PersonnelNow(const ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

// The enemy's total strength at the task's place against the group's men, held to 0..1; a group
// without men counts as matched.
CKepFloat EnemyShareAt(const ScenTask& task, const ScenRealForce& force, int32_t personnel) {
    if (personnel == 0)
        return kFixedOne;
    const ScenSideIntel* intel = force.GetSideIntel();
    const int32_t enemy = intel ? intel->GetLayer12At(GridLoc(task.GetLocation())) : 0;
    return Clamped(CKepFloat(enemy) / CKepFloat(personnel));
}

bool IsGroundTask(int32_t type) {
    return type == kTaskAssault || type == kTaskMove || type == kTaskSecure || type == kTaskDefend;
}

// A force holding or defending on a standing task of its own, as giving up a mission leaves it, has
// no mission left to give up: giving it up again would only choose another place to defend and send
// every unit below fresh orders, at every look.
bool HasNoMissionToGiveUp(const ScenMissionPlan& plan) {
    const ScenTask* mission = plan.GetMissionTask();
    return mission && mission->GetTaskClass() == ScenTask::kClassStanding &&
           (mission->GetTaskType() == kTaskDefend || mission->GetTaskType() == kTaskHold);
}
} // namespace

int32_t TaskDoctrine::CheckWithdraw(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    if (!force || !plan || IsStaffHeldBack(*force))
        return kReassessContinue;
    const ScenForceSituation& situation = task.GetSituation(false);
    if (!IsUnderPressure(*force) && (!IsPressedByTheEnemy(situation) || !IsShaken(*force, situation)))
        return kReassessContinue;
    if (IsExemptFromWithdrawal(task, *force, *plan))
        return kReassessContinue;
    const CKepFloat factors = BreakOffFactors(task, *force, situation);
    CKepFloat chance = factors * (InferiorityToWithdraw(situation) + DrawJudgementTerm(*force));
    if (situation.IsInContactAtObjective())
        chance = chance * kContactAtObjective;
    return DrawsBreakOff(chance) ? WithdrawFromContact(task) : kReassessContinue;
}

int32_t TaskDoctrine::CheckAbandonMission(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !plan || !values || values->casualties <= kLeastLossesToAbandon ||
        HasNoMissionToGiveUp(*plan))
        return kReassessContinue;
    const ScenForceSituation& situation = task.GetSituation(false);
    if (!IsUnderPressure(*force) && !IsPressedByTheEnemy(situation))
        return kReassessContinue;
    const CKepFloat factors = BreakOffFactors(task, *force, situation);
    const CKepFloat chance = factors * (kFixedOne - situation.forceRatioA + DrawJudgementTerm(*force));
    if (!DrawsBreakOff(chance))
        return kReassessContinue;
    const ScenTask* mission = plan->GetMissionTask();
    return AbandonMissionAndDefend(task, kNullLocation, mission && mission->GetTaskType() == kTaskProbe);
}

CKepFloat TaskDoctrine::GetCasualtyPressure(ScenTask& task) {
    const ScenForceSituation& situation = task.GetSituation(false);
    if (situation.lossLimitExceeded)
        return kLimitPressure;
    const ScenRealForce* force = task.GetSubjectForce();
    const int32_t start = task.GetStartStrength();
    const int32_t now = PersonnelNow(task);
    if (!force || start <= now)
        return kFixedOne;
    int32_t tolerance = std::max(ToInt(CKepFloat(start) * task.GetCasualtyLevel()), 1);
    tolerance = std::max(
        ToInt(CKepFloat(tolerance) * FixedInterpolate(situation.forceRating, FixedRaw(3072), FixedRaw(5120)) *
              FixedInterpolate(Determination(*force), FixedRaw(2048), FixedRaw(6144))),
        1);
    return kFixedOne + CKepFloat(start - now) / CKepFloat(tolerance);
}

bool TaskDoctrine::IsCasualtyLimitExceeded(const ScenTask& task, CKepFloat rating) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force || !task.GetForceGroupValues(false))
        return false;
    const int32_t start = task.GetStartStrength();
    const int32_t now = PersonnelNow(task);
    int32_t tolerance = ToInt(CKepFloat(start) * task.GetCasualtyLevel());
    tolerance =
        ToInt(CKepFloat(tolerance) * FixedInterpolate(Determination(*force), FixedRaw(2048), FixedRaw(6144)) *
              FixedInterpolate(rating, FixedRaw(3072), FixedRaw(5120)));
    if (IsGroundTask(task.GetTaskType()))
        tolerance = ToInt(CKepFloat(tolerance) * FixedInterpolate(EnemyShareAt(task, *force, now),
                                                                  FixedRaw(3072), FixedRaw(5120), 1));
    return std::max(start - now, 0) > tolerance;
}
