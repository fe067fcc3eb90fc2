/*
 * Lays out a task's force group as sub-groups placed by offsets from the task's location, and
 * stores the result as a persistent object. LayOutForTask finds or creates the formation and calls
 * Build, which clears the old layout, turns the group into sub-force groups, fills slots with
 * them, and then sizes, places and turns the resulting sub-groups. In-situ formations skip the
 * slots and record the units where they stand. Tasks point to formations and to sub-groups while
 * sub-groups point back to their formation, so Clear loosens the tasks' references before the
 * sub-groups are deleted.
 */
#include "ai/planning/ScenForceFormation.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationDeployment.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/route/KSRouteOutput.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

KEP_IMPLEMENT_PERSISTENT(ScenForceFormation, ScenForceFormation::kClassID, kKepDirectPersistentParent)

namespace {
// A build counts two changes beyond those of the fields it sets.
constexpr int32_t kBuildChanges = 2;
// Below this share of its laid-out frontage a sub-group no longer counts as on open ground.
constexpr CKepFloat kOpenGroundShare = CKepFloat::FromRaw(3072);
// One half, in raw steps of 1/4096: the smallest factor a layout is shrunk by.
constexpr CKepFloat kLeastScale = CKepFloat::FromRaw(2048);

// Tasks that hold ground put their sub-groups on ground they can hold.
bool HoldsGround(int32_t taskType) {
    return taskType == kTaskSecure || taskType == kTaskSecureBridge || taskType == kTaskOnCallSupport ||
           taskType == kTaskDefend || taskType == kTaskDenyBridge;
}

// Tasks on which dug-in units are left where they are; moving, assaulting and reorganising take
// them out of their positions.
bool KeepsItsPlace(int32_t taskType) {
    return taskType != kTaskMove && taskType != kTaskAssault && taskType != kTaskReorg;
}

// Has a floor but no ceiling: 1500 wanted over 1000 laid out gives 1.5, while 300 over 1000 is
// held at 0.5 instead of 0.3. A wanted size of 0 also ends at the floor, which happens when the
// task stores only one of its two sizes.
CKepFloat FitScale(int32_t wanted, int32_t laidOut) {
    const CKepFloat scale = CKepFloat(wanted) / CKepFloat(laidOut);
    return scale <= kLeastScale ? kLeastScale : scale;
}

int32_t ScaleWhole(int32_t value, CKepFloat scale) {
    return ToInt(CKepFloat(value) * scale);
}
} // namespace

// One sequence serves both reading and writing, so the order and width of the fields are the
// stored format; changing either makes existing data unreadable.
void ScenForceFormation::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(m_type);
    archive.SerializeStorable(m_subGroups);
    archive.SerializeLong(m_frontage);
    archive.SerializeLong(m_columnLength);
    archive.SerializeLong(m_depth);
    m_moveRates[0].Serialize(archive);
    m_moveRates[1].Serialize(archive);
    // The type is stored as a byte that may hold a value with no name; such a value is replaced on
    // loading so that later choices by type meet only known ones.
    if (!archive.IsStoring() && !kFormationTypeNames.Contains(m_type))
        m_type = kFormationUnspecified;
}

// Clear has to come first, because it finds the tasks that refer to this formation through the
// sub-groups it still holds.
void ScenForceFormation::Delete() {
    Clear();
    DeleteFromDatabase();
}

// Takes a sub-group that exists already and points it back here. It does not register it with a
// database; CopyTo does that before calling.
void ScenForceFormation::AddSubGroup(ScenFormationSubGroup* subGroup) {
    m_subGroups.emplace_back(subGroup);
    subGroup->SetFormation(this);
    Changed();
}

// Only takes the entry off the list: the sub-group is not deleted and its pointer to this
// formation is left alone. The loop ends at the first match, since erasing makes the iterator
// unusable.
void ScenForceFormation::RemoveSubGroup(const ScenFormationSubGroup* subGroup) {
    for (auto entry = m_subGroups.begin(); entry != m_subGroups.end(); ++entry) {
        if (entry->Get() == subGroup) {
            m_subGroups.erase(entry);
            Changed();
            return;
        }
    }
}

void ScenForceFormation::SetSpeed(int32_t moveRate, CKepFloat speed) {
    StoreField(m_moveRates[RateIndex(moveRate)], speed);
}

void ScenForceFormation::SetType(int32_t type) {
    StoreField(m_type, type);
}

void ScenForceFormation::SetSizes(int32_t frontage, int32_t columnLength, int32_t depth) {
    StoreField(m_frontage, frontage);
    StoreField(m_columnLength, columnLength);
    StoreField(m_depth, depth);
}

// Creates an empty sub-group, registers it when the formation itself is in a database, and appends
// it to the list. Its open-ground flag starts from the task's full-depth setting and may be taken
// away again in FitToTaskArea. The caller fills in the units, offset and sizes.
ScenFormationSubGroup* ScenForceFormation::NewSubGroup(const ScenTask& task, int32_t role) {
    auto* subGroup = new ScenFormationSubGroup;
    if (CKepDatabase* database = GetDatabase())
        database->Add(subGroup);
    subGroup->SetFormation(this);
    subGroup->SetOpenGround(task.GetFullDepth());
    subGroup->SetRole(role);
    m_subGroups.emplace_back(subGroup);
    Changed();
    return subGroup;
}

void ScenForceFormation::DeleteSubGroups() {
    // The loop runs over a copy with the member list already emptied, so a sub-group that takes
    // itself off the formation while being deleted cannot disturb the walk.
    const SubGroupList subGroups = m_subGroups;
    m_subGroups.clear();
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : subGroups)
        if (ScenFormationSubGroup* subGroup = entry.Get())
            subGroup->Delete();
    // Sizes and speeds described the sub-groups just deleted, so they go back to zero with them.
    // The type stays; ClearSubGroups and Clear reset it themselves.
    SetSizes(0, 0, 0);
    SetSpeed(0, CKepFloat());
    SetSpeed(1, CKepFloat());
}

// Unlike Clear, this leaves the tasks' references alone, so it suits a formation whose sub-groups
// no task refers to.
void ScenForceFormation::ClearSubGroups() {
    SetType(kFormationUnspecified);
    DeleteSubGroups();
}

// The tasks of the force that still name this formation, or a sub-group of it as their place in
// it, let go of them.
void ScenForceFormation::DetachTasksOf(ScenRealForce& force) {
    // The two references are tested separately, since a task can have a formation of its own and
    // at the same time hold a place in this one.
    const auto detach = [this](ScenTask* task) {
        if (!task)
            return;
        if (task->GetFormation() == this)
            task->SetFormation(nullptr);
        const ScenFormationSubGroup* role = task->GetRoleInSuperFormation();
        if (role && role->GetFormation() == this)
            task->SetRoleInSuperFormation(nullptr);
    };
    // The current task is handled before the plan is looked up, because a force without an
    // operation plan can still have one.
    detach(force.GetCurrentTask());
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return;
    for (const auto& planEntry : opPlan->GetMissionPlans())
        if (const ScenMissionPlan* plan = planEntry.Get())
            for (const auto& taskEntry : plan->GetPlanTasks())
                detach(taskEntry.Get());
}

void ScenForceFormation::Clear() {
    SetType(kFormationUnspecified);
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        const ScenFormationSubGroup* subGroup = entry.Get();
        ScenRealForce* head = subGroup ? subGroup->GetSubject() : nullptr;
        if (!head)
            continue;
        DetachTasksOf(*head);
        // Only the head and its direct sub-units are visited; units further down are not searched
        // for references.
        for (const CKepIDPtr<ScenRealForce>& subUnit : head->GetSubUnits())
            if (ScenRealForce* unit = subUnit.Get())
                DetachTasksOf(*unit);
    }
    DeleteSubGroups();
}

// Makes new sub-groups for the target, so the two formations share none. The target must not be
// this formation, as clearing it would empty the source before the loop starts.
void ScenForceFormation::CopyTo(ScenForceFormation& target) {
    target.ClearSubGroups();
    target.SetType(m_type);
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        const ScenFormationSubGroup* source = entry.Get();
        if (!source)
            continue;
        auto* copy = new ScenFormationSubGroup;
        if (CKepDatabase* database = GetDatabase())
            database->Add(copy);
        source->CopyTo(*copy);
        // Added after the contents are copied, so that the copy ends up pointing to the target
        // whatever its source pointed to.
        target.AddSubGroup(copy);
    }
    // Set last, because clearing the target has zeroed its sizes and speeds.
    target.SetSizes(m_frontage, m_columnLength, m_depth);
    target.SetSpeed(0, m_moveRates[0]);
    target.SetSpeed(1, m_moveRates[1]);
}

// Rebuilds the whole layout from the task; nothing of the previous sub-groups is carried over. The
// steps depend on their order, as each reads what the ones before it have written.
void ScenForceFormation::Build(ScenTask& task) {
    ForceGroupValues* values = task.GetForceGroupValues(false);
    Clear();
    SetType(task.GetFormationType());
    // Units that stay in place need no slots. Their sub-groups take over the present positions,
    // and the formation as a whole has no extent.
    if (m_type == kFormationInSitu) {
        MakeSubGroups(task);
        SetSizes(0, 0, 0);
    } else {
        PrepareRoute(task);
        // The slots keep the address of this record as their parent, so it has to live as long as
        // they do.
        FormationWeights record;
        record.InitFromGroup(task.GetForceGroup());
        SubForceGroups subs;
        if (const ScenForceGroup* group = task.GetForceGroup())
            BuildSubForceGroups(*group, subs);
        // The dug-in marks and extents are written on the sub-force groups before the layout is
        // chosen, so that they are there for the steps that place them.
        MarkDugIn(subs, task);
        SetSubGroupExtents(subs, task);
        Slots slots;
        LayoutByType(slots, subs, record, task);
        // Units go into the slots before sizing, because a sub-group's footprint comes from its
        // personnel. Positions follow the sizes, and facings follow the positions, since all-round
        // defence turns each sub-group by its offset.
        DeploySubUnitsToSlots(slots, subs, record, *this, task);
        SizeSubGroups(slots, task);
        PositionByType(slots, task);
        SetSubGroupFacings(task);
        int32_t width = 0;
        int32_t height = 0;
        ComputeFrontageAndDepth(slots, width, height);
        // One stored size is enough to start the fitting, even when the other is 0.
        if (task.GetStoredFrontage() != 0 || task.GetStoredDepth() != 0)
            FitToTaskArea(task, width, height);
        StoreField(m_frontage, width);
        StoreField(m_depth, height);
    }
    // Without group values both speeds stay at the zero that Clear left.
    if (values) {
        SetSpeed(0, values->slowestMoveRate[0]);
        SetSpeed(1, values->slowestMoveRate[1]);
    }
    for (int32_t change = 0; change < kBuildChanges; ++change)
        Changed();
}

// Returns true when a layout was built and false when the existing one was kept. A task without a
// formation gets a new one, registered in the task's database if it has one; an existing formation
// is rebuilt only when the task asks for it.
bool ScenForceFormation::LayOutForTask(ScenTask& task) {
    ScenForceFormation* formation = task.GetFormation();
    const bool fresh = formation == nullptr;
    if (fresh) {
        formation = new ScenForceFormation;
        if (CKepDatabase* database = task.GetDatabase())
            database->Add(formation);
        task.SetFormation(formation);
    } else if (!task.GetRebuildFormation()) {
        return false;
    }
    formation->Build(task);
    // Refining works on sub-groups that already have a place, so it can only follow the build.
    if (HoldsGround(task.GetTaskType()))
        formation->RefineSubGroupPositions(task);
    return true;
}

// A reference whose formation is gone is let go as well, so that it is not stored again.
void ScenForceFormation::RemoveFromTask(ScenTask& task) {
    // The pointer is taken before the task lets go, as the formation is reached through the task.
    const CPtr<ScenForceFormation> formation = task.GetFormation();
    task.SetFormation(nullptr);
    if (formation)
        formation->Delete();
}

// Matches the heads of sub-groups only, so a unit merged in under another head is not found. A
// null force gives null, even if some sub-group has no subject.
ScenFormationSubGroup* ScenForceFormation::FindSubGroup(const ScenRealForce* force) const {
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        ScenFormationSubGroup* subGroup = entry.Get();
        if (subGroup && force && subGroup->GetSubject() == force)
            return subGroup;
    }
    return nullptr;
}

// Units that march to the task's location take a path there unless they have one; a group that
// already stands there needs none.
void ScenForceFormation::PrepareRoute(ScenTask& task) const {
    ScenRealForce* subject = task.GetSubjectForce();
    const KSPoint<int32_t> location = task.GetLocation();
    if (!subject)
        return;
    // A path left from an earlier march is dropped here, whatever the task type.
    if (subject->GetLocation() == location) {
        task.ClearRoute();
        return;
    }
    const int32_t type = task.GetTaskType();
    if (type != kTaskMove && type != kTaskAssault)
        return;
    // A path that already ends at the location is kept as it is; only its last point is compared,
    // not the way there.
    const auto& existing = task.GetRoute().GetPoints();
    if (!existing.empty() && existing.back() == location)
        return;
    // The new path runs through every point of the task to its location, so nothing of a stale
    // path is kept behind it: a force walks on past a point within its minute's move and would
    // march off along the stale path, never to arrive. A search that fails part way keeps the legs
    // it found.
    KSRouteOutput output;
    const auto& points = task.GetPoints();
    ScenRoute::BuildPath(subject, output, CKepFloat(1), 0, 0, subject->GetLocation(),
                         ScenRoute::WayPoints(points.data(), points.size()), task.GetForceGroupValues(false));
    task.GetRoute().SetPath(output);
}

// Units of a computer player's group that have dug in stay where they are unless the task moves
// them.
void ScenForceFormation::MarkDugIn(const SubForceGroups& subs, const ScenTask& task) const {
    const ScenRealForce* head = task.GetSubjectForce();
    // A group without a head counts as not reporting to the player.
    const bool player = head && head->ReportsToPlayer();
    for (const CPtr<ScenSubForceGroup>& sub : subs) {
        const ForceGroupValues* values = sub->GetValues();
        // Written for each sub-force group whether true or false, so no older mark survives.
        sub->SetDugIn(!player && values && values->meanDeployment >= kDeploymentDugIn &&
                      KeepsItsPlace(task.GetTaskType()));
    }
}

void ScenForceFormation::SetSubGroupExtents(const SubForceGroups& subs, const ScenTask& task) const {
    for (const CPtr<ScenSubForceGroup>& sub : subs) {
        const ForceGroupValues* values = sub->GetValues();
        int32_t frontage = 0;
        int32_t depth = 0;
        GetFormationFootprint(frontage, depth, m_type, values ? values->personnel : 0, kNullLocation,
                              task.GetFullDepth());
        // In most formations this is half the mean of frontage and depth: 400 by 200 gives 150. A
        // road column is long and narrow, so only its depth counts, and 600 gives 200.
        sub->SetExtent(m_type == kFormationRoadColumn ? depth / 3 : (frontage + depth) / 4);
    }
}

// Differs from SetSubGroupExtents in using each sub-group's own formation type and the personnel
// it holds after the units were merged in. Slots without a sub-group are passed over.
void ScenForceFormation::SizeSubGroups(const Slots& slots, const ScenTask& task) const {
    for (const FormationWeights& slot : slots) {
        ScenFormationSubGroup* subGroup = slot.GetSubGroup();
        if (!subGroup)
            continue;
        const ForceGroupValues* values = subGroup->GetValues();
        int32_t frontage = 0;
        int32_t depth = 0;
        GetFormationFootprint(frontage, depth, subGroup->GetFormationType(), values ? values->personnel : 0,
                              kNullLocation, task.GetFullDepth());
        subGroup->SetFrontage(frontage);
        subGroup->SetDepth(depth);
    }
}

void ScenForceFormation::SetSubGroupFacings(const ScenTask& task) const {
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        ScenFormationSubGroup* subGroup = entry.Get();
        if (!subGroup)
            continue;
        CKepFloat facing = task.GetFacing();
        // The offset's angle is added to the task's facing, so sub-groups on different sides look
        // different ways: a facing of 90 degrees and an offset at 180 give 270.
        if (m_type == kFormationAllRoundDefense)
            facing += subGroup->GetOffset().GetAngle();
        subGroup->SetFacing(facing);
    }
}

// Measures a box centred on the task's location, not the tightest one around the sub-groups. If
// they reach from -100 to 400 across, the farther side is doubled and the width is 800. The bounds
// start at 0, so a formation without sub-groups measures 0 by 0.
void ScenForceFormation::ComputeFrontageAndDepth(const Slots& slots, int32_t& width, int32_t& height) {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    for (const FormationWeights& slot : slots) {
        const ScenFormationSubGroup* subGroup = slot.GetSubGroup();
        if (!subGroup)
            continue;
        const KSPolarCoord<int32_t>& offset = subGroup->GetOffset();
        const int32_t dx = offset.GetDX();
        const int32_t dy = offset.GetDY();
        minX = std::min(minX, dx - subGroup->GetFrontage() / 2);
        maxX = std::max(maxX, dx + subGroup->GetFrontage() / 2);
        minY = std::min(minY, dy - subGroup->GetDepth() / 2);
        maxY = std::max(maxY, dy + subGroup->GetDepth() / 2);
    }
    width = 2 * std::max(std::abs(minX), std::abs(maxX));
    height = 2 * std::max(std::abs(minY), std::abs(maxY));
}

// An axis laid out with no width (or no height) has nothing to scale by and stays as it is.
void ScenForceFormation::FitToTaskArea(const ScenTask& task, int32_t width, int32_t height) {
    const CKepFloat scaleX = FitScale(task.GetStoredFrontage(), width);
    const CKepFloat scaleY = FitScale(task.GetStoredDepth(), height);
    for (const CKepIDPtr<ScenFormationSubGroup>& entry : m_subGroups) {
        ScenFormationSubGroup* subGroup = entry.Get();
        if (!subGroup)
            continue;
        // Read once at the start, so that losing the flag through the width does not change how
        // the depth of the same sub-group is scaled.
        const bool open = subGroup->GetOpenGround();
        const bool scalesX = width != 0 && (scaleX >= CKepFloat(1) || open);
        const bool scalesY = height != 0 && (scaleY >= CKepFloat(1) || open);
        const KSPolarCoord<int32_t>& offset = subGroup->GetOffset();
        int32_t dx = offset.GetDX();
        int32_t dy = offset.GetDY();
        if (scalesX)
            dx = ScaleWhole(dx, scaleX);
        if (scalesY)
            dy = ScaleWhole(dy, scaleY);
        subGroup->SetOffset(OffsetOf(dx, dy));
        if (scalesX) {
            subGroup->SetFrontage(ScaleWhole(subGroup->GetFrontage(), scaleX));
            // Only a squeeze in width costs the flag; a scale of exactly 0.75 keeps it, and the
            // depth has no say.
            if (open && scaleX < kOpenGroundShare)
                subGroup->SetOpenGround(false);
        }
        if (scalesY)
            subGroup->SetDepth(ScaleWhole(subGroup->GetDepth(), scaleY));
    }
}

// Records the units as they stand: the offset runs from the task's location to the head's present
// place, and the facing is the head's own. It relies on each sub-force group having a head.
void ScenForceFormation::MakeSubGroups(const ScenTask& task) {
    SubForceGroups subs;
    if (const ScenForceGroup* group = task.GetForceGroup())
        BuildSubForceGroups(*group, subs);
    const KSPoint<int32_t> location = task.GetLocation();
    for (const CPtr<ScenSubForceGroup>& sub : subs) {
        const ScenRealForce* head = sub->GetSubject();
        const int32_t headClass = GetCombatClassOf(head);
        // Line units and headquarters become line fillers, all other heads support fillers.
        ScenFormationSubGroup* subGroup = NewSubGroup(
            task, headClass == kCombatLine || headClass == kCombatHQ ? kRoleLineFiller : kRoleSupportFiller);
        // Copied first, so that the offset, sizes and facing set below have the last word.
        sub->CopyTo(*subGroup);
        subGroup->SetOffset(OffsetOf(head->GetLocation() - location));
        subGroup->SetFrontage(0);
        subGroup->SetDepth(0);
        subGroup->SetFacing(head->GetFacing());
    }
}

// Gives one sub-force group a sub-group and a slot of its own, and marks it as placed. The slot's
// parent is the record passed in, which must outlive the slot list.
void ScenForceFormation::AddFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                                   FormationWeights& record, int32_t role) {
    ScenFormationSubGroup* subGroup = NewSubGroup(task, role);
    const bool behind = role == kRoleLineFiller || role == kRoleSupportFiller;
    // Line and support fillers get a direction to the rear but no distance yet, so they start on
    // the centre like the others.
    subGroup->SetOffset(behind ? KSPolarCoord<int32_t>(DegreesToRadians(CKepFloat(180)), 0)
                               : KSPolarCoord<int32_t>());
    FormationWeights slot;
    slot.parent = &record;
    slot.group = subGroup;
    slot.roleId = role;
    slot.eligibleA = 1;
    slot.eligibleB = 0;
    slot.weight = CKepFloat(1);
    slot.SetProportions({});
    subGroup->Merge(sub);
    sub.SetPlaced(ScenSubForceGroup::kPlacedAsHead);
    // The slot is copied into the list, so its values and table must be complete before it is
    // added.
    slot.ResetTable();
    slots.push_back(slot);
}

void ScenForceFormation::AddLineFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                                       FormationWeights& record) {
    AddFiller(task, slots, sub, record, kRoleLineFiller);
}

void ScenForceFormation::AddSupportFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                                          FormationWeights& record) {
    AddFiller(task, slots, sub, record, kRoleSupportFiller);
}

// In-situ fillers and guards start with a default offset instead of one to the rear; between these
// two only the role differs.
void ScenForceFormation::AddInSituFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                                         FormationWeights& record) {
    AddFiller(task, slots, sub, record, kRoleInSituFiller);
}

void ScenForceFormation::AddInSituGuard(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                                        FormationWeights& record) {
    AddFiller(task, slots, sub, record, kRoleInSituGuard);
}
