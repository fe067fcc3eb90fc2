/*
 * Divides a force's subordinate groups among its missions. The whole group is first measured
 * against the enemy around it, and the resulting ratio helps weigh each mission by its priority,
 * the state of its ground and the nearest known enemy. Once all weights are summed they become
 * shares of the whole strength, against which the subordinate groups are scored and handed out.
 * Each plan's total group is then copied to its core group.
 */
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// The group's rating stretches its strength between these.
constexpr CKepFloat kWeakRating = CKepFloat::FromRaw(2867);   // 0.7
constexpr CKepFloat kStrongRating = CKepFloat::FromRaw(5325); // 1.3
// The scales are square roots of the ratio or its inverse, so these bounds are reached at ratios
// of 1/4 and 4.
constexpr CKepFloat kLeastScale = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kMostScale = CKepFloat(2);
// Enemy near a mission's objective, and how far the side looks for the nearest one.
constexpr int32_t kObjectiveEnemyRange = 3000;
constexpr int32_t kEnemySearchRange = 10000;
constexpr CKepFloat kNearEnemyWeight = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kFarEnemyWeight = CKepFloat::FromRaw(10240); // 2.5
constexpr CKepFloat kLeastWeight = CKepFloat::FromRaw(410);

// Relies on the order of ControlCellState: every value from EnemySeenNow upward counts as enemy.
bool IsEnemyCell(int32_t state) {
    return state >= static_cast<int32_t>(ControlCellState::EnemySeenNow);
}
} // namespace

CKepFloat ScenPlanScheduling::GetMissionWeight(CKepFloat sortValue, int32_t cellState, CKepFloat ratio,
                                               int32_t enemyDistance) {
    // The stronger side leans on ground the enemy holds, the weaker one on ground it does not; a
    // ratio of 0 leaves both scales at their bounds.
    const bool positive = ratio > CKepFloat();
    const CKepFloat enemyScale =
        positive ? std::clamp(FixedSqrt(ratio), kLeastScale, kMostScale) : kLeastScale;
    // The test for a positive ratio also keeps this from dividing by zero.
    const CKepFloat freeScale =
        positive ? std::clamp(FixedSqrt(CKepFloat(1) / ratio), kLeastScale, kMostScale) : kMostScale;
    const bool enemyHeld = cellState == static_cast<int32_t>(ControlCellState::EnemySeenNow) ||
                           cellState == static_cast<int32_t>(ControlCellState::EnemySeenBefore);
    const bool contested = cellState == static_cast<int32_t>(ControlCellState::Contested);
    // Contested ground counts as the enemy's only for a side at least as strong as its opponent.
    const bool leansOnEnemy = enemyHeld || (contested && ratio >= CKepFloat(1));
    CKepFloat weight = sortValue * (leansOnEnemy ? enemyScale : freeScale);
    if (!enemyHeld) {
        const int32_t distance = std::clamp(enemyDistance, 1, kEnemySearchRange);
        // A distance of 5000 gives 5000 * 4096 / 10000 = 2048, or 0.5. Because of the clamp the
        // product stays below 41 million and fits 32 bits.
        const CKepFloat farness = CKepFloat::FromRaw(distance * CKepFloat::kOne / kEnemySearchRange);
        weight = weight * FixedInterpolate(farness, kNearEnemyWeight, kFarEnemyWeight);
    }
    // The weight may stray at most one point from the priority: priority 3 at ratio 4 on enemy
    // ground gives 3 * 2 = 6, cut to 4. The floor of about 0.1 keeps even priority 0 above zero,
    // so the sum of weights can be divided by.
    weight = std::clamp(weight, sortValue - CKepFloat(1), sortValue + CKepFloat(1));
    return weight <= kLeastWeight ? kLeastWeight : weight;
}

// Without a side, group values or a group subject it returns before clearing anything, and the
// plans keep the groups they had.
void ScenPlanScheduling::AllocateForcesToMissions(const PlanHandles& plans) {
    ScenRealForce& force = *m_force;
    const ScenSide* side = force.GetSide();
    const ScenOpPlan* opPlan = force.GetOpPlan();
    ScenForceGroup* group = opPlan ? opPlan->GetForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    if (!side || !values || !group->GetSubject())
        return;
    TaskAllocation whole;
    whole.InitFromGroup(group);
    whole.CollectEnemyStrength(GetEchelonDistance(force, values) + GetFormationExtent(*values));
    // The group's rating scales the ratio by between 0.7 and 1.3.
    const CKepFloat ratio = EstimateForceRatio(*values, whole.enemySummary, CKepFloat(1), CKepFloat(1)) *
                            FixedInterpolate(GetGroupRating(force, *values), kWeakRating, kStrongRating);
    SubForceGroups subs;
    BuildSubForceGroups(*group, subs);
    // Owns the records that the other list merely points to. Each is allocated separately, so its
    // address holds when this vector grows.
    std::vector<std::unique_ptr<TaskAllocation>> owned;
    TaskAllocations records;
    CKepFloat weights;
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        ScenTask* objective = plan->GetObjectiveTask();
        ScenForceGroup* total = plan->GetTotalForceGroup();
        if (!objective || !total)
            continue;
        // Emptied so that nothing from an earlier allocation is left in the groups when new ones
        // are handed out.
        total->Clear();
        if (ScenForceGroup* core = plan->GetCoreForceGroup())
            core->Clear();
        TaskAllocation& record = *owned.emplace_back(std::make_unique<TaskAllocation>());
        record.task = objective;
        record.group = total;
        record.location = objective->GetLocation();
        record.cellState = side->GetCellState(record.location);
        const int32_t type = objective->GetTaskType();
        // Fire and bombardment tasks do not count as facing the enemy, even when their target cell
        // is the enemy's.
        record.facingEnemy = IsEnemyCell(record.cellState) && type != kTaskFire && type != kTaskBombard;
        record.CollectEnemyStrength(kObjectiveEnemyRange);
        const int32_t enemyDistance = side->GetNearestKnownEnemyDistance(record.location, kEnemySearchRange);
        record.weight = GetMissionWeight(objective->GetPriority(), record.cellState, ratio, enemyDistance);
        weights += record.weight;
        records.push_back(&record);
    }
    // Needs a second pass because a share depends on the sum of all weights: weights of 4 and 1
    // give shares of about 0.8 and 0.2.
    for (TaskAllocation* record : records) {
        record->share = record->weight / weights;
        record->allottedStrength = record->share * whole.strength;
    }
    for (const CPtr<ScenSubForceGroup>& sub : subs)
        ScoreSubForceGroups(*sub, records);
    DistributeSubForceGroups(records, subs, whole);
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        ScenForceGroup* total = plan->GetTotalForceGroup();
        ScenForceGroup* core = plan->GetCoreForceGroup();
        // A total group left without a subject is not copied, so the core group of a mission
        // weighed above stays cleared.
        if (total && core && total->GetSubject())
            total->CopyTo(*core);
    }
}
