/*
 * Shares out a group's direct sub-units among the records of several tasks. AllocateByWeight turns
 * weights into allotted strengths, has the sub-groups scored and hands them to
 * AllocateSubUnitsToTasks, which picks the rules for a Distribution. That gives each record one
 * sub-group, fills the records up to strength and then places whatever is left. Placements into a
 * record go through AssignSubGroupToAllocation, whose strength and placed marks steer the later
 * steps. DistributeSubForceGroups runs the same passes but places the head's group last, where
 * records led by the same subordinate may have its sub-units shared out again.
 */
#include "ai/planning/SubUnitAllocation.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
// The plan step of an attack's consolidation defence, and of the headquarters' part in it.
constexpr int32_t kPlanTaskConsolidation = 5;
constexpr int32_t kPlanTaskHeadquarters = 10;

// How the two distributions differ.
struct DistributionRules {
    // Where Base units and the head's group go when the rules send them to a special record.
    TaskAllocation* special = nullptr;
    // Base units to the special record rather than into the head's group.
    bool baseToSpecial = false;
    // The head's group placed first, with the first or the special record; else placed last.
    bool headGroupFirst = true;
    bool headGroupToSpecial = false;
    // When false, the first pass may offer a sub-group that already heads one record's group to
    // further records, provided it has sub-units of its own to split.
    bool strictFirstPass = true;
    // Handed on to AllocationAcceptsSubGroup, where it makes an attack or probe record take a
    // headquarters first and none after that.
    bool flag = false;
    // A leftover nobody chose goes into the head's group rather than to the first record.
    bool leftoverToHeadGroup = false;
};

int32_t ClassOfHead(const ScenForceGroup& group) {
    return GetHeadCombatClass(group);
}

// Null for a group without a subject. The two checks below read that differently: such a group has
// no Line or HQ units, yet passes as all artillery.
const ForceGroupValues* ValuesOf(ScenForceGroup& group) {
    return group.GetSubject() ? group.GetValues() : nullptr;
}

bool HasLineOrHq(ScenForceGroup& group) {
    const ForceGroupValues* values = ValuesOf(group);
    return values && values->hasLineOrHq;
}

bool IsAllArtillery(ScenForceGroup& group) {
    const ForceGroupValues* values = ValuesOf(group);
    return !values || values->allArtillery;
}

// Also true for an empty list, which ends the distribution of a group without sub-units after the
// first record.
bool AllPlaced(const SubForceGroups& subs) {
    return std::all_of(subs.begin(), subs.end(), [](const CPtr<ScenSubForceGroup>& sub) {
        return sub->GetPlaced() != ScenSubForceGroup::kFree;
    });
}

// Best first for the record; equal scores keep the order they had.
void SortByScoreFor(SubForceGroups& subs, const TaskAllocation& record) {
    std::stable_sort(subs.begin(), subs.end(),
                     [&record](const CPtr<ScenSubForceGroup>& a, const CPtr<ScenSubForceGroup>& b) {
                         return a->GetAllocationScore(&record) > b->GetAllocationScore(&record);
                     });
}

// Heaviest first, with equal weights in the caller's order. Only the copy is sorted, so the
// caller's list keeps its own order.
TaskAllocations InWeightOrder(const TaskAllocations& records) {
    TaskAllocations ordered = records;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TaskAllocation* a, const TaskAllocation* b) { return a->weight > b->weight; });
    return ordered;
}

// For an attack or probe this is the consolidation step, for a secure task the defence. When
// several records match, the last one wins; null when none does.
TaskAllocation* FindSpecialRecord(const TaskAllocations& records, int32_t taskType) {
    TaskAllocation* special = nullptr;
    for (TaskAllocation* record : records) {
        const ScenTask* task = record->task;
        if (!task)
            continue;
        if ((IsAttackOrProbe(taskType) && task->GetPlanTaskType() == kPlanTaskConsolidation) ||
            (taskType == kTaskSecure && task->GetTaskType() == kTaskDefend))
            special = record;
    }
    return special;
}

// The part a distance is of a larger one, 0 to 1.0; the caller keeps the larger one above 0.
CKepFloat PartOf(int32_t distance, int32_t whole) {
    // 250 of 1000 gives 1024 raw, which is 0.25. The shift is done in 64 bits because large
    // distances would overflow 32.
    return CKepFloat::FromRaw(static_cast<int32_t>((int64_t{distance} << CKepFloat::kFractionBits) / whole));
}

CKepFloat CellFactor(int32_t cellState) {
    // Roughly 1.2, 1.1, 0.8, 1.0 and 0.9 for the states 0 to 4; a state outside the table leaves
    // the score as it is.
    static constexpr std::array<int32_t, 5> kFactors{4915, 4506, 3277, 4096, 3686};
    if (cellState < 0 || cellState >= static_cast<int32_t>(kFactors.size()))
        return CKepFloat(1);
    return CKepFloat::FromRaw(kFactors[static_cast<size_t>(cellState)]);
}

// The working state of one distribution: its own weight-ordered list of records, the caller's
// sub-groups by reference, so that marks and sorting reach the caller, and the head's group while
// it is being gathered.
class Distribution {
public:
    Distribution(const TaskAllocations& records, SubForceGroups& subs, const TaskAllocation& whole,
                 const DistributionRules& rules)
        : m_ordered(InWeightOrder(records)), m_subs(subs), m_rules(rules),
          m_headGroup(new ScenSubForceGroup) {
        // The head's group starts with the head by itself; Base units and leftovers may join it
        // before it is placed.
        m_headGroup->SetForceAlone(whole.GetSubject());
    }

    void Run() {
        // The record of greatest weight, which also stands in where a special one is missing. The
        // list must not be empty; both callers return early on an empty one.
        TaskAllocation& first = *m_ordered.front();
        // Base units come first because the head's group may be placed right after, and units
        // merged into it later would not reach the record.
        TakeBaseUnits();
        if (m_rules.headGroupFirst)
            AssignSubGroupToAllocation(m_rules.headGroupToSpecial ? Special(first) : first, *m_headGroup,
                                       m_subs);
        // The second pass runs only if the first left a sub-group free, and leftovers are placed
        // only if both did. Each way out passes through Finish, without which a head's group due
        // last would not be placed.
        if (FillOnePerRecord() || FillUpToStrength())
            return Finish();
        PlaceLeftovers(first);
        Finish();
    }

private:
    TaskAllocation& Special(TaskAllocation& first) const {
        return m_rules.special ? *m_rules.special : first;
    }

    void TakeBaseUnits() {
        for (const CPtr<ScenSubForceGroup>& sub : m_subs) {
            if (ClassOfHead(*sub) != kCombatBase)
                continue;
            if (m_rules.baseToSpecial) {
                AssignSubGroupToAllocation(Special(*m_ordered.front()), *sub, m_subs);
            } else {
                m_headGroup->Merge(*sub);
                // Marked by hand, because the head's group is not yet in a record and
                // AssignSubGroupToAllocation has not seen this unit.
                sub->SetPlaced(ScenSubForceGroup::kPlacedWithin);
            }
        }
    }

    // True when every sub-force group is placed.
    bool FillOnePerRecord() {
        for (TaskAllocation* record : m_ordered) {
            // Sorted anew for each record, since the scores belong to one record and may have
            // changed with the last placement.
            SortByScoreFor(m_subs, *record);
            for (const CPtr<ScenSubForceGroup>& sub : m_subs) {
                if (!AllocationAcceptsSubGroup(*record, *sub, m_rules.strictFirstPass, m_rules.flag))
                    continue;
                AssignSubGroupToAllocation(*record, *sub, m_subs);
                // Has to follow the assignment, because the rescoring looks for the sub-group in
                // the records' groups. The next record is then sorted by what the sub-group has
                // left.
                sub->RescoreAllocations();
                break;
            }
            if (AllPlaced(m_subs))
                return true;
        }
        return false;
    }

    bool FillUpToStrength() {
        for (TaskAllocation* record : m_ordered) {
            // A record is full only once it exceeds its allotment: with 10 allotted and 10
            // received it still takes another sub-group, with 11 it is passed over.
            if (record->strength > record->allottedStrength)
                continue;
            SortByScoreFor(m_subs, *record);
            for (const CPtr<ScenSubForceGroup>& sub : m_subs) {
                if (record->strength > record->allottedStrength)
                    break;
                // Strict here whatever the rules say, so a sub-group that already heads a group is
                // not given out a second time.
                if (AllocationAcceptsSubGroup(*record, *sub, true, m_rules.flag))
                    AssignSubGroupToAllocation(*record, *sub, m_subs);
            }
            if (AllPlaced(m_subs))
                return true;
        }
        return false;
    }

    // Places what both passes turned away without asking AllocationAcceptsSubGroup, so sub-groups
    // off the map or of static class find a place here too.
    void PlaceLeftovers(TaskAllocation& first) {
        TaskAllocation* chosen = nullptr;
        for (const CPtr<ScenSubForceGroup>& sub : m_subs) {
            if (sub->GetPlaced() != ScenSubForceGroup::kFree)
                continue;
            for (TaskAllocation* record : m_ordered)
                if (!record->GetSubject() &&
                    sub->GetAllocationScore(record) > ScenSubForceGroup::kExcludedScore)
                    chosen = record;
            const bool headquarters = ClassOfHead(*sub) == kCombatHQ && m_rules.flag;
            if (chosen) {
                AssignSubGroupToAllocation(headquarters && chosen->GetSubject() ? Special(first) : *chosen,
                                           *sub, m_subs);
            } else if (m_rules.leftoverToHeadGroup) {
                // Works only while the head's group is still waiting to be placed, so this rule
                // goes together with headGroupFirst being false.
                m_headGroup->Merge(*sub);
                sub->SetPlaced(ScenSubForceGroup::kPlacedWithin);
            } else {
                AssignSubGroupToAllocation(headquarters && first.GetSubject() ? Special(first) : first, *sub,
                                           m_subs);
            }
        }
    }

    void Finish() {
        if (!m_rules.headGroupFirst)
            PlaceHeadquartersGroup(*m_headGroup, m_ordered, m_subs);
    }

    TaskAllocations m_ordered;
    SubForceGroups& m_subs;
    DistributionRules m_rules;
    CPtr<ScenSubForceGroup> m_headGroup;
};

// How well the record suits the head's group, and the factors that make it up.
CKepFloat ScoreHeadquartersPlace(TaskAllocation& record, const KSPoint<int32_t>& at, int32_t farthest,
                                 int32_t farthestGroup) {
    // Example: at 1000 of a farthest 4000 nearness is 1.75; a spread of 500 against 2000 makes
    // gathered 0.875, together 2.625. With the enemy at 3000 that is multiplied by 1.2, and with
    // 10 received of 10 allotted by 1.0, giving about 3.15 before the ground counts.
    const int32_t distance = DistanceBetween(at, record.location);
    const CKepFloat nearness = farthest == 0 ? CKepFloat(2) : CKepFloat(2) - PartOf(distance, farthest);
    // About 0.1, so a record that has received nothing starts far behind one with units to lead.
    CKepFloat score = CKepFloat::FromRaw(410);
    if (record.GetSubject()) {
        const int32_t spread = record.group->GetMinDistanceTo(record.location);
        const CKepFloat gathered =
            farthestGroup == 0 ? CKepFloat(1)
                               : kFixedHalf + kFixedHalf * (CKepFloat(1) - PartOf(spread, farthestGroup));
        score = nearness + gathered;
    }
    const int32_t enemy = record.enemyDistance;
    // An enemy nearer to the record than the head is lowers the score: at 500 against 1000 the
    // factor is 0.8 + 0.2 x 0.5 = 0.9.
    if (enemy != 0 && distance != 0 && enemy < distance)
        score = score * (CKepFloat::FromRaw(3277) + CKepFloat::FromRaw(819) * PartOf(enemy, distance));
    else
        score = score * CKepFloat::FromRaw(4915);
    // A record that should receive nothing counts as filled.
    CKepFloat filled = CKepFloat(1);
    // Filled reaches 1.0 only at twice the allotment, so the factor below runs from 0.8 for
    // nothing received to 1.2.
    if (record.allottedStrength != CKepFloat())
        filled =
            std::clamp(record.strength / (CKepFloat(2) * record.allottedStrength), CKepFloat(), CKepFloat(1));
    score = score * (CKepFloat::FromRaw(3277) + CKepFloat::FromRaw(1638) * filled);
    return score * CellFactor(record.cellState);
}

// Records that received the same subordinate as their subject share its sub-units under a record
// of their own.
void Regroup(const TaskAllocations& sharing) {
    const CPtr<ScenForceGroup> merged = new ScenForceGroup;
    // All groups are gathered before the loop below clears them; otherwise their sub-units would
    // be lost.
    for (const TaskAllocation* record : sharing)
        merged->Merge(*record->group);
    const auto shared = std::make_unique<TaskAllocation>();
    shared->InitFromGroup(merged);
    SubForceGroups subs;
    BuildSubForceGroups(*merged, subs);
    for (TaskAllocation* record : sharing) {
        record->parent = shared.get();
        record->group->Clear();
        record->strength = CKepFloat();
    }
    // Each record starts again from an empty group and zero strength, with the shared subordinate
    // now taking the part of the head.
    DistributeSubForceGroups(sharing, subs, *shared);
}

// The record the head's group suits best by nearness, gathering, the enemy and the ground.
TaskAllocation* FindBestHeadquartersPlace(const ScenRealForce& head, const TaskAllocations& records) {
    const KSPoint<int32_t> at = head.GetLocation();
    int32_t farthest = 0;
    int32_t farthestGroup = 0;
    for (const TaskAllocation* record : records) {
        farthest = std::max(farthest, DistanceBetween(at, record->location));
        if (record->GetSubject())
            farthestGroup =
                std::max(farthestGroup, std::min(record->group->GetMinDistanceTo(at),
                                                 record->group->GetMinDistanceTo(record->location)));
    }
    TaskAllocation* best = nullptr;
    CKepFloat bestScore;
    for (TaskAllocation* record : records) {
        const CKepFloat score = ScoreHeadquartersPlace(*record, at, farthest, farthestGroup);
        if (!best || score > bestScore) {
            best = record;
            bestScore = score;
        }
    }
    return best;
}

bool IsArtillery(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab && estab->GetFigures().branch == kBranchArtillery;
}

// The first of the records that received the most, or none when none received anything.
TaskAllocation* FindRecordWithMostStrength(const TaskAllocations& records) {
    TaskAllocation* most = nullptr;
    for (TaskAllocation* record : records)
        if (record->GetSubject() && (!most || record->strength > most->strength))
            most = record;
    return most;
}
} // namespace

// Decides whether a pass may give the sub-group to the record. The placed mark is checked first,
// then the state of the head, then what the record can use, and last the distance; nothing is
// changed here.
bool AllocationAcceptsSubGroup(const TaskAllocation& record, ScenSubForceGroup& sub, bool strict, bool flag) {
    const ScenRealForce* head = sub.GetSubject();
    const ScenRealForce* subject = record.GetSubject();
    const int32_t headClass = ClassOfHead(sub);
    const int32_t type = record.GetTaskType();
    switch (sub.GetPlaced()) {
    case ScenSubForceGroup::kPlacedWithin:
        return false;
    case ScenSubForceGroup::kPlacedAsHead:
        if (strict || sub.GetDirectSubUnits().empty())
            return false;
        // A headquarters already leading one group does not also go to a record that is led by a
        // headquarters.
        if (subject && GetCombatClassOf(subject) == kCombatHQ && headClass == kCombatHQ)
            return false;
        if (flag && (!record.task || record.task->GetPlanTaskType() != kPlanTaskHeadquarters))
            return false;
        break;
    default:
        // Keeps a senior head from joining a group that a junior already leads.
        if (strict && subject && head && head->IsSeniorTo(*subject))
            return false;
        break;
    }
    if (!head || !head->IsOnMap() || head->GetRoutStatus() > kRoutHalted || headClass == kCombatStatic ||
        headClass == kCombatBase)
        return false;
    if (record.artilleryOnly && !IsAllArtillery(sub))
        return false;
    if (record.facingEnemy && !record.hasLineOrHq && !HasLineOrHq(sub))
        return false;
    // Artillery does not open a record unless the task is bombardment or on-call support, but it
    // may join one that already has a subject.
    if (!subject) {
        if (IsArtillery(*head) && type != kTaskBombard && type != kTaskOnCallSupport)
            return false;
        if (flag && IsAttackOrProbe(type) && headClass != kCombatHQ)
            return false;
    } else if (flag && IsAttackOrProbe(type) && headClass == kCombatHQ) {
        return false;
    }
    if (record.maximumDistance != TaskAllocation::kNoDistanceLimit) {
        // Measured to the task's location where there is a task, which may differ from the
        // record's own. A distance equal to the maximum is already too far.
        const KSPoint<int32_t> target = record.task ? record.task->GetLocation() : record.location;
        if (DistanceBetween(head->GetLocation(), target) >= record.maximumDistance)
            return false;
    }
    return true;
}

void AssignSubGroupToAllocation(TaskAllocation& record, const ScenForceGroup& group, SubForceGroups& subs) {
    ScenForceGroup& target = *record.group;
    target.Merge(group);
    // Worked out afresh from the merged group instead of added up, so units that were already in
    // it are not counted twice here.
    record.strength = GetAllocationStrength(target);
    record.hasLineOrHq = HasLineOrHq(target);
    // Read after the merge, which may bring in a new subject; a former head still in the group is
    // then marked as within it. Sub-groups outside the group keep their marks.
    const ScenRealForce* subject = target.GetSubject();
    for (const CPtr<ScenSubForceGroup>& sub : subs) {
        const ScenRealForce* head = sub->GetSubject();
        if (head && head == subject)
            sub->SetPlaced(ScenSubForceGroup::kPlacedAsHead);
        else if (head && target.Contains(head))
            sub->SetPlaced(ScenSubForceGroup::kPlacedWithin);
    }
}

void AllocateSubUnitsToTasks(const TaskAllocations& records, SubForceGroups& subs,
                             const TaskAllocation& whole, int32_t taskType, bool flag) {
    if (records.empty())
        return;
    // With a single record there is nothing to divide: it takes over the whole group, and neither
    // scores nor placed marks are used.
    if (records.size() == 1) {
        whole.group->CopyTo(*records.front()->group);
        return;
    }
    DistributionRules rules;
    rules.special = FindSpecialRecord(records, taskType);
    rules.baseToSpecial = IsAttackOrProbe(taskType) && !flag;
    // With flag set or for a secure task the head goes to the special record, and the first pass
    // is loosened so that a sub-group can serve more than one record.
    rules.headGroupToSpecial = flag || taskType == kTaskSecure;
    rules.strictFirstPass = !(flag || taskType == kTaskSecure);
    rules.flag = flag;
    Distribution(records, subs, whole, rules).Run();
}

void DistributeSubForceGroups(const TaskAllocations& records, SubForceGroups& subs,
                              const TaskAllocation& whole) {
    if (records.empty())
        return;
    DistributionRules rules;
    // The head's group waits until the sub-units are placed, as its place is judged by what the
    // records received.
    rules.headGroupFirst = false;
    rules.strictFirstPass = false;
    rules.leftoverToHeadGroup = true;
    Distribution(records, subs, whole, rules).Run();
}

void PlaceHeadquartersGroup(const ScenForceGroup& headGroup, const TaskAllocations& records,
                            SubForceGroups& subs) {
    const ScenRealForce* head = headGroup.GetSubject();
    if (records.empty() || !head)
        return;
    // An artillery headquarters has no fight of its own: it directs its batteries' fire. Placed by
    // nearness it stayed with the mission where it stood while its batteries went to another, for
    // hours; it goes where most of its guns go instead.
    TaskAllocation* best = IsArtillery(*head) ? FindRecordWithMostStrength(records) : nullptr;
    if (!best)
        best = FindBestHeadquartersPlace(*head, records);
    // Records sharing this subject have to be found and regrouped before the head's group is
    // merged, because Regroup empties their groups and the merge may change the subject compared
    // here.
    const ScenRealForce* bestSubject = best->GetSubject();
    TaskAllocations sharing;
    for (TaskAllocation* record : records)
        if (bestSubject && record->GetSubject() == bestSubject)
            sharing.push_back(record);
    if (sharing.size() > 1)
        Regroup(sharing);
    AssignSubGroupToAllocation(*best, headGroup, subs);
}

// Weights of 3 and 1 with a whole strength of 20 give shares of 0.75 and 0.25 and allotments of 15
// and 5. The records point into the caller's parts, so the results land there directly.
void AllocateByWeight(std::span<TaskAllocation> parts, const TaskAllocation& whole, int32_t taskType,
                      bool flag) {
    CKepFloat weights;
    for (const TaskAllocation& part : parts)
        weights += part.weight;
    // Weights that add up to nothing cannot be shared by: the parts then share alike.
    const CKepFloat equalShare = CKepFloat(1) / CKepFloat(static_cast<int32_t>(parts.size()));
    TaskAllocations records;
    for (TaskAllocation& part : parts) {
        part.share = weights.GetRaw() == 0 ? equalShare : part.weight / weights;
        part.allottedStrength = part.share * whole.strength;
        records.push_back(&part);
    }
    SubForceGroups subs;
    if (whole.group)
        BuildSubForceGroups(*whole.group, subs);
    // Follows the loop that sets the allotments, since ScoreAllocation gives 0 to a record with
    // none, and comes before the distribution, which sorts by these scores.
    for (const CPtr<ScenSubForceGroup>& sub : subs)
        ScoreSubForceGroups(*sub, records);
    AllocateSubUnitsToTasks(records, subs, whole, taskType, flag);
}
