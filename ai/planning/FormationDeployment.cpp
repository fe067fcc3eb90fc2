/*
 * Deals a formation's sub-force groups out to its weighted slots. The pass settles how strict to
 * be about rout, sorts the slots, scores the sub-groups against them, fills slot after slot, turns
 * what is still free into fillers and finally drops the empty slots. The steps share the placed
 * mark on each sub-group, which keeps it from being dealt twice, and fit scores that are looked up
 * by a slot's address. The slot vector must therefore neither be reordered nor grow between
 * scoring and the end of the filling.
 */
#include "ai/planning/FormationDeployment.h"

#include "ai/planning/FormationFootprint.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr int32_t kLeastSpacing = 300;

bool IsLineOrHq(int32_t combatClass) {
    return combatClass == kCombatLine || combatClass == kCombatHQ;
}

bool PassesRoutMode(int32_t routStatus, int32_t mode) {
    if (mode == kSlotsForGoodOrder)
        return IsInGoodOrder(routStatus);
    if (mode == kSlotsForUnrouted)
        return !IsRoutedStatus(routStatus);
    return true;
}

// Both tests are needed: an artillery branch without the ability to bombard doesn't qualify, nor
// does a bombarding unit of another branch.
bool IsMarkedArtillery(const ScenRealForce& head) {
    const EstabForce* estab = head.GetEstabForce();
    return estab && estab->GetFigures().branch == kBranchArtillery && head.HasCapability(kTaskBombard);
}

// The slot's present group brings a Line or HQ unit with it.
bool SlotHoldsLineOrHq(const FormationWeights& slot) {
    ScenForceGroup* group = slot.group.Get();
    const ForceGroupValues* values = group && group->GetSubject() ? group->GetValues() : nullptr;
    return values && values->hasLineOrHq;
}

// The formation's main extent: a road column's depth, any other formation's frontage, as the task
// states it or as the group would stand.
int32_t MainExtent(const ScenForceFormation& formation, const FormationWeights& record,
                   const ScenTask& task) {
    // Types from kFormationUnspecified upwards are measured by depth, like a road column.
    const bool column =
        formation.GetType() >= kFormationUnspecified || formation.GetType() == kFormationRoadColumn;
    const int32_t stated = column ? task.GetStoredDepth() : task.GetStoredFrontage();
    if (stated > 0)
        return stated;
    ScenForceGroup* group = record.group.Get();
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    int32_t frontage = 0;
    int32_t depth = 0;
    // The null location leaves terrain out of the measurement, and a record without group values
    // is measured for 0 men.
    GetFormationFootprint(frontage, depth, formation.GetType(), values ? values->personnel : 0, kNullLocation,
                          task.GetFullDepth());
    return column ? depth : frontage;
}

// Finds the strictest mode that at least one Line or HQ head can meet. With heads that are routed,
// unrouted and in good order, the result is good order, and later heads can't loosen it. Without
// Line or HQ heads, rout bars nobody.
int32_t ChooseRoutMode(const SubForceGroups& subs) {
    int32_t mode = kSlotsForAll;
    for (const CPtr<ScenSubForceGroup>& sub : subs) {
        const ScenRealForce* head = sub->GetSubject();
        if (!head || !IsLineOrHq(GetCombatClassOf(head)))
            continue;
        if (IsInGoodOrder(head->GetRoutStatus()))
            mode = kSlotsForGoodOrder;
        else if (mode != kSlotsForGoodOrder && !IsRoutedStatus(head->GetRoutStatus()))
            mode = kSlotsForUnrouted;
    }
    return mode;
}

bool StandsWithin(const ScenRealForce& head, const KSPoint<int32_t>& point, int32_t distance) {
    return (head.GetLocation() - point).IsShorterThan(distance);
}

// Fills one slot from the free sub-groups, best fit first, while each addition does not worsen it.
void FillSlot(std::vector<FormationWeights>& slots, FormationWeights& slot, SubForceGroups& subs,
              FormationWeights& record, ScenForceFormation& formation, const ScenTask& task,
              std::vector<FormationWeights>& extraSlots, int32_t extent, int32_t spacing, int32_t mode,
              size_t& placed) {
    bool placedHere = false;
    while (placed < subs.size()) {
        // A merge changes what the slot holds, so the scores of the remaining free sub-groups for
        // it are out of date.
        if (placedHere)
            for (const CPtr<ScenSubForceGroup>& sub : subs)
                if (sub->GetPlaced() == ScenSubForceGroup::kFree)
                    sub->RescoreSlot(slots, extent, slot, task);
        // The lowest score is the best fit. This reorders the caller's list itself, and ties keep
        // the order left by the previous slot.
        if (subs.size() >= 2)
            std::stable_sort(subs.begin(), subs.end(), [&slot](const auto& a, const auto& b) {
                return a->GetSlotScore(&slot) < b->GetSlotScore(&slot);
            });
        const auto chosen = std::find_if(subs.begin(), subs.end(), [&](const CPtr<ScenSubForceGroup>& sub) {
            return SlotAcceptsSubGroup(slot, *sub, mode);
        });
        if (chosen == subs.end())
            return;
        ScenSubForceGroup& sub = **chosen;
        // The first sub-group merged into a slot skips this test, so a poor fit still beats an
        // empty slot. Once the best remaining candidate would worsen the slot, filling stops and
        // that candidate stays free for later slots.
        if (placedHere && sub.WouldWorsenSlot(slots, extent, slot))
            return;
        // With a spacing of 300 and an extent of 200, a dug-in sub-group stays put when it is
        // nearer than 400. Its measures count towards the slot, but it isn't merged, so the next
        // candidate is still treated as the slot's first.
        if (sub.IsDugIn() && StandsWithin(*sub.GetSubject(), slot.point, spacing + sub.GetExtent() / 2)) {
            formation.AddInSituGuard(task, extraSlots, sub, record);
            slot.AddMeasures(sub.GetMeasures());
        } else {
            AssignSubGroupToSlot(slot, sub, subs);
            placedHere = true;
        }
        // Counts rounds over all slots. One merge can mark several sub-groups as placed, in which
        // case the search for a free one ends the loop before this count does.
        ++placed;
    }
}

// Takes in whatever is still free, including heads that the slots refused for their rout status or
// combat class. Being dug in near the formation's point is tested before the class, so such a
// sub-group stays in place whatever it is.
void MakeFillers(std::vector<FormationWeights>& slots, SubForceGroups& subs, FormationWeights& record,
                 ScenForceFormation& formation, const ScenTask& task, int32_t extent) {
    for (const CPtr<ScenSubForceGroup>& entry : subs) {
        ScenSubForceGroup& sub = *entry;
        const ScenRealForce* head = sub.GetSubject();
        if (sub.GetPlaced() != ScenSubForceGroup::kFree || !head)
            continue;
        const int32_t headClass = GetCombatClassOf(head);
        if (sub.IsDugIn() && StandsWithin(*head, record.point, extent / 2 + sub.GetExtent() / 2))
            formation.AddInSituFiller(task, slots, sub, record);
        else if (IsLineOrHq(headClass) || headClass == kCombatLineSupport)
            formation.AddLineFiller(task, slots, sub, record);
        else
            formation.AddSupportFiller(task, slots, sub, record);
    }
}

void RemoveEmptySlots(std::vector<FormationWeights>& slots, ScenForceFormation& formation) {
    std::erase_if(slots, [&formation](const FormationWeights& slot) {
        ScenFormationSubGroup* subGroup = slot.GetSubGroup();
        if (!subGroup || subGroup->GetSubject())
            return false;
        // The formation has to let go of the sub-group before it is deleted. A slot without a
        // sub-group is kept, as there is nothing to judge it by.
        formation.RemoveSubGroup(subGroup);
        subGroup->Delete();
        return true;
    });
}
} // namespace

// eligibleB narrows a slot to marked artillery, while eligibleC opens it to hard targets.
// eligibleA asks for a Line or HQ head until the slot holds one, after which other classes may
// join; the order of filling therefore affects who is accepted. A head without an establishment
// passes the target test through eligibleC alone.
bool SlotAcceptsSubGroup(const FormationWeights& slot, const ScenSubForceGroup& sub, int32_t mode) {
    const ScenRealForce* head = sub.GetSubject();
    if (!head || !head->IsOnMap() || sub.GetPlaced() != ScenSubForceGroup::kFree)
        return false;
    const int32_t headClass = GetCombatClassOf(head);
    if (headClass == kCombatBase || headClass == kCombatStatic ||
        !PassesRoutMode(head->GetRoutStatus(), mode))
        return false;
    if (slot.eligibleB && !IsMarkedArtillery(*head))
        return false;
    const EstabForce* estab = head->GetEstabForce();
    const bool targetFits = slot.eligibleC || (estab && estab->GetFigures().targetClass != kTargetHard);
    const bool classFits = IsLineOrHq(headClass) || !slot.eligibleA || SlotHoldsLineOrHq(slot);
    if (!targetFits || !classFits)
        return false;
    return headClass != kCombatSupport || slot.roleId >= kRoleLineFiller;
}

// The slot's group must exist. Its head is read after the merge, which may have changed it, and
// the whole list is then marked again, so an earlier head can become a mere member.
void AssignSubGroupToSlot(FormationWeights& slot, ScenSubForceGroup& sub, const SubForceGroups& subs) {
    ScenForceGroup& group = *slot.group;
    group.Merge(sub);
    slot.AddMeasures(sub.GetMeasures());
    const ScenRealForce* slotHead = group.GetSubject();
    for (const CPtr<ScenSubForceGroup>& other : subs) {
        const ScenRealForce* head = other->GetSubject();
        if (head == slotHead)
            other->SetPlaced(ScenSubForceGroup::kPlacedAsHead);
        else if (group.Contains(head))
            other->SetPlaced(ScenSubForceGroup::kPlacedWithin);
    }
}

void DeploySubUnitsToSlots(std::vector<FormationWeights>& slots, SubForceGroups& subs,
                           FormationWeights& record, ScenForceFormation& formation, const ScenTask& task) {
    const int32_t extent = MainExtent(formation, record, task);
    if (!slots.empty()) {
        const int32_t mode = ChooseRoutMode(subs);
        // Heaviest first; the layouts make their slots in that order already, so the scores taken
        // next stay with the slots they were taken for.
        std::stable_sort(
            slots.begin(), slots.end(),
            [](const FormationWeights& a, const FormationWeights& b) { return a.weight > b.weight; });
        // Scores are taken for all slots up front, because filling refreshes just the slot in
        // hand.
        for (const CPtr<ScenSubForceGroup>& sub : subs)
            sub->ScoreAllSlots(slots, extent, task);
        const int32_t count = static_cast<int32_t>(slots.size());
        // Half of an even share of the extent: 4000 over 4 slots gives 500, while 1000 over 4
        // gives 125 and is raised to 300.
        const int32_t spacing = std::max(extent / count / 2, kLeastSpacing);
        // Guards that stay in place collect here, since adding them to the slots during the loop
        // could move the slots and break both the references and the scores.
        std::vector<FormationWeights> extraSlots;
        size_t placed = 0;
        for (FormationWeights& slot : slots) {
            if (placed >= subs.size())
                break;
            FillSlot(slots, slot, subs, record, formation, task, extraSlots, extent, spacing, mode, placed);
        }
        slots.insert(slots.end(), extraSlots.begin(), extraSlots.end());
    }
    // Also runs when there were no slots at all, so every sub-group with a head then becomes a
    // filler.
    MakeFillers(slots, subs, record, formation, task, extent);
    RemoveEmptySlots(slots, formation);
}
