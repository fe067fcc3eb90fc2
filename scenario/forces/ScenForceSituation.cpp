/*
 * Turns raw figures of fire, losses, strength and unit state into the answers a planner asks of a
 * task's force. The static tests apply the thresholds, and the contact queries combine the stored
 * flags without drawing again, so they stay consistent until the record is refilled. Guards go
 * through CountGuard one at a time after a Reset, and FinishDisorder must follow the last one,
 * since the ratio is not kept up as the counts grow.
 */
#include "scenario/forces/ScenForceSituation.h"

#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {
constexpr CKepFloat kPressureScale = CKepFloat(20);
constexpr CKepFloat kAssaultShare = CKepFloat::FromRaw(3072);
constexpr CKepFloat kLossShare = CKepFloat::FromRaw(41);
constexpr CKepFloat kLeastLosses = CKepFloat(2);
constexpr CKepFloat kPowerPerMan = CKepFloat::FromRaw(205);
constexpr int32_t kLeastCombatPower = 5;
// The weights of the disordered states, and three times the guards they are weighed against.
constexpr CKepFloat kHaltedWeight = CKepFloat::FromRaw(8192);
constexpr CKepFloat kBunkeringWeight = CKepFloat::FromRaw(9216);
constexpr CKepFloat kRetreatingWeight = CKepFloat::FromRaw(10240);
constexpr CKepFloat kWithdrawingWeight = CKepFloat::FromRaw(11264);
constexpr CKepFloat kRoutingWeight = CKepFloat::FromRaw(12288);
// Equal to the routing weight, so a formation wholly routing scores 1 and one wholly halted 2/3.
constexpr CKepFloat kWorstWeight = CKepFloat(3);
// Short of two to one in its favour a group is not safe from the enemy.
constexpr CKepFloat kSafeRatio = CKepFloat(2);

} // namespace

ScenForceSituation::ScenForceSituation(ScenTask& task) : m_task(&task) {
    Reset();
}

void ScenForceSituation::Reset() {
    // Assigning only the base part leaves m_task and computedAt alone; a field added to
    // ScenSituationAnswers is reset here without further code.
    static_cast<ScenSituationAnswers&>(*this) = ScenSituationAnswers{};
    latestAttackEnd = ScenScenario::NowOrStart() - kOneMinute;
}

bool ScenForceSituation::IsNearContactHere() const {
    return groupUnderFireA || groupUnderFireB || groupUnderFireC;
}

bool ScenForceSituation::IsInContactHere() const {
    return IsNearContactHere() && (groupTakingLosses || groupHasCombatPower);
}

// forceRatioA defaults to 1, below kSafeRatio, so a record that no comparison has filled reads as
// pressed.
bool ScenForceSituation::IsPressed() const {
    return IsInContactHere() || IsInContactAtObjective() || GetWeightedShare() > CKepFloat() ||
           forceRatioA < kSafeRatio;
}

bool ScenForceSituation::IsSubjectInContact() const {
    return (subjectUnderFireA || subjectUnderFireB || subjectUnderFireC) &&
           (subjectTakingLosses || subjectHasCombatPower);
}

bool ScenForceSituation::TestFirePressure(CKepFloat pressure, bool assault) {
    const CKepFloat felt = assault ? pressure * kAssaultShare : pressure;
    return felt * kPressureScale >= KSRandom::Next();
}

bool ScenForceSituation::IsTakingLosses(CKepFloat casualties, int32_t personnel) {
    if (personnel <= 0)
        return false;
    // Both limits must hold: 1 man lost of 20 is a share of 0.05 but under two men, and 2 lost of
    // 300 is about 0.007, under the share.
    return casualties / CKepFloat(personnel) >= kLossShare && casualties >= kLeastLosses;
}

bool ScenForceSituation::HasCombatPower(int32_t combatPower, int32_t personnel) {
    if (personnel <= 0)
        return false;
    return CKepFloat(combatPower) / CKepFloat(personnel) > kPowerPerMan && combatPower > kLeastCombatPower;
}

void ScenForceSituation::CountGuard(const ScenRealForce& subject) {
    ++guardCount;
    const int32_t rout = subject.GetRoutStatus();
    const int32_t reaction = subject.GetReactionStatus();
    if (reaction == kReactionNone)
        ++notReactingCount;
    // The order settles where a guard in several states belongs, so it enters at most one of the
    // five disordered counts: one both routed and withdrawing counts as routing only.
    if (IsRoutedStatus(rout)) {
        ++routingCount;
    } else if (reaction == kReactionWithdrawing) {
        ++withdrawingCount;
        return;
    } else if (IsRetreatingStatus(rout)) {
        ++retreatingCount;
    } else if (reaction == kReactionBunkeringDown) {
        ++bunkeringCount;
        return;
    } else if (rout == kRoutHalted) {
        ++haltedCount;
    }
    if (reaction == kReactionReorging)
        ++reorgingCount;
    else if (reaction == kReactionResting)
        ++restingCount;
}

void ScenForceSituation::FinishDisorder() {
    disorderedCount = routingCount + retreatingCount + haltedCount + bunkeringCount + withdrawingCount;
    if (guardCount == 0 || disorderedCount == 0)
        return;
    // With 4 guards, one routing and one halted, this is 3 + 2 = 5 against 3 * 4 = 12, a ratio of
    // about 0.42.
    const CKepFloat weighed =
        kHaltedWeight * CKepFloat(haltedCount) + kBunkeringWeight * CKepFloat(bunkeringCount) +
        kRetreatingWeight * CKepFloat(retreatingCount) + kWithdrawingWeight * CKepFloat(withdrawingCount) +
        kRoutingWeight * CKepFloat(routingCount);
    disorderRatio = std::clamp(weighed / (kWorstWeight * CKepFloat(guardCount)), CKepFloat(), CKepFloat(1));
}

bool WasRecentlyUnderIndirectFire(const ScenRealForce& force) {
    // Counted unsigned: a stamp in the future counts as long ago.
    return ScenScenario::NowOrStart() - force.GetLastIndirectFireTime() <= kOneMinute;
}
