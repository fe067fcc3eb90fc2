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
constexpr CKepFloat kLeastScale = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kMostScale = CKepFloat(2);
// Enemy near a mission's objective, and how far the side looks for the nearest one.
constexpr int32_t kObjectiveEnemyRange = 3000;
constexpr int32_t kEnemySearchRange = 10000;
constexpr CKepFloat kNearEnemyWeight = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kFarEnemyWeight = CKepFloat::FromRaw(10240); // 2.5
constexpr CKepFloat kLeastWeight = CKepFloat::FromRaw(410);

bool IsEnemyCell(int32_t state) {
    return state >= static_cast<int32_t>(ControlCellState::EnemySeenNow);
}

// The weight of a mission scaled by the side's strength against the enemy there: the stronger
// side leans on ground the enemy holds, the weaker one on ground it does not.
struct StrengthScales {
    CKepFloat enemyGround;
    CKepFloat freeGround;
    bool stronger = false;

    CKepFloat ForCell(int32_t state) const {
        switch (state) {
        case static_cast<int32_t>(ControlCellState::EnemySeenNow):
        case static_cast<int32_t>(ControlCellState::EnemySeenBefore):
            return enemyGround;
        case static_cast<int32_t>(ControlCellState::Contested):
            return stronger ? enemyGround : freeGround;
        default:
            return freeGround;
        }
    }
};

// A ratio of 0 leaves both scales at their bounds: the enemy's ground not wanted at all.
StrengthScales ScalesForRatio(CKepFloat ratio) {
    StrengthScales scales;
    scales.stronger = ratio >= CKepFloat(1);
    if (ratio <= CKepFloat()) {
        scales.enemyGround = kLeastScale;
        scales.freeGround = kMostScale;
        return scales;
    }
    scales.enemyGround = std::clamp(FixedSqrt(ratio), kLeastScale, kMostScale);
    scales.freeGround = std::clamp(FixedSqrt(CKepFloat(1) / ratio), kLeastScale, kMostScale);
    return scales;
}

CKepFloat WeighMission(TaskAllocation& record, const ScenTask& objective, const ScenSide& side,
                       const StrengthScales& scales) {
    const CKepFloat sortValue = objective.GetPriority();
    CKepFloat weight = sortValue * scales.ForCell(record.cellState);
    record.CollectEnemyStrength(kObjectiveEnemyRange);
    const int32_t distance = std::clamp(side.GetNearestKnownEnemyDistance(record.location, kEnemySearchRange),
                                        1, kEnemySearchRange);
    if (record.cellState != static_cast<int32_t>(ControlCellState::EnemySeenNow) &&
        record.cellState != static_cast<int32_t>(ControlCellState::EnemySeenBefore)) {
        const CKepFloat farness = CKepFloat::FromRaw(distance * CKepFloat::kOne / kEnemySearchRange);
        weight = weight * FixedInterpolate(farness, kNearEnemyWeight, kFarEnemyWeight);
    }
    weight = std::clamp(weight, sortValue - CKepFloat(1), sortValue + CKepFloat(1));
    return weight <= kLeastWeight ? kLeastWeight : weight;
}
} // namespace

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
    const CKepFloat ratio = EstimateForceRatio(*values, whole.enemySummary, CKepFloat(1), CKepFloat(1)) *
                            FixedInterpolate(GetGroupRating(force, *values), kWeakRating, kStrongRating);
    const StrengthScales scales = ScalesForRatio(ratio);
    SubForceGroups subs;
    BuildSubForceGroups(*group, subs);
    std::vector<std::unique_ptr<TaskAllocation>> owned;
    TaskAllocations records;
    CKepFloat weights;
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        ScenTask* objective = plan->GetObjectiveTask();
        ScenForceGroup* total = plan->GetTotalForceGroup();
        if (!objective || !total)
            continue;
        total->Clear();
        if (ScenForceGroup* core = plan->GetCoreForceGroup())
            core->Clear();
        TaskAllocation& record = *owned.emplace_back(std::make_unique<TaskAllocation>());
        record.task = objective;
        record.group = total;
        record.location = objective->GetLocation();
        record.cellState = side->GetCellState(record.location);
        const int32_t type = objective->GetTaskType();
        record.facingEnemy = IsEnemyCell(record.cellState) && type != kTaskFire && type != kTaskBombard;
        record.weight = WeighMission(record, *objective, *side, scales);
        weights += record.weight;
        records.push_back(&record);
    }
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
        if (total && core && total->GetSubject())
            total->CopyTo(*core);
    }
}
