#include "ai/planning/SupportTasks.h"

#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/PositionCandidate.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The objective's own supporting-fire or consolidation step.
constexpr int32_t kSupportingFirePlanTaskType = 5;
// Guns that reach no further than this are left to their formation's own plan.
constexpr int32_t kLeastSupportReach = 6000;
// Guns stand off a third of their reach, at least 3 km, and cover what lies within two thirds of it.
constexpr CKepFloat kStandOffShare = CKepFloat::FromRaw(1352);
constexpr int32_t kLeastStandOff = 3000;
constexpr CKepFloat kCoverShare = CKepFloat::FromRaw(2744);
// Guns that fired lately stay where they are.
constexpr int32_t kRecentFireMinutes = 10;
// Beyond the first three, candidates join the draw while they score within a fifth of the third.
constexpr size_t kSureCandidates = 3;
constexpr CKepFloat kPoolSpread = CKepFloat::FromRaw(4915);
constexpr int32_t kRefineRadius = 500;

bool MovesTowardsLocation(int32_t type) {
    return type == kTaskMove || type == kTaskProbe || type == kTaskAttack;
}

bool MovesAwayFromLocation(int32_t type) {
    return type == kTaskDelay || type == kTaskWithdraw;
}

bool CanSupport(const ScenRealForce& unit, const ForceGroupValues& values) {
    if (!unit.IsOnMap() || unit.IsStatic())
        return false;
    if (unit.HasCapability(kTaskBombard))
        return true;
    const EstabForce* estab = unit.GetEstabForce();
    return estab && estab->GetFigures().branch == kBranchArtillery && values.canBombard;
}

// The pool of candidates drawn from: the first three, then those scoring near the third.
size_t CountPool(const std::vector<PositionCandidate>& candidates) {
    size_t pool = std::min(candidates.size(), kSureCandidates);
    if (pool < kSureCandidates)
        return pool;
    const CKepFloat limit = candidates[kSureCandidates - 1].score * kPoolSpread;
    while (pool < candidates.size() && candidates[pool].score <= limit)
        ++pool;
    return pool;
}

// Lower scores weigh more; without any weight every candidate is as likely.
const PositionCandidate& DrawCandidate(const std::vector<PositionCandidate>& candidates) {
    const size_t pool = CountPool(candidates);
    CKepFloat total;
    for (size_t index = 0; index < pool; ++index)
        total += CKepFloat(1) - candidates[index].score;
    if (total == CKepFloat())
        return candidates[static_cast<size_t>(RandomInt(static_cast<int32_t>(candidates.size()) - 1))];
    const CKepFloat drawn = RandomFixed(total);
    CKepFloat sum;
    for (size_t index = 0; index < pool; ++index) {
        sum += CKepFloat(1) - candidates[index].score;
        if (sum >= drawn)
            return candidates[index];
    }
    return candidates[pool - 1];
}

// Where the sub-unit supports from: where it stands when it fired lately or no enemy is near
// enough to matter, else a chosen support position.
KSPoint<int32_t> ChooseSupportPoint(ScenRealForce& unit, const KSPoint<int32_t>& location, int32_t standOff,
                                    int32_t reach, CKepFloat facing, const KSDateTime& now) {
    const ScenSide* side = unit.GetSide();
    const bool firedLately = unit.GetLastIndirectFireTime() >= now - KSDuration(kRecentFireMinutes);
    const int32_t margin = standOff + unit.GetFootprintExtent();
    if (firedLately || !side || !side->HasEnemyForceNear(unit.GetLocation(), margin))
        return unit.GetLocation();
    return ChooseSupportPosition(unit, location, standOff, reach, facing);
}

// The sub-unit's Defend task under the plan, for its part of the group, at the position, for the
// rest of the supported task's time and with its limits.
ScenTask* CreateSupportTask(ScenMissionPlan& plan, ScenRealForce& unit, const ScenForceGroup& part,
                            const ScenTask& supported, const KSPoint<int32_t>& position,
                            const KSDateTime& now) {
    ScenTask* task =
        unit.GetPlanScheduling().CreateTask(&unit, kTaskDefend, &plan, ScenTask::kClassOwnsFormation);
    if (!task)
        return nullptr;
    part.CopyTo(*task->GetForceGroup());
    task->SetLocation(position);
    task->SetStartTime(now + KSDuration(1));
    task->SetEndTime(supported.GetEndTime());
    task->SetHHourFrom(supported);
    task->CopyLimitsFrom(supported);
    task->SetPriority(supported.GetPriority());
    task->SetPlanTaskType(0);
    return task;
}
} // namespace

CKepFloat GetTaskFacing(ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const int32_t type = task.GetTaskType();
    if (force && task.GetLocation() != force->GetLocation()) {
        const CKepFloat bearing = force->GetLocation().BearingTo(task.GetLocation());
        if (MovesTowardsLocation(type))
            return bearing;
        if (MovesAwayFromLocation(type))
            return bearing - kFixedPi;
    }
    return task.GetAutoFacing() ? task.ComputeThreatFacing() : task.GetFacing();
}

void PlanSupportTasks(ScenMissionPlan& plan, ScenForceGroup& group, std::vector<ScenRealForce*>* supporting) {
    const ScenScenario* scenario = ScenScenario::Get();
    ScenTask* supported = plan.GetMissionTask();
    if (!scenario || !supported)
        return;
    const KSDateTime now = scenario->GetCurrentTime();
    if (supported->GetEndTime() == now)
        return;
    const KSPoint<int32_t> location = supported->GetLocation();
    const CKepFloat facing = GetTaskFacing(*supported);
    const CPtr<ScenForceGroup> collected = new ScenForceGroup;
    const CPtr<ScenForceGroup> part = new ScenForceGroup;
    // The list is copied: the tasks made below do not change the group, but keep the walk safe.
    const ScenForceGroup::ForceList units = group.GetDirectSubUnits();
    for (const CKepIDPtr<ScenRealForce>& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        group.ExtractSubGroup(unit, *part);
        const ForceGroupValues* values = part->GetValues(true);
        if (!values || !CanSupport(*unit, *values))
            continue;
        const int32_t reach = values->maxBombardRange;
        const int32_t standOff = std::max(ToInt(CKepFloat(reach) * kStandOffShare), kLeastStandOff);
        const int32_t cover = ToInt(CKepFloat(reach) * kCoverShare);
        const bool covers = (unit->GetLocation() - location).IsShorterThan(cover + 1);
        if (reach <= kLeastSupportReach || !covers)
            continue;
        const KSPoint<int32_t> position = ChooseSupportPoint(*unit, location, standOff, cover, facing, now);
        ScenTask* task = CreateSupportTask(plan, *unit, *part, *supported, position, now);
        if (!task)
            continue;
        collected->Merge(*task->GetForceGroup());
        if (supporting)
            supporting->push_back(unit);
    }
    if (collected->GetSubject())
        if (ScenForceGroup* second = plan.GetForceGroup2())
            second->Remove(*collected);
}

std::vector<ScenTask*> LeaveSubUnitsInPosition(ScenMissionPlan& plan, ScenTask& task) {
    std::vector<ScenTask*> left;
    ScenForceGroup* group = task.GetForceGroup();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!group || !scenario)
        return left;
    const CPtr<ScenForceGroup> part = new ScenForceGroup;
    const ScenForceGroup::ForceList units = group->GetDirectSubUnits();
    for (const CKepIDPtr<ScenRealForce>& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        group->ExtractSubGroup(unit, *part);
        if (ScenTask* own = CreateSupportTask(plan, *unit, *part, task, unit->GetLocation(),
                                              scenario->GetCurrentTime())) {
            group->Remove(*part);
            left.push_back(own);
        }
    }
    return left;
}

// A force that gives fire support itself moves its guns to fire from where it goes: stopping them
// short to cover its own march left an artillery headquarters at its position without its guns.
bool PlansSupportForItsMove(const ScenRealForce& force, const ScenMissionPlan& plan) {
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    const ScenTask* objective = plan.GetObjectiveTask();
    return core && objective && !core->GetDirectSubUnits().empty() &&
           !force.HasCapability(kTaskOnCallSupport) && !force.IsUnderTaskType(kTaskWithdraw, nullptr) &&
           objective->GetPlanTaskType() != kSupportingFirePlanTaskType;
}

KSPoint<int32_t> ChooseSupportPosition(ScenRealForce& unit, const KSPoint<int32_t>& location,
                                       int32_t standOff, int32_t reach, CKepFloat facing) {
    const ScenSide* side = unit.GetSide();
    std::vector<PositionCandidate> candidates;
    if (side)
        side->CollectPositionCandidates(unit, unit.GetLocation(), location, standOff, reach, facing,
                                        candidates);
    if (candidates.empty())
        return unit.GetLocation();
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const PositionCandidate& a, const PositionCandidate& b) { return a.score < b.score; });
    const KSPoint<int32_t> point =
        candidates.size() == 1 ? candidates.front().point : DrawCandidate(candidates).point;
    const CPtr<ScenForceGroup> alone = new ScenForceGroup;
    alone->SetForceAlone(&unit);
    return ChoosePositionNear(point, *alone, kRefineRadius, true);
}

KSPoint<int32_t> PickSupportCandidate(std::vector<PositionCandidate>& candidates) {
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const PositionCandidate& a, const PositionCandidate& b) { return a.score < b.score; });
    return candidates.size() == 1 ? candidates.front().point : DrawCandidate(candidates).point;
}
