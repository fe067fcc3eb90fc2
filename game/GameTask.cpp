/*
 * Holds an editable copy of a scenario task's order. LoadFromScenTask fills it and clears its
 * change marks, the setters alter it and record how far-reaching the change is, and CopyToTask
 * writes it back to a scenario task with that level. Serialize carries the same state, change
 * marks included, through an archive. The change level only rises while edits gather, until
 * ClearModified or RestoreModification sets it anew. Setters tell no observers; that takes a call
 * to NotifyChanged.
 */
#include "game/GameTask.h"

#include "game/GamePlan.h"
#include "game/GameTime.h"
#include "game/RemoveDeadUnitsFunction.h"
#include "interface/ToolView.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

const KSPoint<int32_t> kNullPoint(-1, -1);
constexpr int32_t kMiddleBand = 2;

std::atomic<int32_t> g_nextGameTaskId{1};

// Both bounds are allowed values: a time before first becomes first, and one after last becomes
// last.
KSDateTime Clamped(const KSDateTime& time, const KSDateTime& first, const KSDateTime& last) {
    if (time < first) {
        return first;
    }
    return last < time ? last : time;
}

// Reads a one-byte field of the wire form and refuses a value outside 0 to count - 1.
void SerializeCheckedByte(CKepArchive& archive, int32_t& value, int32_t count, const char* what) {
    archive.SerializeAsByte(value);
    if (!archive.IsStoring() && (value < 0 || value >= count)) {
        throw CKepBadDataException(std::string("A sent order holds an invalid ") + what + ": " +
                                   std::to_string(value));
    }
}

// Serves both directions: when storing, the point is set again to the values it had; when reading,
// to those from the archive.
void SerializePoint(CKepArchive& archive, KSPoint<int32_t>& point) {
    int32_t x = point.GetX();
    int32_t y = point.GetY();
    archive.SerializeLong(x);
    archive.SerializeLong(y);
    point = KSPoint<int32_t>(x, y);
}

void SerializeFixed(CKepArchive& archive, CKepFloat& value) {
    value.Serialize(archive);
}

} // namespace

// kNewId draws the next number, while any other id is kept as given. The three points start as
// (-1, -1), which stands for no point, and the three levels at the middle value of their bands.
GameTask::GameTask(GamePlan* plan, int32_t id)
    : m_owner(plan), m_forceGroup(new ScenForceGroup), m_taskId(id == kNewId ? NextGameTaskId() : id),
      m_status(kTaskFuture), m_firstPoint(kNullPoint), m_secondPoint(kNullPoint), m_thirdPoint(kNullPoint),
      m_aggression(kTaskAggressionBands.GetMidValue(kMiddleBand)),
      m_casualty(kTaskLossesBands.GetMidValue(kMiddleBand)),
      m_supply(kTaskSupplyBands.GetMidValue(kMiddleBand)) {}

// The copy keeps the task id and the change marks but belongs to the given plan. It gets a force
// group of its own, filled by CopyTo, so that editing the copy's forces leaves the other task's
// group alone. KSSubject and KSObserver start afresh rather than being copied from the other task.
GameTask::GameTask(GamePlan* plan, const GameTask& other)
    : KSSubject(), KSObserver(), CKepStorable(other), ToolSelectable(), ScenGameTaskView(other),
      m_owner(plan), m_forceGroup(new ScenForceGroup), m_taskId(other.m_taskId), m_status(other.m_status),
      m_start(other.m_start), m_end(other.m_end), m_hHour(other.m_hHour), m_hHourSet(other.m_hHourSet),
      m_type(other.m_type), m_points(other.m_points), m_firstPoint(other.m_firstPoint),
      m_secondPoint(other.m_secondPoint), m_thirdPoint(other.m_thirdPoint), m_orderValue(other.m_orderValue),
      m_routeType(other.m_routeType), m_formationType(other.m_formationType), m_frontage(other.m_frontage),
      m_depth(other.m_depth), m_flagB(other.m_flagB), m_flagA(other.m_flagA),
      m_extraValue(other.m_extraValue), m_aggression(other.m_aggression), m_casualty(other.m_casualty),
      m_supply(other.m_supply), m_moveRate(other.m_moveRate), m_rateOfFire(other.m_rateOfFire),
      m_flagC(other.m_flagC), m_modified(other.m_modified), m_level(other.m_level) {
    other.m_forceGroup->CopyTo(*m_forceGroup);
}

GameTask::~GameTask() {
    // Sent while the members still exist, so observers can read the task during the call; they
    // must not keep the pointer afterwards.
    Notify(kDestroyed, this);
}

int32_t GameTask::NextGameTaskId() {
    return g_nextGameTaskId++;
}

// Numbering starts at 1 again, so tasks that live on from before can share an id with new ones.
void GameTask::ResetGameTaskIds() {
    g_nextGameTaskId = 1;
}

ScenRealForce* GameTask::GetForce() const {
    return m_forceGroup->GetSubject();
}

void GameTask::LoadFromScenTask(const ScenTask& task) {
    m_status = task.GetStatus();
    m_start = task.GetStartTime();
    m_end = task.GetEndTime();
    m_hHour = task.GetObjectiveTime();
    // The H-hour counts as set only when it differs from the start: start 06:00 with objective
    // time 06:00 gives 0, with 08:00 gives 1.
    m_hHourSet = m_hHour != m_start ? 1 : 0;
    if (const ScenForceGroup* group = task.GetForceGroup()) {
        group->CopyTo(*m_forceGroup);
    } else {
        // Without this, a task loaded a second time would keep the forces of the one before.
        m_forceGroup->Clear();
    }
    m_type = task.GetTaskType();
    m_points.assign(task.GetPoints().begin(), task.GetPoints().end());
    m_firstPoint = task.GetFirstPoint();
    m_secondPoint = task.GetSecondPoint();
    m_thirdPoint = task.GetThirdPoint();
    m_orderValue = task.GetPriority();
    m_routeType = task.GetRouteType();
    m_formationType = task.GetFormationType();
    m_frontage = task.GetStoredFrontage();
    m_depth = task.GetStoredDepth();
    m_flagB = task.GetAutoFacing() ? 1 : 0;
    m_flagA = task.GetFullDepth() ? 1 : 0;
    // The facing is kept as its raw fixed-point number; CopyToTask turns it back with FromRaw, so
    // nothing is lost to rounding.
    m_extraValue = task.GetFacing().GetRaw();
    m_aggression = task.GetAggression();
    m_casualty = task.GetCasualtyLevel();
    m_supply = task.GetSupplyLevel();
    m_moveRate = task.GetMoveRate();
    m_rateOfFire = task.GetRateOfFire();
    m_flagC = task.GetArtyDirectSupportOnly() ? 1 : 0;
    // Must come last: what was just loaded equals the scenario task, so it is no change.
    ClearModified();
}

void GameTask::CopyToTask(ScenTask& task) const {
    task.SetStatus(m_status);
    // The forces are sorted out in a working copy, so this task's own group keeps them all.
    CKepPtr<ScenForceGroup> group = new ScenForceGroup;
    m_forceGroup->CopyTo(*group);
    RemoveDeadUnitsFunction offMap;
    ForceGroupWalk(*group, offMap, false, nullptr);
    // The walk only collects the forces to drop, and they are removed afterwards, so the group
    // does not change while it is being walked. Remove takes a group, hence the one made for each
    // force.
    for (ScenRealForce* force : offMap.forces) {
        CKepPtr<ScenForceGroup> alone = new ScenForceGroup;
        alone->SetForceAlone(force);
        group->Remove(*alone);
    }
    if (ScenForceGroup* own = task.GetForceGroup()) {
        group->CopyTo(*own);
    } else {
        task.SetForceGroup(group.Get());
    }
    task.SetStartMinutes(m_start);
    task.SetEndMinutes(m_end);
    task.SetHHourMinutes(m_hHour);
    task.SetTaskType(m_type);
    // For a probe or attack, the last way point but one becomes the first point: of four way
    // points, the one at index 2. Other types, and attacks with fewer than two way points, get
    // (-1, -1).
    const bool attack = IsAttackType() && m_points.size() >= 2;
    task.SetFirstPoint(attack ? m_points[m_points.size() - 2] : kNullPoint);
    if (m_points.size() >= 2 && task.GetPointCount() >= 1) {
        // The task's current first point is looked up among the way points, and those before it
        // are left out. With way points A, B, C, D and a task now beginning at B, from is 1: B is
        // set as the location, C and D are added and A is not written. When the point is not
        // found, from is 0 and the whole list is written.
        const auto same = std::find(m_points.begin(), m_points.end(), task.GetPoint(0));
        const size_t from = same == m_points.end() ? 0 : static_cast<size_t>(same - m_points.begin());
        task.SetLocation(m_points[from]);
        for (size_t i = from + 1; i < m_points.size(); ++i) {
            task.AddPoint(m_points[i]);
        }
    } else {
        CKepVector<KSPoint<int32_t>> points;
        points.assign(m_points.begin(), m_points.end());
        task.SetPoints(points);
    }
    task.SetPriority(m_orderValue);
    task.SetRouteType(m_routeType);
    task.SetFormationType(m_formationType);
    task.SetFrontage(m_frontage);
    task.SetDepth(m_depth);
    task.SetAutoFacing(m_flagB != 0);
    task.SetFullDepth(m_flagA != 0);
    task.SetFacing(CKepFloat::FromRaw(m_extraValue));
    task.SetAggression(m_aggression);
    task.SetCasualtyLevel(m_casualty);
    task.SetSupplyLevel(m_supply);
    task.SetMoveRate(m_moveRate);
    task.SetRateOfFire(m_rateOfFire);
    task.SetArtyDirectSupportOnly(m_flagC != 0);
    // The change state is only ever raised here, so a stronger change already noted on the task
    // survives a weaker one. The change time is stamped in either case.
    if (task.GetChangeState() < m_level) {
        task.SetChangeState(m_level);
    }
    task.SetChangeTime(CurrentGameTime());
}

// One routine both writes and reads, so the order of these calls is the wire form itself: moving,
// adding or dropping one makes orders unreadable to a program that keeps the former order. Coded
// values are range-checked on reading, and a bad one throws with the fields before it already
// overwritten.
void GameTask::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(*m_forceGroup);
    SerializeCheckedByte(archive, m_status, kStatusCount, "status");
    archive.SerializeLong(m_taskId);
    archive.SerializeStorable(m_start);
    archive.SerializeStorable(m_end);
    archive.SerializeStorable(m_hHour);
    SerializeCheckedByte(archive, m_type, kTypeCount, "task type");
    int32_t count = static_cast<int32_t>(m_points.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        // Each point takes 8 bytes: a count beyond what is left is damaged.
        const int64_t left = archive.GetBytesRemaining();
        // With 20 bytes left, 20 / 8 allows 2 points, so a count of 3 is refused before memory is
        // taken for it. A negative number of bytes left skips this comparison.
        if (count < 0 || (left >= 0 && count > left / 8)) {
            throw CKepBadDataException("A sent order holds an invalid number of way points: " +
                                       std::to_string(count));
        }
        archive.CheckCount(count, 8);
        // The list gets its full size first, so that the loop below can fill it when reading just
        // as it walks it when storing.
        m_points.assign(static_cast<size_t>(count), kNullPoint);
    }
    for (KSPoint<int32_t>& point : m_points) {
        SerializePoint(archive, point);
    }
    SerializePoint(archive, m_firstPoint);
    SerializePoint(archive, m_secondPoint);
    SerializePoint(archive, m_thirdPoint);
    SerializeFixed(archive, m_orderValue);
    SerializeCheckedByte(archive, m_routeType, kRouteTypeCount, "route type");
    SerializeCheckedByte(archive, m_formationType, kFormationTypeCount, "formation type");
    archive.SerializeLong(m_frontage);
    archive.SerializeLong(m_depth);
    archive.SerializeByte(m_flagB);
    archive.SerializeByte(m_flagA);
    archive.SerializeLong(m_extraValue);
    SerializeFixed(archive, m_aggression);
    SerializeFixed(archive, m_casualty);
    SerializeFixed(archive, m_supply);
    SerializeCheckedByte(archive, m_moveRate, kMoveRateCount, "move rate");
    SerializeCheckedByte(archive, m_rateOfFire, kRateOfFireCount, "rate of fire");
    archive.SerializeByte(m_flagC);
    SerializeCheckedByte(archive, m_level, kLevelCount, "modification level");
    archive.SerializeByte(m_modified);
}

KSPoint<int32_t> GameTask::GetWayPoint(int32_t index) const {
    if (index < 0 || index >= GetWayPointCount()) {
        return kNullPoint;
    }
    return m_points[static_cast<size_t>(index)];
}

// The task's location is its last way point, so adding or removing way points at the end moves it.
KSPoint<int32_t> GameTask::GetLocation() const {
    return m_points.empty() ? kNullPoint : m_points.back();
}

bool GameTask::HasStarted() const {
    return HasStarted(CurrentGameTime());
}

bool GameTask::HasStarted(const KSDateTime& now) const {
    // Goes by status, end time and type, not by the start time. A task that ends exactly now still
    // counts; a completed one or a kTaskHold never does.
    return m_status != kTaskCompleted && !(m_end < now) && m_type != kTaskHold;
}

// Keeps the highest level seen, so a small edit after a large one does not hide it. kNoChange
// leaves the level alone but still brings the flag into line with it.
void GameTask::SetModified(int32_t level) {
    if (level != kNoChange) {
        m_level = std::max(m_level, level);
    }
    m_modified = m_level > kNoChange ? 1 : 0;
}

void GameTask::ClearModified() {
    m_level = kNoChange;
    m_modified = 0;
}

// Writes both marks as given, so unlike SetModified it can lower the level, or hold a level with
// the flag off.
void GameTask::RestoreModification(int32_t level, bool modified) {
    m_level = level;
    m_modified = modified ? 1 : 0;
}

// Lifts the level without touching m_modified; the flag follows at the next SetModified.
void GameTask::RaiseLevel(int32_t level) {
    m_level = std::max(m_level, level);
}

void GameTask::NotifyChanged() {
    Notify(kChanged, nullptr);
    ToolView::RedrawAll();
}

// The common path of the plain setters: writing the value already held is no change and leaves the
// level as it was. The level passed in tells how much of the order the member affects.
template <typename Value>
void GameTask::Store(Value& member, const Value& value, int32_t level) {
    if (member == value) {
        return;
    }
    member = value;
    SetModified(level);
}

void GameTask::SetStatus(int32_t status) {
    Store(m_status, status, kOrder);
}

void GameTask::SetType(int32_t type) {
    Store(m_type, type, kOrder);
}

void GameTask::SetStartTime(const KSDateTime& time) {
    const ScenScenario* scenario = ScenScenario::Get();
    // The limits are applied before the comparison, so a time past the scenario's end is no change
    // when the task already starts at that end. Without a scenario the time is taken as it is.
    Store(m_start, scenario ? Clamped(time, scenario->GetStartTime(), scenario->GetEndTime()) : time, kOrder);
}

void GameTask::SetEndTime(const KSDateTime& time) {
    const ScenScenario* scenario = ScenScenario::Get();
    Store(m_end, scenario ? Clamped(time, scenario->GetStartTime(), scenario->GetEndTime()) : time, kOrder);
}

void GameTask::SetHHour(const KSDateTime& time) {
    // Kept within the task's current start and end, so those must be set first; moving them later
    // does not move the H-hour.
    Store(m_hHour, Clamped(time, m_start, m_end), kOrder);
}

void GameTask::SetLocation(const KSPoint<int32_t>& point) {
    if (m_points.size() == 1 && m_points.front() == point) {
        return;
    }
    // Replaces the whole route by the one point, which is why even a point that was already last
    // counts as a change when others stood before it.
    m_points.assign(1, point);
    SetModified(kOrder);
}

bool GameTask::IsAttackType() const {
    return m_type == kTaskProbe || m_type == kTaskAttack;
}

// Rates a way point by its place. The last one is the location, and for a probe or attack
// CopyToTask also makes the last but one the first point, so changing these alters the order
// itself. With four way points, an attack gives kOrder for indexes 2 and 3 and kWayPoint for 0 and
// 1; other types give kOrder for 3 alone.
int32_t GameTask::WayPointLevel(int32_t index, int32_t countAfter) const {
    const bool last = index == countAfter - 1;
    const bool lastButOne = IsAttackType() && index == countAfter - 2;
    return last || lastButOne ? kOrder : kWayPoint;
}

// Returns the level of this edit alone, not the gathered one; kNoChange means a bad index or the
// same point.
int32_t GameTask::SetWayPoint(int32_t index, const KSPoint<int32_t>& point) {
    if (index < 0 || index >= GetWayPointCount() || m_points[static_cast<size_t>(index)] == point) {
        return kNoChange;
    }
    m_points[static_cast<size_t>(index)] = point;
    const int32_t level = WayPointLevel(index, GetWayPointCount());
    SetModified(level);
    return level;
}

void GameTask::InsertWayPoint(const KSPoint<int32_t>& point, int32_t afterIndex) {
    // An index of -1 inserts at the front, and one too large appends: with three way points, 9
    // becomes 10 and is cut to 3. The level is then judged with the new point counted in, so an
    // appended point gives kOrder.
    const int32_t at = std::clamp(afterIndex + 1, 0, GetWayPointCount());
    m_points.insert(m_points.begin() + at, point);
    SetModified(WayPointLevel(at, GetWayPointCount()));
}

void GameTask::RemoveWayPoint(int32_t index) {
    if (index < 0 || index >= GetWayPointCount()) {
        return;
    }
    // Rated before the erase, while the index still names the point being removed; afterwards it
    // would name its successor or nothing.
    SetModified(WayPointLevel(index, GetWayPointCount()));
    m_points.erase(m_points.begin() + index);
}

void GameTask::ClearWayPoints() {
    if (!m_points.empty()) {
        m_points.clear();
        SetModified(kOrder);
    }
}

void GameTask::SetOrderValue(CKepFloat value) {
    Store(m_orderValue, value, kSetting);
}
void GameTask::SetRouteType(int32_t type) {
    Store(m_routeType, type, kRouteType);
}
void GameTask::SetFormationType(int32_t type) {
    Store(m_formationType, type, kFormation);
}
void GameTask::SetFrontage(int32_t frontage) {
    Store(m_frontage, frontage, kFormation);
}
void GameTask::SetDepth(int32_t depth) {
    Store(m_depth, depth, kFormation);
}
void GameTask::SetFlagA(bool flag) {
    // The flag is brought to exactly 0 or 1, so that Store's comparison sees equal settings as
    // equal.
    Store(m_flagA, static_cast<uint8_t>(flag ? 1 : 0), kSetting);
}
void GameTask::SetFlagB(bool flag) {
    Store(m_flagB, static_cast<uint8_t>(flag ? 1 : 0), kFormation);
}
void GameTask::SetFlagC(bool flag) {
    Store(m_flagC, static_cast<uint8_t>(flag ? 1 : 0), kSetting);
}
void GameTask::SetExtraValue(int32_t value) {
    // This is the raw facing, so it is rated with the formation, as frontage and depth are.
    Store(m_extraValue, value, kFormation);
}
void GameTask::SetAggressionLevel(CKepFloat level) {
    // Aggression weighs as much as the order itself for a probe or attack. The type held at this
    // moment decides, so a new type should be set before the level.
    Store(m_aggression, level, IsAttackType() ? kOrder : kSetting);
}
void GameTask::SetCasualtyLevel(CKepFloat level) {
    Store(m_casualty, level, kSetting);
}
void GameTask::SetSupplyLevel(CKepFloat level) {
    Store(m_supply, level, kSetting);
}
void GameTask::SetMoveRate(int32_t rate) {
    Store(m_moveRate, rate, kSetting);
}
void GameTask::SetRateOfFire(int32_t rate) {
    Store(m_rateOfFire, rate, kSetting);
}

void GameTask::ReceiveNotification(int32_t code, void*) {
    if (code == ScenTask::kTaskDeleted && m_owner != nullptr) {
        // The plan may destroy this task in the call, so nothing after it may touch a member.
        m_owner->DeleteTask(this);
    }
}
