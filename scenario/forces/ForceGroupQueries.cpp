/*
 * Answers questions about the units of a force group: which is closest, what strength lies near a
 * point, which units two groups share and who can give support. Some queries send a visitor
 * through ForceGroupWalk and read the answer from its fields afterwards; others loop over the
 * direct sub-units only. The collecting functions append to the caller's list or group without
 * clearing it. The support search also climbs the chain of command and may call itself once more
 * for each of the player's tasks.
 */
#include "scenario/forces/ForceGroupQueries.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// 0.3 is lost per level and 0.8 at most, so a support weight never drops below 0.2.
constexpr CKepFloat kWeightPerLevel = CKepFloat::FromRaw(1229);
constexpr CKepFloat kMostWeightLost = CKepFloat::FromRaw(3277);
// How fast a unit's weight falls per level: from half to one and a half times the step.
constexpr CKepFloat kSlowestFall = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kFastestFall = CKepFloat::FromRaw(CKepFloat::kOne * 3 / 2);

// The chain of command is followed this many levels up at most.
constexpr int32_t kMostChainLevels = 99;
// The player's staff-support setting under which the player keeps the support to itself.
constexpr int32_t kPlayerKeepsSupport = 1;

// The group's direct sub-units ready for on-call support, weighed by their distance in the chain.
void AddReadySubUnits(const ScenForceGroup& group, int32_t distance, std::vector<SupportUnitEntry>& units) {
    // An entry may yield null, so each unit is tested before use.
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        if (unit && unit->IsReadyForOnCallSupport())
            units.push_back({unit, false, GetSupportWeight(*unit, distance)});
    }
}

// Null as soon as one link is absent: the current task, its mission plan or the plan's core group.
const ScenForceGroup* CoreGroupOfCurrentTask(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    return plan ? plan->GetCoreForceGroup() : nullptr;
}

// Accepts a null force, so callers that find figures also know that the unit itself exists.
const EstabForce::Figures* FiguresOf(const ScenRealForce* force) {
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab ? &estab->GetFigures() : nullptr;
}
} // namespace

bool GetClosestUnitFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const KSSize<int32_t> offset = point - unit->GetLocation();
    if (!offset.IsShorterThan(range))
        return false;
    // The strict comparison keeps the unit met first when two are equally far away.
    if (const int32_t distance = offset.GetLength(); distance < bestDistance) {
        bestDistance = distance;
        closest = unit;
    }
    return false;
}

bool GetEngValueWithinRangeOfLocFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    const CKepFloat value(unit->GetStrengthC());
    if (value <= CKepFloat() || !(point - unit->GetLocation()).IsShorterThan(range))
        return false;
    // A routed unit counts for half: a value of 10 at a strength ratio of 0.8 adds 8, or 4 when
    // routed.
    const CKepFloat share = IsRoutedStatus(unit->GetRoutStatus()) ? kFixedHalf : CKepFloat(1);
    total += value * unit->GetStrengthRatio() * share;
    return false;
}

ScenRealForce* GetClosestUnit(const ScenForceGroup& group, int32_t range, const KSPoint<int32_t>& point) {
    GetClosestUnitFunction visitor(point, range);
    ForceGroupWalk(group, visitor, false, nullptr);
    return visitor.closest;
}

CKepFloat GetEngValueWithinRangeOfLoc(const ScenForceGroup& group, int32_t range,
                                      const KSPoint<int32_t>& point) {
    GetEngValueWithinRangeOfLocFunction visitor(point, range);
    ForceGroupWalk(group, visitor, false, nullptr);
    return visitor.total;
}

// With a fall of 1.0, two levels cost 0.6 and leave 0.4, while three would cost 0.9 and are held
// to 0.8, leaving 0.2. Without a commander the rating is 0.
CKepFloat GetSupportWeight(const ScenRealForce& unit, int32_t distance) {
    if (distance == 0)
        return CKepFloat(1);
    const ScenCommander* commander = unit.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating5() : CKepFloat();
    // The draw chooses between two interpolation modes, so the same unit and distance may be
    // weighed differently on the next call. Distance 0 returns earlier and uses up no random
    // number.
    const int32_t mode = KSRandom::Next() < kSlowestFall ? 1 : 0;
    const CKepFloat fall = FixedInterpolate(rating, kSlowestFall, kFastestFall, mode);
    return CKepFloat(1) - std::min(kWeightPerLevel * CKepFloat(distance) * fall, kMostWeightLost);
}

bool VerifyPartOfFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    // Each shared unit is merged as a group of its own, so a unit of the walked group that the
    // other lacks is not brought in with it.
    if (other->Contains(unit)) {
        ScenForceGroup alone;
        alone.SetForceAlone(unit);
        result->Merge(alone);
    }
    return false;
}

// Cuts a down to the units it shares with b and tells how much was left: 0 for all of it, 1 for a
// part, 2 for nothing. If a holds units 1, 2 and 3 and b holds 1 and 2, a becomes 1 and 2 and the
// answer is 1.
int32_t VerifyPartOf(ScenForceGroup& a, const ScenForceGroup& b) {
    if (!b.Contains(a.GetSubject())) {
        a.Clear();
        return 2;
    }
    ScenForceGroup result;
    VerifyPartOfFunction visitor(b, result);
    ForceGroupWalk(a, visitor, false, nullptr);
    // Compared before the copy below, since afterwards a would equal the result in every case.
    const int32_t answer = !result.GetSubject() ? 2 : result == a ? 0 : 1;
    result.CopyTo(a);
    return answer;
}

void CollectOnMapForces(const ScenForceGroup& group, std::vector<CKepPtr<ScenRealForce>>& forces) {
    for (const auto& entry : group.GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        const EstabForce::Figures* figures = FiguresOf(unit);
        // Being on the map is not enough: only headquarters outside the artillery branch are
        // taken.
        if (figures && unit->IsOnMap() && figures->combatClass == kCombatHQ &&
            figures->branch != kBranchArtillery)
            forces.emplace_back(unit);
    }
}

// Only parts able to bombard are merged into the target, each with what the group holds under that
// sub-unit.
void ForceGroupCopyMembers(const ScenForceGroup& group, ScenForceGroup& target) {
    for (const auto& entry : group.GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        if (!unit || !unit->IsOnMap() || unit->IsStatic())
            continue;
        const CPtr<ScenForceGroup> part = new ScenForceGroup;
        group.ExtractSubGroup(unit, *part);
        const EstabForce::Figures* figures = FiguresOf(unit);
        // The values of the part are asked for only in the artillery branch; other units qualify
        // by their own capability alone.
        const ForceGroupValues* values =
            figures && figures->branch == kBranchArtillery ? part->GetValues() : nullptr;
        if (unit->HasCapability(kTaskBombard) || (values && values->canBombard))
            target.Merge(*part);
    }
}

bool CompareGroupsByEchelon(const CKepPtr<ScenForceGroup>& a, const CKepPtr<ScenForceGroup>& b) {
    const EstabForce::Figures* first = a ? FiguresOf(a->GetSubject()) : nullptr;
    const EstabForce::Figures* second = b ? FiguresOf(b->GetSubject()) : nullptr;
    // The greater echelon number sorts first, and equal echelons give false both ways, as a sort
    // requires.
    return first && second && first->echelon > second->echelon;
}

void CollectOnCallSupportUnits(const ScenForceGroup& group, std::vector<SupportUnitEntry>& units,
                               bool includePlayerTasks) {
    ScenRealForce* subject = group.GetSubject();
    if (!subject)
        return;
    // The subject is weighed at distance 1, below its own direct sub-units, which are added at
    // distance 0 with the full weight of 1.
    if (subject->IsReadyForOnCallSupport())
        units.push_back({subject, false, GetSupportWeight(*subject, 1)});
    AddReadySubUnits(group, 0, units);
    ScenRealForce* lastSuperior = nullptr;
    ScenRealForce* superior = subject->GetSuperiorInCommand();
    for (int32_t distance = 1; superior && distance <= kMostChainLevels; ++distance) {
        // Recorded before the task test, so that a superior without a task, where the climb ends,
        // is still remembered for the check on the player's tasks.
        lastSuperior = superior;
        if (!superior->GetCurrentTask())
            break;
        // A superior that has a task but no core group adds nothing, yet the climb goes on and the
        // distance still grows.
        if (const ScenForceGroup* core = CoreGroupOfCurrentTask(*superior))
            AddReadySubUnits(*core, distance, units);
        superior = superior->GetSuperiorInCommand();
    }
    const ScenHumanPlayer* player = includePlayerTasks ? subject->GetHumanPlayer() : nullptr;
    const ScenPlayerPlan* plan =
        player && player->GetStaffSupport() != kPlayerKeepsSupport ? player->GetPlayerPlan() : nullptr;
    if (!plan)
        return;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlayerTasks()) {
        const ScenTask* task = entry.Get();
        const ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr;
        if (!taskGroup || task->GetArtyDirectSupportOnly())
            continue;
        const ScenRealForce* head = taskGroup->GetSubject();
        // Tasks led by the subject or by the last superior reached are passed over. Passing false
        // keeps the inner call from going through the player's tasks again, which bounds the
        // recursion to one level; its distances count from that task's own subject.
        if (head != subject && head != lastSuperior)
            CollectOnCallSupportUnits(*taskGroup, units, false);
    }
}
