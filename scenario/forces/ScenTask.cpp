/*
 * Holds the orders of one task for a force group, saves and loads them, and keeps the task in step
 * with the lists and objects that refer to it. Most setters store one field through StoreField,
 * while those that edit lists or several fields end with Changed(). The subject force of the group
 * gives the task its side, and the type and plan type decide which of that side's lists hold it,
 * so a change of either must leave the old lists before it joins the new ones. The situation and
 * the targeted cells are caches, refreshed on demand as game time advances.
 */
#include "scenario/forces/ScenTask.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/TargetedSuperGridCache.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenTask, ScenTask::kClassID, kKepDirectPersistentParent)

namespace {
// The data versions that brought fields of the record.
constexpr int32_t kDirectSupportVersion = 41;
constexpr int32_t kFollowsFormationVersion = 43;
constexpr int32_t kTypeCopyVersion = 48;
// The default level of a task is the middle of its table's middle band.
constexpr int kMiddleBand = 2;

} // namespace

// The route is built with a reference to this task and belongs to it alone, which is why CopyFrom
// copies the route's contents and not its pointer.
ScenTask::ScenTask()
    : m_route(std::make_unique<ScenRoute>(*this)),
      m_aggression(kTaskAggressionBands.GetMidValue(kMiddleBand)),
      m_casualtyLevel(kTaskLossesBands.GetMidValue(kMiddleBand)),
      m_supplyLevel(kTaskSupplyBands.GetMidValue(kMiddleBand)) {}

// Both objects are handed to the database before the task is made to refer to its group.
ScenTask* ScenTask::CreateWithOwnGroup(CKepDatabase& database) {
    auto* task = new ScenTask;
    database.Add(task);
    auto* group = new ScenForceGroup;
    database.Add(group);
    task->SetForceGroup(group);
    return task;
}

// Defined here, where the types behind the unique_ptr members are complete, as deleting them
// requires.
ScenTask::~ScenTask() = default;

// One routine serves saving and loading, so the order of the calls is the layout of the record. A
// new field needs a version test like those below, or older data would be read out of step.
void ScenTask::Serialize(CKepArchive& archive) {
    const int32_t version = archive.GetVersion();
    archive.SerializeAsByte(m_status);
    archive.SerializeStorable(m_missionPlan);
    archive.SerializeStorable(m_startTime);
    archive.SerializeStorable(m_endTime);
    archive.SerializeStorable(m_hHour);
    archive.SerializeStorable(m_previousTask);
    archive.SerializeStorable(m_nextTask);
    archive.SerializeAsByte(m_changeLevel);
    archive.SerializeStorable(m_changeTime);
    archive.SerializeLong(m_changeRevision);
    archive.SerializeStorable(m_assigner);
    archive.SerializeStorable(m_forceGroup);
    archive.SerializeAsByte(m_type);
    archive.SerializeAsByte(m_planTaskType);
    // Data of version 47 has neither field. On loading, the copy then takes the type read just
    // above, so this must stay after m_type; on storing, nothing is written or altered.
    if (version >= kTypeCopyVersion) {
        archive.SerializeAsByte(m_typeCopy);
        archive.SerializeByte(m_rebuildBridge);
    } else if (!archive.IsStoring()) {
        m_typeCopy = m_type;
        m_rebuildBridge = false;
    }
    archive.SerializeStorable(m_points);
    archive.SerializeStorable(m_formUpPoint);
    archive.SerializeStorable(m_point2);
    archive.SerializeStorable(m_point3);
    archive.SerializeStorable(m_objective);
    archive.SerializeStorable(*m_route);
    archive.SerializeStorable(m_formation);
    archive.SerializeAsByte(m_formationType);
    archive.SerializeStorable(m_roleInSuperFormation);
    // For older data the flag keeps the value it had before loading.
    if (version >= kFollowsFormationVersion)
        archive.SerializeByte(m_followsSuperFormation);
    archive.SerializeLong(m_frontage);
    archive.SerializeLong(m_depth);
    m_facing.Serialize(archive);
    archive.SerializeByte(m_autoFacing);
    archive.SerializeByte(m_fullDepth);
    for (CKepFloat* level : {&m_aggression, &m_casualtyLevel, &m_supplyLevel})
        level->Serialize(archive);
    archive.SerializeAsByte(m_moveRate);
    archive.SerializeAsByte(m_routeType);
    archive.SerializeAsByte(m_rateOfFire);
    if (version >= kDirectSupportVersion)
        archive.SerializeByte(m_artyDirectSupportOnly);
    archive.SerializeStorable(m_event);
    m_priority.Serialize(archive);
    archive.SerializeLong(m_startStrength);
    archive.SerializeByte(m_fireMissionActive);
    archive.SerializeStorable(m_fireMissionTime);
    archive.SerializeByte(m_rebuildFormation);
    archive.SerializeStorable(m_bossPlans);
    archive.SerializeStorable(m_receiveOrdersEvents);
    archive.SerializeAsByte(m_taskClass);
    archive.SerializeByte(m_casualtyReported);
}

// Without a scenario this is a default time, so callers need no check of their own.
KSDateTime ScenTask::Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

// Made on first use, worked out again when forced or once the minute it was worked out is past.
template <class Cache>
Cache& ScenTask::Refresh(std::unique_ptr<Cache>& cache, bool force) {
    if (!cache)
        cache = std::make_unique<Cache>(*this);
    const KSDateTime now = Now();
    // A result worked out at 10:05 is reused for further calls at 10:05 and replaced at 10:06,
    // unless forced.
    if (force || now > cache->GetComputedAt()) {
        // The time is set before Update, so an unforced request for the same cache made during the
        // update gets the present object and does not start another update.
        cache->SetComputedAt(now);
        cache->Update();
    }
    return *cache;
}

// The cache object is updated in place, so a reference kept by a caller sees its contents change
// at the next refresh.
ScenForceSituation& ScenTask::GetSituation(bool force) {
    return Refresh(m_situationCache, force);
}

TargetedSuperGridCache& ScenTask::GetTargetedSuperGrids(bool force) {
    return Refresh(m_superGridCache, force);
}

const std::vector<GridLoc>& ScenTask::GetTargetedSuperGridCells() {
    return GetTargetedSuperGrids(false).GetCells();
}

// The end minute counts as part of the task: 10:00 to 10:59 lasts 60 minutes, and equal start and
// end last one.
KSDuration ScenTask::GetDuration() const {
    return m_endTime + kOneMinute - m_startTime;
}

// Stores the time as given; SetStartTime is the variant that fits it to the scenario.
void ScenTask::SetStartMinutes(const KSDateTime& time) {
    StoreField(m_startTime, time);
}

void ScenTask::SetEndMinutes(const KSDateTime& time) {
    StoreField(m_endTime, time);
}

void ScenTask::SetHHourMinutes(const KSDateTime& time) {
    StoreField(m_hHour, time);
}

void ScenTask::SetStartTime(const KSDateTime& time) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario) {
        SetStartMinutes(time);
        return;
    }
    // With the clock at 12:00 and the scenario ending at 18:00, a wish for 11:30 becomes 12:01 and
    // one for 19:00 becomes 18:00. The end is applied after the earliest minute, so at 18:00 the
    // result is 18:00 and not 18:01.
    const KSDateTime earliest = scenario->GetCurrentTime() + kOneMinute;
    const KSDateTime end = scenario->GetEndTime();
    const KSDateTime start = scenario->GetStartTime();
    SetStartMinutes(KSDateTime::Later(start, KSDateTime::Earlier(end, KSDateTime::Later(earliest, time))));
}

void ScenTask::SetEndTime(const KSDateTime& time) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario) {
        SetEndMinutes(time);
        return;
    }
    // Only the scenario's limits are applied; neither the current time nor this task's start is
    // considered, so the end can lie before the start.
    SetEndMinutes(
        KSDateTime::Later(scenario->GetStartTime(), KSDateTime::Earlier(time, scenario->GetEndTime())));
}

// An H-hour equal to the start means that the task has none of its own; the methods that set it
// from another task use this.
bool ScenTask::IsHHourAfterStart() const {
    return m_hHour > m_startTime;
}

// The H-hour must be more than a minute away: at 10:00, 10:01 is no longer ahead but 10:02 is.
bool ScenTask::IsHHourAhead() const {
    return IsHHourAfterStart() && m_hHour > Now() + kOneMinute;
}

bool ScenTask::HasHHourWindow() const {
    return IsHHourAhead() && m_hHour <= m_endTime;
}

void ScenTask::SetHHourFrom(const ScenTask& other) {
    if (!other.IsHHourAfterStart() || m_startTime == m_endTime) {
        SetHHourMinutes(m_startTime);
        return;
    }
    // For a task from 10:00 to 12:00, an H-hour of 09:30 becomes 10:01 and one of 13:00 becomes
    // 12:00, so it stays after the start and within the task.
    const KSDateTime earliest = m_startTime + kOneMinute;
    if (other.m_hHour < earliest)
        SetHHourMinutes(earliest);
    else
        SetHHourMinutes(KSDateTime::Earlier(other.m_hHour, m_endTime));
}

void ScenTask::SetChangeState(int32_t level) {
    StoreField(m_changeLevel, level);
}

// Going through SetChangeTime also raises the revision.
void ScenTask::MarkOrderChanged() {
    SetChangeState(kChangeOrder);
    SetChangeTime(Now());
}

bool ScenTask::IsOpen() const {
    return m_status == kTaskCurrent || m_status == kTaskFuture;
}

// The revision rises even if the time is the same, so two changes within one minute still differ.
void ScenTask::SetChangeTime(const KSDateTime& time) {
    m_changeTime = time;
    StoreField(m_changeRevision, m_changeRevision + 1);
}

// Replaces the count without touching the change time, unlike SetChangeTime.
void ScenTask::SetChangeRevision(int32_t revision) {
    StoreField(m_changeRevision, revision);
}

void ScenTask::SetStatus(int32_t status) {
    StoreField(m_status, status);
}

ScenMissionPlan* ScenTask::GetMissionPlan() const {
    return m_missionPlan.Get();
}

void ScenTask::SetMissionPlan(ScenMissionPlan* plan) {
    StoreField(m_missionPlan, plan);
}

void ScenTask::SetPreviousTask(ScenTask* task) {
    StoreField(m_previousTask, task);
}

void ScenTask::SetNextTask(ScenTask* task) {
    StoreField(m_nextTask, task);
}

ScenRealForce* ScenTask::GetAssigner() const {
    return m_assigner.Get();
}

void ScenTask::SetAssigner(ScenRealForce* force) {
    StoreField(m_assigner, force);
}

ScenForceGroup* ScenTask::GetForceGroup() const {
    return m_forceGroup.Get();
}

void ScenTask::SetForceGroup(ScenForceGroup* group) {
    StoreField(m_forceGroup, group);
}

void ScenTask::SetObjectiveObject(CKepPersistent* object) {
    if (m_objective == object)
        return;
    StoreField(m_objective, object);
}

ScenForceFormation* ScenTask::GetFormation() const {
    return m_formation.Get();
}

// The subordinate tasks that hold a place in the old formation let go of it first: those of the
// mission plans this task leads, and the current tasks of those plans' forces. Only the plans this
// task leads: a copy of a superior's order in a subordinate's plan shares the superior's formation
// but leads nobody, and when that plan is given up the units still marching in the formation keep
// their places (without them their leader would wait for them for ever).
void ScenTask::SetFormation(ScenForceFormation* formation) {
    const ScenForceFormation* present = GetFormation();
    // Setting the same formation again releases nobody.
    if (present && present != formation) {
        const auto release = [present](ScenTask* task) {
            const ScenFormationSubGroup* role = task ? task->GetRoleInSuperFormation() : nullptr;
            // A role in any other formation is left alone, so a task that already has a place
            // elsewhere keeps it.
            if (role && role->GetFormation() == present)
                task->SetRoleInSuperFormation(nullptr);
        };
        for (const auto& planEntry : m_bossPlans)
            if (const ScenMissionPlan* plan = planEntry.Get()) {
                for (const auto& taskEntry : plan->GetPlanTasks())
                    release(taskEntry.Get());
                // A force's current task need not be among the plan's tasks, so it is released
                // separately. For an abandoned plan this step is skipped, though the plan's own
                // tasks have been released above.
                if (const ScenRealForce* force = plan->GetForce();
                    force && plan->GetStatus() != ScenMissionPlan::kAbandoned)
                    release(force->GetCurrentTask());
            }
    }
    StoreField(m_formation, formation);
}

// Null when the task has no formation, so callers must be ready for it.
ScenFormationSubGroup* ScenTask::GetFormationGroup(const ScenRealForce* force) const {
    const ScenForceFormation* formation = GetFormation();
    return formation ? formation->FindSubGroup(force) : nullptr;
}

ScenFormationSubGroup* ScenTask::GetRoleInSuperFormation() const {
    return m_roleInSuperFormation.Get();
}

void ScenTask::SetRoleInSuperFormation(ScenFormationSubGroup* role) {
    // Taking a role turns following on. Clearing a held role leaves the flag as it was, so a task
    // released by SetFormation still counts as following; clearing once more, with no role held,
    // turns it off. The test must therefore come before the new role is stored.
    if (role)
        m_followsSuperFormation = true;
    else if (!m_roleInSuperFormation.GetRef().GetObject())
        m_followsSuperFormation = false;
    StoreField(m_roleInSuperFormation, role);
}

ScenEvent* ScenTask::GetTaskEvent() const {
    return m_event.Get();
}

void ScenTask::SetTaskEvent(ScenEvent* event) {
    StoreField(m_event, event);
    // The force keeps its own current event, which must match only while this is its current task;
    // a future task changes nothing there.
    ScenRealForce* force = GetSubjectForce();
    if (force && force->GetCurrentTask() == this)
        force->SetCurrentEvent(event);
}

void ScenTask::SetTaskType(int32_t type) {
    // Leaving must come first because it reads the old type. If an attack became a move before
    // this call, LeaveSideLists would no longer see a listed type and the task would stay among
    // the attacks.
    LeaveSideLists();
    m_type = type;
    JoinSideLists();
    Changed();
}

void ScenTask::SetPlanTaskType(int32_t planTaskType) {
    // The old plan type must be tested before it is overwritten, for the same reason as in
    // SetTaskType; RegisterMarkedTask then tests the new one.
    if (IsMarkedPlanTask())
        for (ScenSide* side : ScenSide::GetScenarioSides())
            side->RemoveMarkedTask(this);
    m_planTaskType = planTaskType;
    RegisterMarkedTask();
    Changed();
}

// Only the subject force's side gets the task; without a subject it is not registered.
void ScenTask::RegisterMarkedTask() {
    if (ScenSide* side = GetSide(); side && IsMarkedPlanTask())
        side->AddMarkedTask(this);
}

void ScenTask::LeaveSideLists() const {
    const bool listedByType = IsAttackType() || IsDelayTask();
    if (!listedByType && !IsMarkedPlanTask())
        return;
    // All sides are searched, so removal does not depend on the subject force still being on the
    // side where the task was listed.
    for (ScenSide* side : ScenSide::GetScenarioSides()) {
        if (listedByType) {
            side->RemoveAttackTask(this);
            side->RemoveDelayTask(this);
        }
        if (IsMarkedPlanTask())
            side->RemoveMarkedTask(this);
    }
}

// The side comes from the group's first force, so the group must be filled before this call;
// otherwise the task stays unlisted.
void ScenTask::JoinSideLists() {
    ScenSide* side = GetSide();
    if (!side)
        return;
    if (IsAttackType())
        side->AddAttackTask(this);
    else if (IsDelayTask())
        side->AddDelayTask(this);
    RegisterMarkedTask();
}

bool ScenTask::IsAttackType() const {
    switch (m_type) {
    case kTaskProbe:
    case kTaskAttack:
    case kTaskAssault:
    case kTaskCrossRiverAssault:
    case kTaskBombard:
        return true;
    default:
        return false;
    }
}

// Independent of the task type: no side list is touched here.
void ScenTask::SetTaskClass(int32_t taskClass) {
    StoreField(m_taskClass, taskClass);
}

void ScenTask::SetRebuildBridge(bool rebuild) {
    StoreField(m_rebuildBridge, rebuild);
}

void ScenTask::SetFormationType(int32_t type) {
    StoreField(m_formationType, type);
}

void ScenTask::SetFrontage(int32_t frontage) {
    StoreField(m_frontage, frontage);
}

void ScenTask::SetDepth(int32_t depth) {
    StoreField(m_depth, depth);
}

void ScenTask::SetFacing(CKepFloat facing) {
    StoreField(m_facing, facing);
}

void ScenTask::SetAutoFacing(bool autoFacing) {
    StoreField(m_autoFacing, autoFacing);
}

void ScenTask::SetFullDepth(bool fullDepth) {
    StoreField(m_fullDepth, fullDepth);
}

void ScenTask::SetAggression(CKepFloat level) {
    StoreField(m_aggression, level);
}

void ScenTask::SetCasualtyLevel(CKepFloat level) {
    StoreField(m_casualtyLevel, level);
}

void ScenTask::SetSupplyLevel(CKepFloat level) {
    StoreField(m_supplyLevel, level);
}

void ScenTask::SetMoveRate(int32_t rate) {
    StoreField(m_moveRate, rate);
}

void ScenTask::SetRouteType(int32_t type) {
    StoreField(m_routeType, type);
}

void ScenTask::SetRateOfFire(int32_t rate) {
    StoreField(m_rateOfFire, rate);
}

void ScenTask::SetArtyDirectSupportOnly(bool only) {
    StoreField(m_artyDirectSupportOnly, only);
}

void ScenTask::SetPriority(CKepFloat priority) {
    StoreField(m_priority, priority);
}

void ScenTask::SetFireMissionActive(bool active) {
    StoreField(m_fireMissionActive, active);
}

void ScenTask::SetFireMissionTime(const KSDuration& time) {
    StoreField(m_fireMissionTime, time);
}

void ScenTask::SetRebuildFormation(bool rebuild) {
    StoreField(m_rebuildFormation, rebuild);
}

void ScenTask::SetCasualtyReported(bool reported) {
    StoreField(m_casualtyReported, reported);
}

void ScenTask::SetStartStrength(int32_t strength) {
    // Losses are to be measured against the new strength, so a report made against the old one no
    // longer counts.
    m_casualtyReported = false;
    StoreField(m_startStrength, strength);
}

// A null force empties the group. Without a group the call has no effect, since none is created
// here.
void ScenTask::SetAssignedForce(ScenRealForce* force) {
    ScenForceGroup* group = GetForceGroup();
    if (!group)
        return;
    if (force)
        group->SetForceAlone(force);
    else
        group->Clear();
}

// Duplicates are not checked: a plan added twice is held twice.
void ScenTask::AddBossPlan(ScenMissionPlan* plan) {
    m_bossPlans.emplace_back(plan);
    Changed();
}

void ScenTask::RemoveBossPlan(ScenMissionPlan* plan) {
    EraseFirstReference(m_bossPlans, plan);
    Changed();
}

void ScenTask::AddReceiveOrdersEvent(ScenReceiveOrdersEvent* event) {
    m_receiveOrdersEvents.emplace_back(event);
    Changed();
}

void ScenTask::RemoveReceiveOrdersEvent(ScenReceiveOrdersEvent* event) {
    EraseFirstReference(m_receiveOrdersEvents, event);
    Changed();
}

// Changes the caller's point in place. Foot movement is used whatever the force, so a vehicle
// force gets no stricter test here.
void ScenTask::MoveToPassable(KSPoint<int32_t>& point) {
    ScenRoute::MovePointToPassableCell(kMovementFoot, point);
}

// The last point is the task's location and the first its next way point; with one point they are
// the same. An empty list gives kNullLocation.
KSPoint<int32_t> ScenTask::GetLocation() const {
    return m_points.empty() ? kNullLocation : m_points.back();
}

KSPoint<int32_t> ScenTask::GetFirstWayPoint() const {
    return m_points.empty() ? kNullLocation : m_points.front();
}

// Any index outside the list, negative ones included, gives kNullLocation.
KSPoint<int32_t> ScenTask::GetPoint(int32_t index) const {
    return index >= 0 && index < GetPointCount() ? m_points[static_cast<size_t>(index)] : kNullLocation;
}

void ScenTask::SetLocation(const KSPoint<int32_t>& point) {
    // Several points collapse to one: after a call on a list of three, only the new location is
    // left, and first and last point agree.
    if (m_points.size() > 1)
        m_points.clear();
    if (m_points.empty())
        m_points.push_back(point);
    else if (!(m_points.front() == point))
        m_points.front() = point;
    MoveToPassable(m_points.front());
    Changed();
}

void ScenTask::SetPoints(const CKepVector<KSPoint<int32_t>>& points) {
    // The argument must not be this task's own list, which is emptied before the loop reads it.
    m_points.clear();
    // Taken by value, so that moving a point to a passable cell leaves the caller's list alone.
    for (KSPoint<int32_t> point : points) {
        MoveToPassable(point);
        m_points.push_back(point);
    }
    Changed();
}

// An index outside the list is ignored; it does not append, which is AddPoint's work.
void ScenTask::SetPointAt(const KSPoint<int32_t>& point, int32_t index) {
    if (index < 0 || index >= GetPointCount())
        return;
    KSPoint<int32_t>& stored = m_points[static_cast<size_t>(index)];
    if (!(stored == point)) {
        stored = point;
        MoveToPassable(stored);
    }
    Changed();
}

// The added point becomes the task's location, as GetLocation reads the end of the list.
void ScenTask::AddPoint(const KSPoint<int32_t>& point) {
    m_points.push_back(point);
    MoveToPassable(m_points.back());
    Changed();
}

// Removing the last entry makes the one before it the location; removing the only one leaves the
// task without a location.
void ScenTask::RemovePointAt(int32_t index) {
    if (index < 0 || index >= GetPointCount())
        return;
    m_points.erase(m_points.begin() + index);
    Changed();
}

// This and the two setters below fill separate fields, not entries of m_points, and store the
// point without moving it to a passable cell.
void ScenTask::SetFirstPoint(const KSPoint<int32_t>& point) {
    StoreField(m_formUpPoint, point);
}

void ScenTask::SetSecondPoint(const KSPoint<int32_t>& point) {
    StoreField(m_point2, point);
}

void ScenTask::SetThirdPoint(const KSPoint<int32_t>& point) {
    StoreField(m_point3, point);
}

// The copy takes the other task's orders and counts as one new order, so that a save writes it. What
// ties a task to its place among the others stays the copy's own:
// - the previous and next task: its place in its force's chain of tasks;
// - the force group: the copy's own group takes the other's members;
// - the change level, time and revision: a new order, given now;
// - the role in the superior's formation and whether it follows it: the superior's plan gives each
//   role to one task;
// - the task event: the event that carries this task out for its force;
// - the boss plans: a mission plan has one boss task, which stays the other;
// - the orders on their way: they carry the other task;
// - the casualty report: the copy may report its threshold again.
void ScenTask::CopyFrom(const ScenTask& other) {
    // The old type and plan type are still needed to find the lists that hold this task, so this
    // precedes every assignment.
    LeaveSideLists();
    m_status = other.m_status;
    m_missionPlan = other.m_missionPlan;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_hHour = other.m_hHour;
    m_changeLevel = kChangeOrder;
    m_changeTime = Now();
    m_changeRevision = 0;
    m_assigner = other.m_assigner;
    ScenForceGroup* otherGroup = other.GetForceGroup();
    // Members are copied only when both tasks have a group; otherwise this task's group keeps its
    // own.
    if (ScenForceGroup* group = GetForceGroup(); group && otherGroup)
        otherGroup->CopyTo(*group);
    m_type = other.m_type;
    m_planTaskType = other.m_planTaskType;
    m_typeCopy = other.m_typeCopy;
    m_rebuildBridge = other.m_rebuildBridge;
    m_points = other.m_points;
    m_objective = other.m_objective;
    m_formUpPoint = other.m_formUpPoint;
    m_point2 = other.m_point2;
    m_point3 = other.m_point3;
    *m_route = *other.m_route;
    // The formation is shared, not duplicated. Direct assignment bypasses SetFormation, so no
    // subordinate gives up its role here.
    m_formation = other.m_formation;
    m_formationType = other.m_formationType;
    m_frontage = other.m_frontage;
    m_depth = other.m_depth;
    m_facing = other.m_facing;
    m_autoFacing = other.m_autoFacing;
    m_fullDepth = other.m_fullDepth;
    m_aggression = other.m_aggression;
    m_casualtyLevel = other.m_casualtyLevel;
    m_supplyLevel = other.m_supplyLevel;
    m_moveRate = other.m_moveRate;
    m_routeType = other.m_routeType;
    m_rateOfFire = other.m_rateOfFire;
    m_artyDirectSupportOnly = other.m_artyDirectSupportOnly;
    m_priority = other.m_priority;
    m_startStrength = other.m_startStrength;
    m_fireMissionActive = other.m_fireMissionActive;
    m_fireMissionTime = other.m_fireMissionTime;
    m_rebuildFormation = other.m_rebuildFormation;
    m_taskClass = other.m_taskClass;
    m_casualtyReported = false;
    // Needs the new type and the new group members, as both decide which list of which side takes
    // the task.
    JoinSideLists();
    Changed();
}

// Only these six settings are taken over; times, points, route type and formation stay as they
// are.
void ScenTask::CopyLimitsFrom(const ScenTask& other) {
    SetAggression(other.m_aggression);
    SetCasualtyLevel(other.m_casualtyLevel);
    SetSupplyLevel(other.m_supplyLevel);
    SetMoveRate(other.m_moveRate);
    SetRateOfFire(other.m_rateOfFire);
    SetArtyDirectSupportOnly(other.m_artyDirectSupportOnly);
}

// Moves only the H-hour; start and end are read but not changed.
void ScenTask::ShiftTimes(const ScenTask& other) {
    if (other.IsHHourAfterStart() && m_startTime != m_endTime) {
        const KSDateTime earliest = m_startTime + KSDuration(1);
        // std::clamp requires its lower bound not to exceed the upper. The max keeps that true for
        // an end before the start: with 12:00 and 11:00, both bounds are the earliest time after
        // the start.
        SetHHourMinutes(std::clamp(other.m_hHour, earliest, std::max(earliest, m_endTime)));
        return;
    }
    SetHHourMinutes(m_startTime);
}

// Null when the task has no group, and passed on as a null side by GetSide.
ScenRealForce* ScenTask::GetSubjectForce() const {
    const ScenForceGroup* group = GetForceGroup();
    return group ? group->GetSubject() : nullptr;
}

ScenSide* ScenTask::GetSide() const {
    const ScenRealForce* force = GetSubjectForce();
    return force ? force->GetSide() : nullptr;
}

ForceGroupValues* ScenTask::GetForceGroupValues(bool recompute) const {
    ScenForceGroup* group = GetForceGroup();
    return group ? group->GetValues(recompute) : nullptr;
}

// Uses the group's values without asking for a recomputation; a task without values counts 0 men.
int32_t ScenTask::GetPersonnel() const {
    const ForceGroupValues* values = GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

ScenVictoryCondition* ScenTask::FindVictoryCondition() const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return nullptr;
    // Sides are asked in scenario order and the first condition found is returned; a side whose
    // reference yields no object is passed over.
    for (const CKepIDPtr<ScenSide>& side : scenario->GetSides())
        if (const ScenSide* loaded = side.Get())
            if (ScenVictoryCondition* condition = loaded->FindVictoryCondition(this))
                return condition;
    return nullptr;
}

// The test depends on the kind of task, so it is left to the doctrine chosen for this one.
bool ScenTask::IsObjectiveReached() const {
    return TaskDoctrine::ForTask(*this).IsObjectiveReached(*this);
}

// Steps down by an eighth of a turn from half a step above zero: octant 0 gives 22.5 degrees, 1
// gives -22.5 and 7 gives -292.5, all in radians. The result is not brought back into a single
// turn.
CKepFloat ScenTask::GetSectorAngle(int32_t octant) {
    return kFixedPi / CKepFloat(8) - CKepFloat(octant) * kFixedPi / CKepFloat(4);
}
