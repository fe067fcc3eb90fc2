/*
 * Sets the offsets of the filled slots, measured from the centre of the group's head element, with
 * a negative y ahead of it. PositionByType picks one method by formation type; that method finds
 * the guards by role id, places them by their depths and frontages, and hands the fillers to a
 * stack, rows or circles. When guards are missing, others may take over their roles. Stacking
 * reorders the slot vector, so slot pointers found earlier must not be used after it.
 * RefineSubGroupPositions works apart from the slots, on the formation's own sub-groups, and moves
 * their offsets to ground chosen nearby.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Re-spacing the sub-groups by their real sizes once the deployment has filled them: the leading
// guard ahead of the group's head element, the others beside or behind it, the fillers stacked
// behind, laid out in rows or set on circles.

namespace {
constexpr CKepFloat kEvenChance = CKepFloat::FromRaw(2048);
constexpr CKepFloat kRefineShare = CKepFloat::FromRaw(2867);
constexpr int32_t kFillerRowStart = 50;
constexpr int32_t kLineHqGap = 200;
constexpr int32_t kSuccessiveLinesHqDepth = 200;
constexpr int32_t kDugInReach = 100;

using Slots = ScenForceFormation::Slots;

bool IsBehindFiller(int32_t roleId) {
    return roleId == kRoleLineFiller || roleId == kRoleSupportFiller;
}

// The first slot with the role id; null when there is none.
FormationWeights* FindSlot(Slots& slots, int32_t roleId) {
    const auto found = std::find_if(slots.begin(), slots.end(),
                                    [roleId](const FormationWeights& slot) { return slot.roleId == roleId; });
    return found == slots.end() ? nullptr : &*found;
}

const ScenRealForce* HeadOf(const FormationWeights& slot) {
    const ScenForceGroup* group = slot.group.Get();
    return group ? group->GetSubject() : nullptr;
}

int32_t Depth(const FormationWeights* slot) {
    return slot ? slot->GetHeadValue() : 0;
}

bool HasIconFlag(const ScenRealForce* force) {
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab && estab->GetIcon().flag != 0;
}

void SetPlace(const FormationWeights& slot, int32_t x, int32_t y) {
    slot.SetOffset(OffsetOf(x, y));
}

// The slot's x as it stands, with a new y.
void MoveAlongY(const FormationWeights& slot, int32_t y) {
    SetPlace(slot, slot.GetHeadPolar().GetDX(), y);
}

void Promote(FormationWeights& slot, int32_t role) {
    // The role is held twice and has to change in both places: the slot searches go by roleId,
    // while RefineSubGroupPositions reads the role of the sub-group.
    slot.roleId = role;
    if (ScenFormationSubGroup* subGroup = slot.GetSubGroup())
        subGroup->SetRole(role);
}

// The picked slots that exist, in the order given.
std::vector<FormationWeights*> Present(std::initializer_list<FormationWeights*> candidates) {
    std::vector<FormationWeights*> present;
    for (FormationWeights* slot : candidates)
        if (slot)
            present.push_back(slot);
    return present;
}

// How the group head and a slot head stand to each other by the flag of their icons: 0 when the
// group head has none, 2 when both have it, 1 when only the group head has it.
int32_t ClassifyHeadPair(const ScenRealForce* groupHead, const ScenRealForce* slotHead) {
    if (!HasIconFlag(groupHead))
        return 0;
    return HasIconFlag(slotHead) ? 2 : 1;
}

// The metres a head count stands deep in the formation, on the task's open-ground flag.
int32_t GetFootprintDepth(int32_t type, const ScenTask& task, int32_t headCount) {
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, type, headCount, kNullLocation, task.GetFullDepth());
    return depth;
}

int32_t GetFootprintFrontage(int32_t type, const ScenTask& task, int32_t headCount) {
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, type, headCount, kNullLocation, task.GetFullDepth());
    return frontage;
}

int32_t GetHeadDepth(int32_t type, const ScenTask& task, const ScenRealForce* force) {
    return GetFootprintDepth(type, task, force ? force->GetCount() : 0);
}

int32_t GroupHeadCount(const ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

// The task's depth, or the depth of the whole group in the formation.
int32_t TaskOrGroupDepth(int32_t type, const ScenTask& task) {
    return task.GetStoredDepth() > 0 ? task.GetStoredDepth()
                                     : GetFootprintDepth(type, task, GroupHeadCount(task));
}

// The group head's share of the formation's depth, by head count; at least 1 metre, also for a
// group without men.
int32_t ShareDepthOfHead(int32_t type, const ScenTask& task) {
    const int32_t headCount = GroupHeadCount(task);
    if (headCount <= 0)
        return 1;
    const ScenRealForce* head = task.GetSubjectForce();
    // A head of 100 in a group of 800 has a share of 0.125, so 400 m of depth gives it 50 m.
    // Without a head the share is zero and the 1 m floor applies.
    const CKepFloat share = CKepFloat(head ? head->GetCount() : 0) / CKepFloat(headCount);
    return std::max(1, ToInt(CKepFloat(TaskOrGroupDepth(type, task)) * share));
}

// The head element's depth H and what the leading guard is measured by.
struct HeadElement {
    int32_t type = 0;
    const ScenTask* task = nullptr;
    const ScenRealForce* groupHead = nullptr;
    int32_t depth = 0;

    int32_t Half() const { return depth / 2; }
    int32_t HeadDepthOf(const ScenRealForce* force) const { return GetHeadDepth(type, *task, force); }
    int32_t Relation(const FormationWeights& slot) const { return ClassifyHeadPair(groupHead, HeadOf(slot)); }

    // How far the slot's sub-group stands beyond the head element.
    int32_t Leading(const FormationWeights& slot) const {
        // With a head 200 m deep, a sub-group 300 m deep and that sub-group's own head 80 m deep,
        // the cases give 100 + 150 = 250, 100 + 40 = 140 and 80 + 200 = 280. Only the first looks
        // at the whole sub-group; the others measure by its head alone.
        switch (Relation(slot)) {
        case 0:
            return Half() + Depth(&slot) / 2;
        case 1:
            return Half() + HeadDepthOf(HeadOf(slot)) / 2;
        default:
            return HeadDepthOf(HeadOf(slot)) + depth;
        }
    }
};

// Uses the depth the head takes when it stands in the formation by its own head count, whereas
// SharedHeadElement cuts a share out of the group's depth, so the two can differ for the same
// force.
HeadElement OwnHeadElement(int32_t type, const ScenTask& task) {
    return {type, &task, task.GetSubjectForce(), GetHeadDepth(type, task, task.GetSubjectForce())};
}

HeadElement SharedHeadElement(int32_t type, const ScenTask& task) {
    return {type, &task, task.GetSubjectForce(), ShareDepthOfHead(type, task)};
}

// A column guard's distance ahead g and the length f it adds to the column.
struct ColumnStep {
    int32_t length = 0;
    int32_t distance = 0;
};

// In each case half the head plus the length equals the distance plus half the sub-group's depth,
// which is the sub-group's front edge. With a head of 200 m, a sub-group of 300 m and its head of
// 80 m, one icon flag gives length 190 and distance 140: 100 + 190 = 140 + 150. PlaceColumnGuards
// relies on this to close up the next guard.
ColumnStep StepBeyondHead(const HeadElement& head, const FormationWeights& slot) {
    const int32_t depth = Depth(&slot);
    const int32_t half = head.Half();
    switch (head.Relation(slot)) {
    case 0:
        return {depth, half + depth / 2};
    case 1: {
        const int32_t own = head.HeadDepthOf(HeadOf(slot));
        return {own / 2 + depth / 2, half + own / 2};
    }
    default: {
        const int32_t own = head.HeadDepthOf(HeadOf(slot));
        return {own + half + depth / 2, own + head.depth};
    }
    }
}

KSPolarCoord<int32_t> Ahead(int32_t distance) {
    return {CKepFloat(), distance};
}

KSPolarCoord<int32_t> Behind(int32_t distance) {
    return {kFixedPi, distance};
}

// The Main Guard closes up ahead of the head element and the Advance Guard ahead of it, with a gap
// between them; the column's length up to the Advance Guard's front.
int32_t PlaceColumnGuards(const FormationWeights* advance, const FormationWeights* main,
                          const HeadElement& head, int32_t gap) {
    // The column grows from the head's front edge, so the Main Guard must be added before the
    // Advance Guard is measured. Without flags, a head of 200 m, guards of 300 and 100 m and a gap
    // of 50 m put the Main Guard at 250 and the Advance Guard at 50 + 400 + 50 = 500, and 550 is
    // returned.
    int32_t column = head.Half();
    if (main) {
        const ColumnStep step = StepBeyondHead(head, *main);
        column += step.length;
        main->SetOffset(Ahead(step.distance));
    }
    if (advance) {
        ColumnStep step = StepBeyondHead(head, *advance);
        if (main)
            step = {Depth(advance), Depth(advance) / 2 + column};
        column += step.length + gap;
        advance->SetOffset(Ahead(step.distance + gap));
    }
    return column;
}

// One guard leads at the front of the head element; the role id it then takes.
void Lead(FormationWeights& leader, const HeadElement& head, int32_t role) {
    Promote(leader, role);
    // The extra half depth leaves room in front of the head: a head of 200 m and a leader of 300 m
    // without flags give -(250 + 100) = -350, so the leader's rear edge is 100 m beyond the head's
    // front.
    SetPlace(leader, 0, -(head.Leading(leader) + head.Half()));
}

// The leader at the front and the other guard closing up behind it, on its own side.
void LeadAndFollow(FormationWeights& leader, const FormationWeights& follower, const HeadElement& head,
                   int32_t role) {
    Lead(leader, head, role);
    // The follower's centre comes level with the leader's rear edge: a leader 300 m deep at -350
    // gives 150 - 350 = -200. Its x and its role stay as they were.
    MoveAlongY(follower, Depth(&leader) / 2 - (head.Leading(leader) + head.Half()));
}

bool DrawsEven() {
    return KSRandom::Next() < kEvenChance;
}

// Flank guards of equal depth stay where the layout put them; of unequal ones both keep their x
// and take the line y, the shallower half their difference further ahead, so that their fronts
// are level.
void LevelFlanks(const FormationWeights& left, const FormationWeights& right, int32_t y) {
    const int32_t leftDepth = Depth(&left);
    const int32_t rightDepth = Depth(&right);
    if (leftDepth == rightDepth)
        return;
    // With the left 300 m and the right 200 m deep and y at -200, the right moves 50 m on to -250,
    // and both fronts lie at -350.
    const int32_t step = std::abs(leftDepth - rightDepth) / 2;
    MoveAlongY(left, leftDepth < rightDepth ? y - step : y);
    MoveAlongY(right, rightDepth < leftDepth ? y - step : y);
}

// One or two of three guards: a lone guard leads; of two, the fixed leader leads when it is one of
// them, else one draw picks the first below one half and the second otherwise.
void LeadOneOrTwo(FormationWeights* fixed, FormationWeights* first, FormationWeights* second,
                  const HeadElement& head, int32_t role) {
    // Callers must pass one or two guards that exist: with none there is no leader, and without
    // the fixed one both others are taken to be there. A draw is made only when the choice is
    // open.
    const std::vector<FormationWeights*> present = Present({fixed, first, second});
    if (present.size() == 1) {
        Lead(*present.front(), head, role);
        return;
    }
    FormationWeights* leader = fixed;
    FormationWeights* follower = first ? first : second;
    if (!fixed) {
        const bool firstLeads = DrawsEven();
        leader = firstLeads ? first : second;
        follower = firstLeads ? second : first;
    }
    LeadAndFollow(*leader, *follower, head, role);
}

int32_t CountBehindFillers(const Slots& slots, int32_t roleId) {
    return static_cast<int32_t>(
        std::count_if(slots.begin(), slots.end(),
                      [roleId](const FormationWeights& slot) { return slot.roleId == roleId; }));
}

int32_t LargestBombardReach(const FormationWeights& slot) {
    ScenForceGroup* group = slot.group.Get();
    const ForceGroupValues* values = group && group->GetSubject() ? group->GetValues() : nullptr;
    return values ? values->maxBombardRange : 0;
}
} // namespace

void ScenForceFormation::PositionByType(Slots& slots, const ScenTask& task) {
    switch (m_type) {
    case kFormationRoadColumn:
        PositionRoadColumn(slots, task);
        break;
    case kFormationLine:
        PositionLine(slots, task);
        break;
    case kFormationSuccessiveLines:
        PositionSuccessiveLines(slots, task);
        break;
    case kFormationSquare:
    case kFormationVee:
        PositionSquareOrVee(slots, task);
        break;
    case kFormationArrowhead:
        PositionArrowhead(slots, task);
        break;
    case kFormationLeftEchelon:
    case kFormationRightEchelon:
        PositionEchelon(slots, task);
        break;
    case kFormationAllRoundDefense:
        PositionAllRoundDefence(slots, task);
        break;
    default:
        break;
    }
    // Runs whatever the type, so a formation without a method above still gets its in-situ slots
    // placed.
    PlaceInSituSubGroups(slots, task);
}

void ScenForceFormation::PositionRoadColumn(Slots& slots, const ScenTask& task) {
    const HeadElement head = OwnHeadElement(m_type, task);
    FormationWeights* advance = FindSlot(slots, kRoleAdvanceGuard);
    FormationWeights* main = FindSlot(slots, kRoleMainGuard);
    StoreField(m_columnLength, PlaceColumnGuards(advance, main, head, 0));
    const size_t guards = Present({advance, main, FindSlot(slots, kRoleRearGuard)}).size();
    // Starts at the head's rear edge and ends behind the last filler, so that the Rear Guard
    // closes the column. A head of 200 m and fillers of 60 and 40 m bring it to 200, and a Rear
    // Guard 100 m deep stands at 250.
    int32_t cursor = head.Half();
    if (slots.size() > guards)
        StackFillersBehind(slots, cursor);
    // Looked up only now because stacking sorts the slots, and a pointer taken before could refer
    // to a different slot.
    if (const FormationWeights* rear = FindSlot(slots, kRoleRearGuard))
        rear->SetOffset(Behind(cursor + Depth(rear) / 2));
}

void ScenForceFormation::PositionSuccessiveLines(Slots& slots, const ScenTask& task) {
    HeadElement head = OwnHeadElement(m_type, task);
    // Without icon flags the added depth pushes the guards 100 m further out, half of it in front
    // of the head and half behind.
    if (GetCombatClassOf(head.groupHead) == kCombatHQ)
        head.depth += kSuccessiveLinesHqDepth;
    FormationWeights* advance = FindSlot(slots, kRoleAdvanceGuard);
    FormationWeights* main = FindSlot(slots, kRoleMainGuard);
    FormationWeights* rear = FindSlot(slots, kRoleRearGuard);
    // The gap, a fifth of the depth, goes in front of the Main Guard, or of the head when there is
    // none.
    StoreField(m_columnLength, PlaceColumnGuards(advance, main, head, TaskOrGroupDepth(m_type, task) / 5));
    if (rear)
        rear->SetOffset(Behind(head.Half() + Depth(rear) / 2));
    if (slots.size() > Present({advance, main, rear}).size())
        PlaceFillersInRows(slots, task);
}

void ScenForceFormation::PositionArrowhead(Slots& slots, const ScenTask& task) const {
    const HeadElement head = SharedHeadElement(m_type, task);
    FormationWeights* left = FindSlot(slots, kRoleLeftGuard);
    FormationWeights* right = FindSlot(slots, kRoleRightGuard);
    FormationWeights* advance = FindSlot(slots, kRoleAdvanceGuard);
    const std::vector<FormationWeights*> guards = Present({left, right, advance});
    if (guards.size() == 1 || guards.size() == 2) {
        LeadOneOrTwo(advance, left, right, head, kRoleAdvanceGuard);
    } else if (guards.size() == 3) {
        // Flanks of unequal depth are set by the rear edge of the point: a shared head of 200 m
        // and an Advance Guard of 300 m without flags give a front of -350 and a flank line of
        // -200.
        const int32_t front = -(head.Leading(*advance) + head.Half());
        SetPlace(*advance, 0, front);
        LevelFlanks(*left, *right, front + Depth(advance) / 2);
    }
    int32_t cursor = head.Half();
    if (slots.size() > guards.size())
        StackFillersBehind(slots, cursor);
}

// The flank guard of a Right Echelon is its Right Guard.
void ScenForceFormation::PositionEchelon(Slots& slots, const ScenTask& task) const {
    const HeadElement head = OwnHeadElement(m_type, task);
    FormationWeights* advance = FindSlot(slots, kRoleAdvanceGuard);
    FormationWeights* flank =
        FindSlot(slots, m_type == kFormationRightEchelon ? kRoleRightGuard : kRoleLeftGuard);
    FormationWeights* rear = FindSlot(slots, kRoleRearGuard);
    const std::vector<FormationWeights*> guards = Present({advance, flank, rear});
    if (guards.size() == 1 || guards.size() == 2) {
        LeadOneOrTwo(advance, flank, rear, head, kRoleAdvanceGuard);
    } else if (guards.size() == 3) {
        // Without flags the Advance Guard stands one whole head depth ahead, whatever its own
        // depth. With the head 200 m, the flank 150 m and the rear 100 m deep, the three come to
        // -200, -50 and 50, each stepping back by its own depth, while the flank and rear keep
        // their x.
        const int32_t lead = head.Relation(*advance) == 0 ? head.Half() : head.Leading(*advance);
        const int32_t front = -(lead + head.Half());
        SetPlace(*advance, 0, front);
        MoveAlongY(*flank, Depth(flank) + front);
        MoveAlongY(*rear, Depth(rear) + Depth(flank) + front);
    }
    int32_t cursor = head.Half();
    if (slots.size() > guards.size())
        StackFillersBehind(slots, cursor);
}

void ScenForceFormation::PositionLine(Slots& slots, const ScenTask& task) const {
    const HeadElement head = OwnHeadElement(m_type, task);
    FormationWeights* left = FindSlot(slots, kRoleLeftGuard);
    FormationWeights* centre = FindSlot(slots, kRoleCentreGuard);
    FormationWeights* right = FindSlot(slots, kRoleRightGuard);
    const std::vector<FormationWeights*> guards = Present({left, centre, right});
    if (guards.empty())
        return;
    // The deepest guard sets the distance for the whole line; among equals the first in the order
    // left, centre, right is taken.
    const FormationWeights* reference = guards.front();
    for (const FormationWeights* guard : guards)
        if (Depth(guard) > Depth(reference))
            reference = guard;
    int32_t distance = 0;
    int32_t gap = 0;
    // Without flags the distance stays zero, so the line runs through the head, and the gap is
    // half the head's frontage. Otherwise the gap stays zero and the line stands ahead: a head of
    // 200 m and a reference head of 80 m give 40 + 100 + 200 + 200 = 540 with one flag and 80 +
    // 200 = 280 with two.
    switch (head.Relation(*reference)) {
    case 0:
        gap = GetFootprintFrontage(m_type, task, head.groupHead ? head.groupHead->GetCount() : 0) / 2;
        break;
    case 1:
        distance = head.HeadDepthOf(HeadOf(*reference)) / 2 + head.depth / 2 + head.depth + kLineHqGap;
        break;
    default:
        distance = head.HeadDepthOf(HeadOf(*reference)) + head.depth;
        break;
    }
    const auto frontage = [](const FormationWeights* slot) { return slot ? slot->GetHeadValue2() : 0; };
    FormationWeights* leftPlace = left;
    FormationWeights* rightPlace = right;
    if (guards.size() == 3) {
        // Neighbours touch at their edges: a left guard 400 m and a centre guard 600 m wide put
        // the left one at -500.
        SetPlace(*left, -(frontage(left) + frontage(centre)) / 2, -distance);
        SetPlace(*centre, 0, -distance);
        SetPlace(*right, (frontage(right) + frontage(centre)) / 2, -distance);
    } else if (guards.size() == 2) {
        if (!leftPlace) {
            leftPlace = centre;
            Promote(*leftPlace, kRoleLeftGuard);
        }
        if (!rightPlace) {
            rightPlace = centre;
            Promote(*rightPlace, kRoleRightGuard);
        }
        // A head 300 m wide gives a gap of 150, so a guard 400 m wide stands 350 m out, its inner
        // edge at the head's side.
        SetPlace(*leftPlace, -(gap + frontage(leftPlace) / 2), -distance);
        SetPlace(*rightPlace, gap + frontage(rightPlace) / 2, -distance);
    } else {
        FormationWeights& only = *guards.front();
        Promote(only, kRoleCentreGuard);
        int32_t x = 0;
        // With a gap the head holds the middle, so a draw puts the lone guard on one side of it;
        // without one the guard stands straight ahead and nothing is drawn.
        if (gap != 0)
            x = DrawsEven() ? -(gap + frontage(&only) / 2) : gap + frontage(&only) / 2;
        SetPlace(only, x, -distance);
    }
    const int32_t leftDepth = Depth(left);
    const int32_t rightDepth = Depth(right);
    if (guards.size() >= 2 && leftDepth != rightDepth) {
        const FormationWeights* shallower = rightDepth > leftDepth ? leftPlace : rightPlace;
        MoveAlongY(*shallower, shallower->GetHeadPolar().GetDY() - std::abs(leftDepth - rightDepth) / 2);
    }
    if (slots.size() > guards.size())
        PlaceFillersInRows(slots, task);
}

void ScenForceFormation::PositionSquareOrVee(Slots& slots, const ScenTask& task) const {
    const HeadElement head = SharedHeadElement(m_type, task);
    FormationWeights* left = FindSlot(slots, kRoleLeftGuard);
    FormationWeights* right = FindSlot(slots, kRoleRightGuard);
    FormationWeights* centre = FindSlot(slots, kRoleCentreGuard);
    const std::vector<FormationWeights*> guards = Present({centre, left, right});
    if (guards.size() == 1 || guards.size() == 2) {
        LeadOneOrTwo(centre, left, right, head, kRoleCentreGuard);
    } else if (guards.size() == 3) {
        // The flanks lead here: when their depths differ, their line is the Centre Guard's front
        // edge, so a centre 300 m deep at -350 gives -500.
        const int32_t front = -(head.Leading(*centre) + head.Half());
        SetPlace(*centre, 0, front);
        LevelFlanks(*left, *right, front - Depth(centre) / 2);
    }
    if (slots.size() > guards.size())
        PlaceFillersInRows(slots, task);
}

void ScenForceFormation::PositionAllRoundDefence(Slots& slots, const ScenTask& task) const {
    const HeadElement head = SharedHeadElement(m_type, task);
    FormationWeights* left = FindSlot(slots, kRoleLeftGuard);
    FormationWeights* right = FindSlot(slots, kRoleRightGuard);
    FormationWeights* rear = FindSlot(slots, kRoleRearGuard);
    const std::vector<FormationWeights*> guards = Present({left, right, rear});
    const auto frontage = [](const FormationWeights* slot) { return slot->GetHeadValue2(); };
    if (guards.size() == 3) {
        // The Left Guard alone sets the distance for all three. The left and right guards meet on
        // the centre line, and the rear one lies one left-guard depth further back: a head of 200
        // m and a left guard of 300 m without flags give 250 ahead and a rear y of 50.
        const int32_t distance = head.Leading(*left);
        SetPlace(*left, -frontage(left) / 2, -distance);
        SetPlace(*right, frontage(right) / 2, -distance);
        SetPlace(*rear, 0, Depth(left) - distance);
    } else if (guards.size() == 2) {
        FormationWeights* rearGuard = rear;
        FormationWeights* mainGuard = left ? left : right;
        int32_t rearWidth = 0;
        int32_t mainWidth = 0;
        // With a Rear Guard both widths are its frontage and the other guard becomes the Main
        // Guard; without one a draw picks the guard that takes the rear role, and each uses its
        // own frontage.
        if (rear) {
            rearWidth = mainWidth = frontage(rear);
        } else {
            const bool rightToRear = DrawsEven();
            rearGuard = rightToRear ? right : left;
            mainGuard = rightToRear ? left : right;
            Promote(*rearGuard, kRoleRearGuard);
            rearWidth = frontage(rearGuard);
            mainWidth = frontage(mainGuard);
        }
        Promote(*mainGuard, kRoleMainGuard);
        const int32_t distance = head.Leading(*mainGuard);
        SetPlace(*rearGuard, -rearWidth, -distance);
        SetPlace(*mainGuard, mainWidth, -distance);
    } else if (guards.size() == 1) {
        FormationWeights& only = *(rear ? rear : guards.front());
        Promote(only, kRoleRearGuard);
        SetPlace(only, 0, -head.Leading(only));
    }
    if (slots.size() > guards.size())
        PlaceFillersAllRound(slots, task);
}

void ScenForceFormation::StackFillersBehind(Slots& slots, int32_t& cursor) const {
    // Reorders the caller's slots, heaviest first and equal weights in their old order, so
    // pointers into them taken before this call must not be used after it.
    if (slots.size() >= 2)
        std::stable_sort(
            slots.begin(), slots.end(),
            [](const FormationWeights& a, const FormationWeights& b) { return a.weight > b.weight; });
    for (const FormationWeights& slot : slots) {
        if (!IsBehindFiller(slot.roleId))
            continue;
        const int32_t depth = slot.GetHeadValue();
        // The cursor is the rear edge of what stands in front: from 100, a filler 60 m deep is
        // centred at 130 and moves it to 160.
        slot.SetOffset(Behind(cursor + depth / 2));
        cursor += depth;
    }
}

// Rows behind the anchor, filled from the middle outward, right then left, each closed once it
// is wider than the formation on both sides.
void ScenForceFormation::PlaceFillersInRows(Slots& slots, const ScenTask& task) const {
    std::vector<const FormationWeights*> fillers;
    for (const FormationWeights& slot : slots)
        if (IsBehindFiller(slot.roleId))
            fillers.push_back(&slot);
    // The lower role id fills the nearer rows, and within a role the fillers with the shorter
    // bombard reach come first.
    std::stable_sort(fillers.begin(), fillers.end(),
                     [](const FormationWeights* a, const FormationWeights* b) {
                         if (a->roleId != b->roleId)
                             return a->roleId < b->roleId;
                         return LargestBombardReach(*a) < LargestBombardReach(*b);
                     });
    const int32_t width = task.GetStoredFrontage() > 0
                              ? task.GetStoredFrontage()
                              : GetFootprintFrontage(m_type, task, GroupHeadCount(task));
    int32_t y = kFillerRowStart;
    int32_t rowDepth = 0;
    int32_t rightEdge = -1;
    int32_t leftEdge = 1;
    bool newRow = true;
    size_t unplaced = fillers.size();
    for (size_t index = 0; index < fillers.size(); ++index) {
        const FormationWeights& slot = *fillers[index];
        const int32_t frontage = slot.GetHeadValue2();
        const int32_t half = frontage / 2;
        rowDepth = std::max(rowDepth, slot.GetHeadValue());
        int32_t x = 0;
        // An odd number left at the start of a row puts one filler in the middle so that the rest
        // can pair off. Three fillers 100 m wide in a wide row come to x = -1, then -101 and 99.
        // The side follows the place in the whole list, not in the row.
        if (newRow && unplaced % 2 == 1) {
            x = -leftEdge;
            rightEdge += half;
            leftEdge += half;
        } else if (index % 2 == 0) {
            x = rightEdge + frontage - half;
            rightEdge += frontage;
        } else {
            x = -leftEdge + half - frontage;
            leftEdge += frontage;
        }
        SetPlace(slot, x, y);
        // Both edges must pass half the width, so a row can end up wider than the formation: four
        // fillers 100 m wide at a width of 150 m close the row after two, with edges at 99 and 101
        // against 75.
        newRow = width / 2 < leftEdge && width / 2 < rightEdge;
        if (newRow) {
            y += rowDepth;
            rowDepth = 0;
            rightEdge = -1;
            leftEdge = 1;
            unplaced = fillers.size() - index - 1;
        }
    }
}

// Two circles about the anchor, the line fillers on the wider; each circle starts at a random
// bearing and shares its round out evenly.
void ScenForceFormation::PlaceFillersAllRound(Slots& slots, const ScenTask& task) const {
    const int32_t depth = TaskOrGroupDepth(m_type, task);
    for (const auto& [roleId, distance] : {std::pair{int32_t{kRoleLineFiller}, depth / 6},
                                           std::pair{int32_t{kRoleSupportFiller}, depth / 8}}) {
        const int32_t count = CountBehindFillers(slots, roleId);
        if (count == 0)
            continue;
        int32_t degrees = RandomInt(360);
        for (const FormationWeights& slot : slots) {
            if (slot.roleId != roleId)
                continue;
            slot.SetOffset({DegreesToRadians(CKepFloat(degrees)), distance});
            // The step is in whole degrees, so the last gap takes the remainder: seven fillers
            // step by 51 and leave 54 between the last and the first.
            degrees += 360 / count;
        }
    }
}

void ScenForceFormation::PlaceInSituSubGroups(Slots& slots, const ScenTask& task) {
    const KSPoint<int32_t> location = task.GetLocation();
    for (const FormationWeights& slot : slots) {
        if (slot.roleId != kRoleInSituGuard && slot.roleId != kRoleInSituFiller)
            continue;
        // The offset runs from the task's location to where the sub-group's head stands now; a
        // slot without a head keeps the offset it has.
        if (const ScenRealForce* head = HeadOf(slot))
            slot.SetOffset(OffsetOf(head->GetLocation() - location));
    }
}

// The search turns the offset by the task's facing to find the ground, and the place chosen is
// turned back into the formation's frame, so that the offsets stay in one frame at any facing.
void ScenForceFormation::RefineSubGroupPositions(const ScenTask& task) {
    const KSPoint<int32_t> location = task.GetLocation();
    const CKepFloat facing = task.GetFacing();
    const ScenRealForce* groupHead = task.GetSubjectForce();
    const bool player = groupHead && groupHead->ReportsToPlayer();
    const auto inFormationFrame = [&](const KSPoint<int32_t>& point) {
        const KSPolarCoord<int32_t> offset = OffsetOf(point - location);
        // A zero offset has no direction to turn, so it is returned before the facing is
        // subtracted.
        if (offset.GetRadius() == 0)
            return offset;
        return KSPolarCoord<int32_t>(offset.GetAngle() - facing, offset.GetRadius());
    };
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        ScenFormationSubGroup* subGroup = entry.Get();
        // A sub-group at the group's own place is passed over, since a zero offset gives neither a
        // direction nor, by the share below, a radius.
        if (!subGroup || subGroup->GetRole() == kRoleInSituGuard ||
            subGroup->GetRole() == kRoleInSituFiller || subGroup->GetOffset().GetRadius() == 0)
            continue;
        // When the group head reports to the player the radius is one route step; otherwise it
        // grows with the offset, at about 0.7 of it, so 500 m gives 349.
        const int32_t radius = player ? ScenRoute::GetStepLength()
                                      : ToInt(kRefineShare * CKepFloat(subGroup->GetOffset().GetRadius()));
        const KSPoint<int32_t> wanted = PointAtOffset(location, subGroup->GetOffset(), facing);
        const KSPoint<int32_t> chosen = ChoosePositionNear(wanted, *subGroup, radius, true);
        // A head that is at least dug in and stands less than 100 m from the chosen place is not
        // made to move for so small a gain: the offset is then taken from its own location.
        const ScenRealForce* head = subGroup->GetSubject();
        if (chosen == location)
            subGroup->SetOffset({});
        else if (head && (chosen - head->GetLocation()).IsShorterThan(kDugInReach) &&
                 head->GetDeployment() >= kDeploymentDugIn)
            subGroup->SetOffset(inFormationFrame(head->GetLocation()));
        else
            subGroup->SetOffset(inFormationFrame(chosen));
    }
}
