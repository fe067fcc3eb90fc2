/*
 * Rates how well a sub-unit's group fits each slot of a formation, where a lower score is a better
 * fit. BuildSubForceGroups makes a group for each direct sub-unit and computes its measures, which
 * the scoring reads. A score sums how far those measures miss what the slot still lacks and adds
 * the distance to the slot. ScoreAllSlots keeps its records by the slots' addresses, and the
 * lookups and RescoreSlot depend on them, so the slots must stay where they are in between.
 */
#include "ai/planning/ScenSubForceGroup.h"

#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdlib>

namespace {
// One half, and not just for base units: it is also the weight of the filler roles and the
// discount on distance for dug-in groups, so a change here alters all three.
constexpr CKepFloat kBaseShare = CKepFloat::FromRaw(CKepFloat::kOne / 2);
// A head markedly fresher than its group counts its fit as that much better.
constexpr CKepFloat kFreshnessMargin = CKepFloat::FromRaw(819);

int32_t ScaledWhole(int64_t value, CKepFloat factor) {
    return static_cast<int32_t>((value * factor.GetRaw()) >> CKepFloat::kFractionBits);
}

// Whole numbers over whole numbers, as a 20.12 quotient.
CKepFloat Quotient(int64_t numerator, int64_t denominator) {
    if (denominator == 0)
        return CKepFloat();
    return CKepFloat::FromRaw(static_cast<int32_t>((numerator << CKepFloat::kFractionBits) / denominator));
}

// How much distance counts beside the key scores in ScoreSlot; a higher weight makes a far-off
// group fit the role less well.
CKepFloat RoleWeight(int32_t role) {
    switch (role) {
    case kRoleAdvanceGuard:
        return CKepFloat(4);
    case kRoleMainGuard:
        return CKepFloat(3);
    case kRoleRearGuard:
        return CKepFloat(1);
    case kRoleLineFiller:
    case kRoleSupportFiller:
        return kBaseShare;
    default:
        return CKepFloat(2);
    }
}

// Base units count half of what they hold.
CKepFloat ShareOfHead(const ScenForceGroup& group) {
    return GetHeadCombatClass(group) == kCombatBase ? kBaseShare : CKepFloat(1);
}

CKepFloat ShareOfSlots(const ScenSubForceGroup::Slots& slots) {
    return CKepFloat(1) / CKepFloat(static_cast<int32_t>(slots.size()) + 1);
}

// A key the slot wants nothing of is measured against the slot's fair share of the group.
CKepFloat KeyScore(int64_t weighted, int32_t need, int32_t want, const FormationWeights& slot, int32_t key,
                   CKepFloat share) {
    // A need below zero is a surplus, so its size is what counts. A key whose want is exactly met
    // scores zero; only one with no want at all falls through to the fair share.
    if (need != 0)
        return Quotient(weighted, std::abs(int64_t{need}));
    if (want != 0 || !slot.parent)
        return CKepFloat();
    return Quotient(weighted, ScaledWhole(slot.parent->measures.Get(key), share));
}

// A formation without extent measures distances in metres, as if it were one metre wide.
CKepFloat DistanceFactor(int32_t distance, int32_t extent) {
    return Quotient(distance, std::max(extent, 1));
}
} // namespace

int32_t GetCombatClassOf(const ScenRealForce* force) {
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab ? estab->GetFigures().combatClass : -1;
}

int32_t GetHeadCombatClass(const ScenForceGroup& group) {
    return GetCombatClassOf(group.GetSubject());
}

void BuildSubForceGroups(const ScenForceGroup& group, SubForceGroups& out) {
    out.clear();
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        ScenRealForce* subUnit = entry.Get();
        if (!subUnit)
            continue;
        CPtr<ScenSubForceGroup> sub = new ScenSubForceGroup;
        group.ExtractSubGroup(subUnit, *sub);
        // Has to follow ExtractSubGroup, which fills the group whose values are measured here.
        sub->ComputeMeasures();
        out.push_back(sub);
    }
}

void ScenSubForceGroup::ComputeMeasures() {
    // Reset first, so a group without values does not keep measures from an earlier call.
    m_measures.Reset();
    const ForceGroupValues* values = GetValues();
    if (!values)
        return;
    const FormationMeasureValues computed = ComputeFormationMeasures(*values);
    for (size_t key = 0; key < computed.size(); ++key)
        m_measures[key].value = computed[key];
}

FormationMeasureValues ScenSubForceGroup::GetMeasures() const {
    FormationMeasureValues values{};
    for (int32_t key = 0; key < kFormationKeyCount; ++key)
        values[static_cast<size_t>(key)] = GetMeasure(key);
    return values;
}

CKepFloat ScenSubForceGroup::GetSlotScore(const FormationWeights* slot) const {
    for (const SlotScore& record : m_slotScores)
        if (record.slot == slot)
            return record.score;
    // An unscored slot reads as zero, the same as a perfect fit, so scoring has to come first.
    return CKepFloat();
}

CKepFloat ScenSubForceGroup::GetAllocationScore(const TaskAllocation* allocation) const {
    for (const AllocationScore& record : m_allocationScores)
        if (record.allocation == allocation)
            return record.score;
    return CKepFloat();
}

void ScenSubForceGroup::ScoreAllSlots(const Slots& slots, int32_t extent, const ScenTask& task) {
    m_slotScores.clear();
    const CKepFloat share = ShareOfSlots(slots);
    for (const FormationWeights& slot : slots) {
        SlotScore record;
        ScoreSlot(share, extent, slot, record, task);
        m_slotScores.push_back(record);
    }
}

void ScenSubForceGroup::RescoreSlot(const Slots& slots, int32_t extent, const FormationWeights& slot,
                                    const ScenTask& task) {
    const CKepFloat share = ShareOfSlots(slots);
    // Rewrites a record that ScoreAllSlots made; a slot without one is not added.
    for (SlotScore& record : m_slotScores)
        if (record.slot == &slot)
            ScoreSlot(share, extent, slot, record, task);
}

void ScenSubForceGroup::ScoreSlot(CKepFloat share, int32_t extent, const FormationWeights& slot,
                                  SlotScore& record, const ScenTask& task) const {
    const CKepFloat k = ShareOfHead(*this);
    record.slot = &slot;
    record.distance = GetMinDistanceTo(slot.point);
    record.distanceFactor = DistanceFactor(record.distance, extent);
    const int32_t type = task.GetTaskType();
    // Favours leaving a dug-in group near where it is: with an extent of 900, a slot up to 300
    // away counts at half its distance, except for the three task types named here.
    if (m_dugIn && type != kTaskMove && type != kTaskAssault && type != kTaskReorg &&
        record.distance <= extent / 3)
        record.distanceFactor = record.distanceFactor * kBaseShare;
    CKepFloat sum;
    for (size_t index = 0; index < kFormationKeyCount; ++index) {
        const int32_t key = slot.proportions.GetEntries()[index].key;
        const CKepFloat evaluation = slot.Evaluate(key);
        const int32_t want = slot.GetWeightFixed(key);
        // What the slot still lacks: with 100 wanted and 40 held, the need is 60. A group bringing
        // 45 misses it by 15, which at an evaluation of 1 scores 0.25; bringing 75 scores the
        // same.
        const int32_t need = want - slot.GetWeight(key);
        const int32_t have = ScaledWhole(GetMeasure(key), k);
        const int64_t weighted = ScaledWhole(std::abs(int64_t{have} - need), evaluation);
        const CKepFloat keyScore = KeyScore(weighted, need, want, slot, key, share);
        record.keyScores[index] = {key, keyScore};
        sum += keyScore;
    }
    const CKepFloat roleWeight = RoleWeight(slot.roleId);
    // Distance is averaged in by role weight: 4 parts in 11 for the advance guard, 1 in 8 for the
    // rear guard.
    CKepFloat score = (sum + roleWeight * record.distanceFactor) / (CKepFloat(7) + roleWeight);
    const ForceGroupValues* groupValues = task.GetForceGroupValues(false);
    const ScenRealForce* head = GetSubject();
    if (groupValues && head) {
        const CKepFloat groupFreshness = CKepFloat(1) - groupValues->ratings[ForceGroupValues::kFatigue];
        const CKepFloat headFreshness = CKepFloat(1) - head->GetFatigue();
        // The margin is about a fifth. With group freshness 0.8 the bar is 0.64, so a head at 0.5
        // has its score doubled and fits worse, while one at 0.7 is left alone.
        if (headFreshness < groupFreshness - kFreshnessMargin * groupFreshness)
            score = score * (CKepFloat(1) / headFreshness);
    }
    record.score = score;
}

bool ScenSubForceGroup::WouldWorsenSlot(const Slots& slots, int32_t extent,
                                        const FormationWeights& slot) const {
    const CKepFloat share = ShareOfSlots(slots);
    const ScenForceGroup* present = slot.group.Get();
    // A plainer formula than ScoreSlot's: the slot's total against its want, distance as 1 part in
    // 8, and no role, dug-in or freshness terms.
    const auto fit = [&](CKepFloat k, int32_t distance, bool withThis) {
        CKepFloat sum;
        for (const auto& entry : slot.proportions.GetEntries()) {
            const int32_t key = entry.key;
            const int32_t want = slot.GetWeightFixed(key);
            const int32_t added = withThis ? ScaledWhole(GetMeasure(key), k) : 0;
            const int32_t got = withThis ? slot.GetWeight(key) + added : ScaledWhole(slot.GetWeight(key), k);
            const int64_t weighted = ScaledWhole(std::abs(int64_t{got} - want), slot.Evaluate(key));
            sum += KeyScore(weighted, want, 0, slot, key, share);
        }
        return (sum + DistanceFactor(distance, extent)) / CKepFloat(8);
    };
    // An empty slot has no distance to count, so it is rated on its unmet wants alone.
    const int32_t presentDistance =
        present && present->GetSubject() ? present->GetMinDistanceTo(slot.point) : 0;
    const CKepFloat before = fit(present ? ShareOfHead(*present) : CKepFloat(1), presentDistance, false);
    const CKepFloat after = fit(ShareOfHead(*this), GetMinDistanceTo(slot.point), true);
    // At full shares, with 100 wanted, 60 held and 90 added, a key's miss grows from 0.4 to 0.5.
    // An equal score does not count as worse.
    return before < after;
}
