#include "ai/planning/ForceRatios.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// Below this force ratio no supporting attack is made; from the upper one it is always weighed.
constexpr CKepFloat kLeastSupportRatio = CKepFloat(4);
constexpr CKepFloat kSureSupportRatio = CKepFloat(6);
constexpr CKepFloat kSupportRatioBand = CKepFloat(2);
constexpr int32_t kCloseRange = 100;
constexpr int32_t kLeastInnerRadius = 500;
constexpr int32_t kSearchRingWidth = 1500;
// Odds at the target above this are refused in proportion to the ratio over its divisor.
constexpr CKepFloat kVeryHighRatio = CKepFloat(10);
constexpr CKepFloat kVeryHighRatioDivisor = CKepFloat(20);
constexpr int32_t kRowOne = 1;
// Outside a multi-axis attack, a force with fewer sub-units of movement class 0 than this holds
// its Defend tasks back to support by fire.
constexpr int32_t kSubGroupsForDefendInContact = 3;

// The first draw: between the two ratios, a supporting attack is weighed with the chance of how far
// the ratio lies into the band; never below it.
bool IsSupportingAttackWeighed(CKepFloat ratio) {
    if (ratio < kLeastSupportRatio)
        return false;
    if (ratio >= kSureSupportRatio)
        return true;
    const CKepFloat refusal =
        FixedInterpolate((ratio - kLeastSupportRatio) / kSupportRatioBand, CKepFloat(), CKepFloat(1), 1);
    return KSRandom::Next() > refusal;
}

bool HasCloseRangeFire(const ForceGroupValues& values) {
    const CKepFloat a = CKepFloat(values.GetRangeValueA(kRowOne, kCloseRange)) * kFixedQuarter;
    const CKepFloat b = CKepFloat(values.GetRangeValueB(kRowOne, kCloseRange)) * kFixedQuarter;
    return a.GetRaw() != 0 || b.GetRaw() != 0;
}

// Half the frontage of half the group, at least 500 m: the enemy right on the objective is the
// main attack's.
int32_t GetSupportInnerRadius(const ForceGroupValues& values) {
    const int32_t men = ToInt(std::max(CKepFloat(values.personnel) * kFixedHalf, CKepFloat(1)));
    return std::max(GetBodyFrontage(men) / 2, kLeastInnerRadius);
}

// The strongest enemy cell first, by the fire that matters to the group: at armour for an
// armoured group, else at personnel.
void SortByEnemyFire(std::vector<GridLoc>& cells, const ScenSideIntel& intel, int32_t ratioClass) {
    auto fireAt = [&intel, ratioClass](const GridLoc& cell) {
        return ratioClass == 1 ? intel.GetLayer6At(cell) : intel.GetLayer5At(cell);
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&fireAt](const GridLoc& a, const GridLoc& b) { return fireAt(a) > fireAt(b); });
}

// The two draws at the target: the odds of a quarter of the group against the enemy there, and a
// refusal of odds so high the enemy is hardly worth it.
bool AreOddsAtTargetTaken(const ForceGroupValues& values, const ScenSideIntel& intel,
                          const KSPoint<int32_t>& target) {
    IntelStrengthSummary enemy;
    intel.SumAtCell(GridLoc(target), enemy);
    const CKepFloat ratio = EstimateForceRatio(values, enemy, kFixedQuarter, CKepFloat(1));
    const CKepFloat chance =
        std::clamp(PlanDoctrine::RatioToChance(ratio * kSupportRatioBand), CKepFloat(), CKepFloat(1));
    if (KSRandom::Next() > chance)
        return false;
    return !(ratio > kVeryHighRatio && KSRandom::Next() <= ratio / kVeryHighRatioDivisor);
}

// Whether a Defend task of the attack holds back by fire rather than fights: under a superior's
// bold attack it supports, and so it does outside a multi-axis attack when the force has few
// sub-units of movement class 0 (one sub-group per direct sub-unit).
bool DefendTasksSupport(const ScenMissionPlan& plan, const ScenForceGroup& group, bool multiAxis) {
    const ScenTask* boss = plan.GetBossTask();
    if (boss && (boss->GetTaskType() == kTaskProbe || boss->GetTaskType() == kTaskAttack) &&
        boss->GetAggression() >= kTaskAggressionBands.GetMidValue(0))
        return true;
    if (multiAxis)
        return false;
    const auto& subUnits = group.GetDirectSubUnits();
    const auto onFoot = std::count_if(subUnits.begin(), subUnits.end(), [](const auto& entry) {
        const ScenRealForce* force = entry.Get();
        const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
        return estab && estab->GetFigures().movementClass == kMovementBicycle;
    });
    return onFoot < kSubGroupsForDefendInContact;
}

bool IsEnemyCell(int32_t cellState) {
    return cellState == static_cast<int32_t>(ControlCellState::EnemySeenNow) ||
           cellState == static_cast<int32_t>(ControlCellState::EnemySeenBefore) ||
           cellState == static_cast<int32_t>(ControlCellState::Contested);
}

// The record of one task: its group to fill, its priority as weight, and whether it must meet the
// enemy or holds back by fire.
void DescribeTask(TaskAllocation& record, ScenTask& task, const TaskAllocation& whole, const ScenSide* side,
                  bool defendSupports) {
    record.task = &task;
    record.group = task.GetForceGroup();
    record.parent = &whole;
    record.location = task.GetLocation();
    record.cellState =
        side ? side->GetCellState(record.location) : static_cast<int32_t>(ControlCellState::Empty);
    record.weight = task.GetPriority();
    switch (task.GetTaskType()) {
    case kTaskBombard:
    case kTaskOnCallSupport:
        record.artilleryOnly = true;
        return;
    case kTaskProbe:
    case kTaskAttack:
    case kTaskAssault:
        record.facingEnemy = true;
        return;
    case kTaskDefend:
        if (defendSupports) {
            record.artilleryOnly = true;
            return;
        }
        break;
    default:
        break;
    }
    record.facingEnemy = IsEnemyCell(record.cellState);
}

// Without sub-units to share out, the whole group goes to the last Assault task, else to the last
// Probe or Attack, and every other task is left without force.
void GiveGroupToOneTask(const std::vector<CKepPtr<ScenTask>>& tasks, const ScenForceGroup& group) {
    ScenTask* assault = nullptr;
    ScenTask* attack = nullptr;
    for (const CKepPtr<ScenTask>& task : tasks) {
        if (!task)
            continue;
        if (task->GetTaskType() == kTaskAssault)
            assault = task;
        else if (task->GetTaskType() == kTaskProbe || task->GetTaskType() == kTaskAttack)
            attack = task;
    }
    ScenTask* receiver = assault ? assault : attack;
    for (const CKepPtr<ScenTask>& task : tasks)
        if (task && task.Get() != receiver)
            task->GetForceGroup()->Clear();
    if (receiver)
        group.CopyTo(*receiver->GetForceGroup());
}

bool HasSubUnits(const ScenForceGroup& group) {
    const auto& subUnits = group.GetDirectSubUnits();
    return std::any_of(subUnits.begin(), subUnits.end(),
                       [](const auto& entry) { return entry.Get() != nullptr; });
}
} // namespace

KSPoint<int32_t> PlanAttack::PlaceSupportPosition(const ScenMissionPlan& plan) const {
    const ScenRealForce* hq = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    const ScenSide* side = hq ? hq->GetSide() : nullptr;
    const ScenSideIntel* intel = hq ? hq->GetSideIntel() : nullptr;
    const ForceGroupValues* values = mission ? mission->GetForceGroupValues(false) : nullptr;
    if (!side || !intel || !values)
        return kNullLocation;
    if (!IsSupportingAttackWeighed(mission->GetSituation(false).forceRatioA) || !HasCloseRangeFire(*values))
        return kNullLocation;
    const KSPoint<int32_t> objective = mission->GetLocation();
    const int32_t inner = GetSupportInnerRadius(*values);
    std::vector<GridLoc> cells;
    side->QueryIntel(GridLoc(objective), inner + kSearchRingWidth, cells, inner);
    if (cells.empty())
        return kNullLocation;
    SortByEnemyFire(cells, *intel, values->GetRatioClass());
    const ScenIntelEnemyForce* enemy = side->FindStrongestKnownEnemyNear(cells.front().GetCentre());
    if (!enemy)
        return kNullLocation;
    const KSPoint<int32_t> target = enemy->GetLocation();
    if (IsRouteBlocked(objective, target) || !AreOddsAtTargetTaken(*values, *intel, target))
        return kNullLocation;
    return target;
}

void PlanAttack::AllocateAttackForces(ScenMissionPlan& plan, const std::vector<CKepPtr<ScenTask>>& tasks,
                                      ScenForceGroup& group, bool multiAxis) const {
    if (!HasSubUnits(group)) {
        GiveGroupToOneTask(tasks, group);
        return;
    }
    TaskAllocation whole;
    whole.InitFromGroup(&group);
    std::vector<TaskAllocation> records;
    DescribeAttackTasks(plan, tasks, whole, multiAxis, records);
    AllocateByWeight(records, whole, kTaskAttack, multiAxis);
}

void PlanAttack::DescribeAttackTasks(const ScenMissionPlan& plan, const std::vector<CKepPtr<ScenTask>>& tasks,
                                     const TaskAllocation& whole, bool multiAxis,
                                     std::vector<TaskAllocation>& records) const {
    const ScenRealForce* hq = plan.GetForce();
    const ScenSide* side = hq ? hq->GetSide() : nullptr;
    const bool defendSupports = whole.group && DefendTasksSupport(plan, *whole.group, multiAxis);
    records.clear();
    records.reserve(tasks.size());
    for (const CKepPtr<ScenTask>& task : tasks) {
        if (!task)
            continue;
        task->GetForceGroup()->Clear();
        DescribeTask(records.emplace_back(), *task, whole, side, defendSupports);
    }
}
