/*
 * Prepares the records that stand for the destinations of a force's sub-units and rates a
 * sub-force group against each of them. Initialising a record fixes where it lies and who holds
 * the ground there; the enemy around it is then summed from that location, so the order matters.
 * Scoring reads the enemy summary, the ground and the allotted strength from the record, and these
 * have to be filled in before it runs.
 */
#include "ai/planning/TaskAllocation.h"

#include "ai/planning/ForceRatios.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "data/estab/EstabCodes.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
// The whole group counts at least this much, so that shares of it stay defined.
constexpr CKepFloat kLeastWholeStrength = CKepFloat::FromRaw(410);
constexpr CKepFloat kTenth = CKepFloat::FromRaw(410);

bool IsEnemyHeld(int32_t cellState) {
    return cellState == static_cast<int32_t>(ControlCellState::EnemySeenNow) ||
           cellState == static_cast<int32_t>(ControlCellState::EnemySeenBefore);
}

// Without a force or a side the cell counts as Empty, which IsOnFreeGround takes as free ground.
int32_t CellStateAt(const ScenRealForce* force, const KSPoint<int32_t>& point) {
    const ScenSide* side = force ? force->GetSide() : nullptr;
    return side ? side->GetCellState(point) : static_cast<int32_t>(ControlCellState::Empty);
}

bool HasBaseHead(const ScenForceGroup& group) {
    return GetHeadCombatClass(group) == kCombatBase;
}
} // namespace

void TaskAllocation::InitFromGroup(ScenForceGroup* forceGroup) {
    group = forceGroup;
    parent = nullptr;
    facingEnemy = false;
    artilleryOnly = false;
    weight = CKepFloat();
    strength =
        forceGroup ? std::max(GetAllocationStrength(*forceGroup), kLeastWholeStrength) : kLeastWholeStrength;
    const ScenRealForce* head = GetSubject();
    location = head ? head->GetLocation() : kNullLocation;
    cellState = CellStateAt(head, location);
}

void TaskAllocation::InitForTask(ScenTask& subTask, const ScenRealForce* force) {
    // The sub-task must already have a group. It is emptied in place and then held by the record
    // as well, so forces added to the record's group land in the task. Weight, share and strengths
    // keep the values they had.
    subTask.GetForceGroup()->Clear();
    task = &subTask;
    group = subTask.GetForceGroup();
    location = subTask.GetLocation();
    cellState = CellStateAt(force, location);
}

// Only a record without a task falls back on the head of its group; a task without a subject force
// ends with a cleared summary, so no earlier enemy sum reaches the scoring.
void TaskAllocation::CollectEnemyStrength(int32_t range) {
    const ScenRealForce* force = task ? task->GetSubjectForce() : GetSubject();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    if (!intel) {
        enemySummary.Clear();
        return;
    }
    std::vector<GridLoc> cells;
    intel->CollectPointsInRange(GridLoc(location), range, cells, false, false);
    intel->SumAlongPoints(cells, enemySummary, false);
}

bool TaskAllocation::IsOnFreeGround() const {
    return !IsEnemyHeld(cellState);
}

int32_t TaskAllocation::GetTaskType() const {
    return task ? task->GetTaskType() : -1;
}

KSPoint<int32_t> TaskAllocation::GetAimPoint() const {
    if (task && task->GetFirstPoint() != kNullLocation)
        return task->GetFirstPoint();
    return location;
}

ScenRealForce* TaskAllocation::GetSubject() const {
    return group ? group->GetSubject() : nullptr;
}

CKepFloat GetAllocationStrength(ScenForceGroup& group) {
    const ForceGroupValues* values = group.GetValues();
    if (!values)
        return CKepFloat();
    return CKepFloat(values->GetRangeValueA(1, 0)) * values->effectiveness;
}

// Raw values count in 4096ths: 819 is about 0.2, 3072 is 0.75 and 6144 is 1.5. A Defend sub-task
// thus asks for 0.2 on free ground but 1.5 where the enemy was seen.
CKepFloat GetTaskRatioThreshold(int32_t taskType, bool freeGround) {
    switch (taskType) {
    case kTaskMove:
        return CKepFloat::FromRaw(3072);
    case kTaskProbe:
        return CKepFloat::FromRaw(1352);
    case kTaskAttack:
    case kTaskDestroy:
    case kTaskAssault:
    case kTaskCrossRiverAssault:
        return CKepFloat::FromRaw(819);
    case kTaskSecure:
    case kTaskSecureBridge:
    case kTaskDefend:
    case kTaskReorg:
    case kTaskConstructBridge:
        return freeGround ? CKepFloat::FromRaw(819) : CKepFloat::FromRaw(6144);
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire:
        return kFixedHalf;
    case kTaskDelay:
    case kTaskDenyBridge:
        return freeGround ? kTenth : CKepFloat::FromRaw(6144);
    case kTaskWithdraw:
        return freeGround ? CKepFloat() : CKepFloat::FromRaw(6144);
    case kTaskRest:
        return freeGround ? kFixedHalf : CKepFloat(999);
    default:
        return CKepFloat();
    }
}

// Appends to the group's score list without clearing it, so a second call would add the same
// records again. Each score keeps a pointer to its record, which must outlive it.
void ScoreSubForceGroups(ScenSubForceGroup& sub, const TaskAllocations& records) {
    const ForceGroupValues* values = sub.GetValues();
    const bool baseHead = HasBaseHead(sub);
    CKepFloat strength = GetAllocationStrength(sub);
    // A base head halves both measures, the strength here and the force ratio below: 200 enters as
    // 100, and a ratio of 1.2 as 0.6.
    if (baseHead)
        strength = strength * kFixedHalf;
    for (TaskAllocation* record : records) {
        ScenSubForceGroup::AllocationScore score;
        score.allocation = record;
        score.distance = sub.GetMinDistanceTo(record->GetAimPoint());
        score.MeasureStrength(strength, record->allottedStrength);
        score.forceRatio = values
                               ? EstimateForceRatio(*values, record->enemySummary, CKepFloat(1), CKepFloat(1))
                               : CKepFloat();
        if (baseHead)
            score.forceRatio = score.forceRatio * kFixedHalf;
        score.threshold = GetTaskRatioThreshold(record->GetTaskType(), record->IsOnFreeGround());
        // The score is passed in as filled so far, so distance, strength, ratio and threshold have
        // to be set first.
        score.score = sub.ScoreAllocation(*record, score);
        sub.GetAllocationScores().push_back(score);
    }
}
