#include "ai/tasks/TaskDoctrine.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FireSupportCalls.h"
#include "ai/planning/StaffBasics.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The enemy's distance counts this much more than it is.
constexpr int32_t kDistanceAllowance = 150;
constexpr CKepFloat kLeastNearness = CKepFloat::FromRaw(410); // 0.1
// Enemies near an attack of the side are the attack's business, unless this force attacks: within
// 0.71 of a grid cell.
constexpr CKepFloat kAttackNearShare = CKepFloat::FromRaw(2908);
constexpr CKepFloat kAttackPriority = CKepFloat::FromRaw(6144); // 1.5
constexpr CKepFloat kOtherPriority = CKepFloat::FromRaw(3072);  // 0.75
constexpr CKepFloat kFortifiedFactor = CKepFloat::FromRaw(614); // 0.15
constexpr CKepFloat kHardFactor = CKepFloat::FromRaw(2744);     // 0.67
// Enemy strength at its cell raises or lowers its priority.
constexpr CKepFloat kStrongBonus = CKepFloat::FromRaw(1638); // 0.4
constexpr CKepFloat kFairBonus = CKepFloat::FromRaw(819);    // 0.2
constexpr int32_t kStrongEnemy = 400;
constexpr int32_t kFairEnemy = 200;
constexpr int32_t kWeakEnemy = 60;
constexpr int32_t kFeebleEnemy = 30;
constexpr int32_t kAfvWeight = 10;
// Sub-units are committed against an enemy up to four times its strength.
constexpr int32_t kCommitmentLimit = 4;
constexpr CKepFloat kLeastUse = CKepFloat::FromRaw(410); // 0.1
constexpr CKepFloat kUseSpan = CKepFloat::FromRaw(3686); // 0.9
// A fire mission lasts a minute per 200 metres to the enemy, at most 10, stretched or shortened by
// the firer's fatigue and training, never beyond 15.
constexpr int32_t kMetresPerMissionMinute = 200;
constexpr int32_t kLongestFlight = 10;
constexpr int32_t kLongestMission = 15;
// Rates of fire by the distance to an enemy that assaults or reorganises, and to any other.
constexpr int32_t kRapidFireRange = 300;
constexpr int32_t kCloseFireRange = 1500;
constexpr int32_t kOtherFireRange = 500;

CKepFloat GetBasePriority(int32_t taskType) {
    switch (taskType) {
    case kTaskProbe:
    case kTaskAttack:
        return kAttackPriority;
    case kTaskSecure:
    case kTaskSecureBridge:
    case kTaskOnCallSupport:
    case kTaskDefend:
    case kTaskDenyBridge:
        return CKepFloat(1);
    default:
        return kOtherPriority;
    }
}

bool IsAssaulting(const ScenIntelEnemyForce& enemy) {
    return enemy.GetTaskType() == kTaskAssault || enemy.GetTaskType() == kTaskReorg;
}

// How much the enemy's state and posture matter: one that assaults counts fully, one that falls
// back, digs in or is armoured less.
CKepFloat ApplyPriorityFactors(CKepFloat priority, const ScenIntelEnemyForce& enemy) {
    if (!IsAssaulting(enemy))
        priority = priority * kFixedHalf;
    const int32_t status = enemy.GetRoutStatus();
    if (IsRetreatingStatus(status))
        priority = priority * kFixedThreeQuarters;
    else if (IsRoutedStatus(status))
        priority = priority * kFixedHalf;
    switch (enemy.GetDeployment()) {
    case kDeploymentDeployed:
        priority = priority * kFixedThreeQuarters;
        break;
    case kDeploymentDugIn:
        priority = priority * kFixedHalf;
        break;
    case kDeploymentEntrenched:
        priority = priority * kFixedQuarter;
        break;
    case kDeploymentFortified:
        priority = priority * kFortifiedFactor;
        break;
    default:
        break;
    }
    const EstabForce* estab = enemy.GetEstabForce();
    const int32_t target = estab ? estab->GetFigures().targetClass : -1;
    if (target == kTargetHard)
        priority = priority * kHardFactor;
    else if (target == kTargetMixed && enemy.GetDeployment() == kDeploymentUndeployed)
        priority = priority * kFixedThreeQuarters;
    return priority;
}

// The enemy's strength at its cell as the side believes it: its total, or ten per armoured vehicle
// when that is more.
int32_t GetEnemyStrength(const ScenSideIntel* intel, const ScenIntelEnemyForce& enemy) {
    if (!intel)
        return 0;
    const GridLoc cell(enemy.GetLocation());
    return std::max<int32_t>(intel->GetLayer12At(cell), kAfvWeight * intel->GetLayer8At(cell));
}

CKepFloat GetStrengthAdjustment(int32_t strength) {
    if (strength > kStrongEnemy)
        return kStrongBonus;
    if (strength > kFairEnemy)
        return kFairBonus;
    if (strength < kFeebleEnemy)
        return -kStrongBonus;
    if (strength < kWeakEnemy)
        return -kFairBonus;
    return {};
}

// How useful one more sub-unit is against the enemy: fully while the committed fire stays within
// its strength, falling to a tenth at four times it; the first one counts twice.
CKepFloat GetUsefulness(int32_t committed, int32_t added, int32_t strength) {
    const CKepFloat ratio = CKepFloat(committed + added) / CKepFloat(strength);
    CKepFloat use = CKepFloat(1);
    if (ratio >= CKepFloat(kCommitmentLimit))
        use = kLeastUse;
    else if (ratio > CKepFloat(1))
        use = kLeastUse + kUseSpan * (CKepFloat(kCommitmentLimit) - ratio) / CKepFloat(3);
    if (committed == 0)
        use = use * CKepFloat(2);
    return std::clamp(use, kLeastUse, CKepFloat(1));
}

int32_t ChooseRateOfFire(const ScenIntelEnemyForce& enemy, int32_t distance) {
    if (IsAssaulting(enemy)) {
        if (distance <= kRapidFireRange)
            return kRateOfFireRapid;
        return distance <= kCloseFireRange ? kRateOfFireNormal : kRateOfFireSlow;
    }
    return distance <= kOtherFireRange ? kRateOfFireNormal : kRateOfFireSlow;
}

// Turns the sub-unit's current task into a fire mission on the enemy at a rate by how close the
// enemy is to the force.
void AssignFireMission(ScenRealForce& unit, const ScenIntelEnemyForce& enemy, int32_t distance) {
    ScenRealForce* real = enemy.GetRealForce();
    const KSPoint<int32_t> target = real ? real->GetLocation() : enemy.GetLocation();
    if (AssignFireMission(unit, real, target, {kLongestFlight, kLongestMission}))
        unit.GetCurrentTask()->SetRateOfFire(ChooseRateOfFire(enemy, distance));
}

// Turns free engaging sub-units on the enemy while their draws pass, they reach it and the fire
// committed stays below four times its strength; answers how many were tasked.
int32_t TaskSubUnits(std::vector<SupportUnitEntry>& engaging, const ScenIntelEnemyForce& enemy,
                     CKepFloat priority, int32_t strength, int32_t distance) {
    int32_t committed = 0;
    int32_t tasked = 0;
    for (SupportUnitEntry& entry : engaging) {
        if (committed >= kCommitmentLimit * strength)
            break;
        ScenRealForce* unit = entry.force.Get();
        if (entry.allocated || !unit)
            continue;
        const int32_t added = unit->GetValueByIndex(1);
        const CKepFloat chance = (entry.weight * priority) * GetUsefulness(committed, added, strength);
        if (KSRandom::Next() > chance || !IsInFireRange(*unit, enemy.GetLocation()))
            continue;
        committed += added;
        entry.allocated = true;
        ++tasked;
        AssignFireMission(*unit, enemy, distance);
    }
    return tasked;
}

} // namespace

bool ThreatDistanceLess::operator()(const ScenIntelEnemyForce* a, const ScenIntelEnemyForce* b) const {
    return SquaredDistanceBetween(a->GetLocation(), from) < SquaredDistanceBetween(b->GetLocation(), from);
}

CKepFloat TaskDoctrine::GetEngagementPriority(const ScenTask& task, const ScenIntelEnemyForce& enemy,
                                              int32_t reach) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return {};
    const int32_t distance = DistanceBetween(force->GetLocation(), enemy.GetLocation()) + kDistanceAllowance;
    const CKepFloat nearness =
        reach > 0 ? CKepFloat(1) - CKepFloat(distance) / CKepFloat(reach) : CKepFloat();
    const CKepFloat priority =
        ApplyPriorityFactors(std::max(nearness, kLeastNearness) * GetBasePriority(task.GetTaskType()), enemy);
    const int32_t strength = GetEnemyStrength(force->GetSideIntel(), enemy);
    return std::clamp(priority + GetStrengthAdjustment(strength), CKepFloat(), CKepFloat(1));
}

void TaskDoctrine::EngageEnemies(ScenTask& task, std::vector<ScenIntelEnemyForce*>& enemies,
                                 std::vector<SupportUnitEntry>& engaging, int32_t strikes, int32_t reach) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenSide* side = force ? force->GetSide() : nullptr;
    if (!side)
        return;
    const KSPoint<int32_t> here = force->GetLocation();
    if (enemies.size() >= 2)
        std::stable_sort(enemies.begin(), enemies.end(), ThreatDistanceLess{here});
    const bool attacking =
        force->IsDoingTaskType(kTaskAttack) || force->IsUnderTaskType(kTaskAttack, nullptr);
    const int32_t attackNear = ToInt(kAttackNearShare * CKepFloat(GetGridCellSize()));
    const ScenSideIntel* intel = force->GetSideIntel();
    auto freeUnits = static_cast<int32_t>(engaging.size());
    int32_t strikesLeft = strikes;
    for (ScenIntelEnemyForce* enemy : enemies) {
        if (freeUnits <= 0 && strikes <= 0)
            break;
        if (!attacking && side->HasAttackTaskNear(enemy->GetLocation(), attackNear))
            continue;
        const int32_t distance = DistanceBetween(here, enemy->GetLocation()) + kDistanceAllowance;
        const CKepFloat priority = GetEngagementPriority(task, *enemy, reach);
        freeUnits -= TaskSubUnits(engaging, *enemy, priority, GetEnemyStrength(intel, *enemy), distance);
        for (int32_t attempt = 0; attempt < strikesLeft; ++attempt) {
            if (KSRandom::Next() > priority)
                continue;
            const KSPoint<int32_t> aim = LeadStrikeAim(*side, *enemy);
            CKepDatabase* database = task.GetDatabase();
            if (!database || (enemy->GetSpeed() > CKepFloat() && !HasStrikeSpotter(*side, aim)))
                continue;
            RequestStrike(*database, *side, aim, StaffNow() + side->GetStrikeDelay());
            --strikesLeft;
        }
    }
}
