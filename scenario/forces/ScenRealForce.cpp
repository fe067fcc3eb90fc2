/*
 * Answers questions about one unit and stores its links to commander, side, command, task, events
 * and op plan. Navigation goes through CommandList and GetSuperiorInCommand, which switch together
 * between the game's chain of command and the editor's parent tree. Changing the task or the event
 * passes through RetireCurrentEvent, which leaves behind the event type that
 * GetRecentEventTaskType later translates. The staff figures meet in GetEffectiveness, which sets
 * the load of the op plan's units against the staff's capacity. Getters pass a missing link on as
 * null, a blank task or a neutral value, so callers must expect these.
 */
#include "scenario/forces/ScenRealForce.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimationObjects.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstring>

KEP_IMPLEMENT_PERSISTENT(ScenRealForce, ScenRealForce::kClassID, ScenBaseForce::kClassID)

namespace {
using ForceList = CKepVector<CKepIDPtr<ScenRealForce>>;

// The staff's capacity and the force's condition scale each other between 0.66 and 1.33.
constexpr CKepFloat kLowCapacityFactor = CKepFloat::FromRaw(2703);
constexpr CKepFloat kHighCapacityFactor = CKepFloat::FromRaw(5448);
// The strength range is narrower: on the scale where 2703 is 0.66, the raw values 3072 and 5120
// are 0.75 and 1.25.
constexpr CKepFloat kLowStrengthFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kHighStrengthFactor = CKepFloat::FromRaw(5120);
// The product of the three factors can leave a sensible range, so it is held between 0.5 and 1.5.
constexpr CKepFloat kLeastCapacityFactor = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kMostCapacityFactor = CKepFloat::FromRaw(CKepFloat::kOne * 3 / 2);
// The efficiency of a commander the force does not have: a new commander's.
constexpr CKepFloat kNoCommanderEfficiency = CKepFloat::FromRaw(CKepFloat::kOne / 2);

// Type 0 counts as fire here, and GetRecentEventTaskType gives it the fire task as well; keep the
// two in step.
bool IsFireEventType(int32_t type) {
    return type == 0 || type == ScenEvent::kTypeBombard || type == ScenEvent::kTypeFire;
}

// An index past the end gives null instead of a fault, so callers may ask for the entry after the
// last one or the first of an empty list.
ScenRealForce* EntryAt(const ForceList& list, size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

// The position of the first entry naming the force; the list's size when there is none.
size_t IndexOf(const ForceList& list, const ScenRealForce* force) {
    // Entries are compared with the force, so one that names another force or nothing is passed
    // over.
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [force](const CKepIDPtr<ScenRealForce>& item) { return item == force; });
    return static_cast<size_t>(entry - list.begin());
}

// A force that is not listed leaves the list as it was. Only one entry goes, which is enough for
// m_subUnits because TransferSubUnit does not add a force twice.
void EraseFirst(ForceList& list, const ScenRealForce* force) {
    const size_t index = IndexOf(list, force);
    if (index < list.size())
        list.erase(list.begin() + static_cast<ForceList::difference_type>(index));
}

int32_t EchelonOf(const EstabForce& force) {
    return force.GetFigures().echelon;
}

int32_t ClassOf(const EstabForce& force) {
    return force.GetFigures().combatClass;
}

// The units a force commands: in a game its op plan group's direct sub-units, in the editor its
// own sub-units.
const ForceList* CommandList(const ScenRealForce& force) {
    if (!CurrentDocumentIsGame())
        return &force.GetSubUnits();
    // A game force without an op plan, or whose plan has no group, commands nothing and gives
    // null. The pointer leads into the group's own list, so use it at once and do not keep it
    // across changes to the group.
    const ScenOpPlan* plan = force.GetOpPlan();
    const ScenForceGroup* group = plan ? plan->GetForceGroup() : nullptr;
    return group ? &group->GetDirectSubUnits() : nullptr;
}
} // namespace

// The recent event type starts as defend, so a force that has not yet retired an event reports a
// defend task. The three planning objects each receive a reference to this force and are never
// null between construction and destruction, which is why their getters dereference them
// unchecked.
ScenRealForce::ScenRealForce()
    : m_recentEventType(ScenEvent::kTypeDefend),
      m_planScheduling(std::make_unique<ScenPlanScheduling>(*this)),
      m_planSlippage(std::make_unique<ScenPlanSlippage>(*this)),
      m_visibleThreats(std::make_unique<ScenVisibleThreats>(*this)) {
    // Stamps begin at minute 0, not unset, so a comparison with Later works before anything has
    // happened to the force.
    m_timeStamps.fill(KSDateTime::FromMinutes(0));
}

ScenRealForce::~ScenRealForce() {
    // The planning objects refer back to this force, so they go first, in reverse order of their
    // making, while its other fields still exist.
    m_visibleThreats.reset();
    m_planSlippage.reset();
    m_planScheduling.reset();
}

// Cuts the name to fit and always ends it with a zero when there is room for one: a buffer of 8
// takes at most 7 characters. With size 0 the buffer is not touched.
char* ScenRealForce::CopyName(char* buffer, size_t size) const {
    if (size == 0)
        return buffer;
    const size_t length = std::min(m_name.size(), size - 1);
    std::memcpy(buffer, m_name.data(), length);
    buffer[length] = '\0';
    return buffer;
}

ScenCommander* ScenRealForce::GetCommander() const {
    return m_commander.Get();
}

EstabService* ScenRealForce::GetService() const {
    const EstabForce* force = GetEstabForce();
    return force ? force->GetService() : nullptr;
}

EstabNation* ScenRealForce::GetNation() const {
    const EstabService* service = GetService();
    return service ? service->GetNation() : nullptr;
}

ScenSide* ScenRealForce::GetSide() const {
    return m_side.Get();
}

ScenCommand* ScenRealForce::GetCommand() const {
    return m_command.Get();
}

int32_t ScenRealForce::GetTaskType() const {
    const ScenTask* task = GetCurrentTask();
    return task ? task->GetTaskType() : kTaskBlank;
}

// Siblings are the entries of the superior's command list, this force among them, so the first
// sibling may be the force itself. A force without a superior has none.
ScenRealForce* ScenRealForce::GetFirstSibling() const {
    const ScenRealForce* above = GetSuperiorInCommand();
    const ForceList* siblings = above ? CommandList(*above) : nullptr;
    return siblings ? EntryAt(*siblings, 0) : nullptr;
}

ScenRealForce* ScenRealForce::GetPreviousSibling() const {
    const ScenRealForce* above = GetSuperiorInCommand();
    const ForceList* siblings = above ? CommandList(*above) : nullptr;
    if (!siblings)
        return nullptr;
    const size_t index = IndexOf(*siblings, this);
    // The test for 0 comes before the subtraction because the index is unsigned: 0 - 1 would wrap
    // to a huge position.
    return index > 0 ? EntryAt(*siblings, index - 1) : nullptr;
}

ScenRealForce* ScenRealForce::GetNextSibling() const {
    const ScenRealForce* above = GetSuperiorInCommand();
    const ForceList* siblings = above ? CommandList(*above) : nullptr;
    // For the last entry the index plus one equals the list's size, which EntryAt turns into null.
    return siblings ? EntryAt(*siblings, IndexOf(*siblings, this) + 1) : nullptr;
}

// In the editor a parent with one sub-unit shows it as its last only while it is on the map.
ScenRealForce* ScenRealForce::GetLastSibling() const {
    const ScenRealForce* above = GetSuperiorInCommand();
    const ForceList* siblings = above ? CommandList(*above) : nullptr;
    if (!siblings || siblings->empty())
        return nullptr;
    ScenRealForce* last = siblings->back().Get();
    if (!CurrentDocumentIsGame() && siblings->size() == 1 && last && !last->IsOnMap())
        return nullptr;
    return last;
}

ScenRealForce* ScenRealForce::GetSuperiorInCommand() const {
    // Must make the same choice between game and editor as CommandList. Otherwise a force would
    // look for itself in the list of a superior from the other hierarchy.
    return CurrentDocumentIsGame() ? GetCurrentSuperior() : GetParentForce();
}

ScenRealForce* ScenRealForce::GetFirstSubordinate() const {
    const ForceList* subordinates = CommandList(*this);
    return subordinates ? EntryAt(*subordinates, 0) : nullptr;
}

// Gives 0 for moving, 1 for firing or bombarding and 2 for everything else, a force without an
// event included.
int32_t ScenRealForce::GetActivity() const {
    const ScenEvent* event = GetCurrentEvent();
    if (!event)
        return 2;
    if (IsFireEventType(event->GetEventType()))
        return 1;
    return event->GetEventType() == ScenEvent::kTypeMove ? 0 : 2;
}

KSPoint<int32_t> ScenRealForce::GetDestination() const {
    // The cast gives null both for no event and for an event of another kind; in either case the
    // force's destination is where it stands.
    const auto* move = dynamic_cast<const ScenMoveEvent*>(GetCurrentEvent());
    return move ? move->GetDestination() : GetLocation();
}

int32_t ScenRealForce::GetHeadingDirection() const {
    return HeadingOctant(GetLocationPoint(), GetDestination(), GetCurrentEvent(), GetFacing());
}

KSColor ScenRealForce::GetPrimaryColour() const {
    return CommandColour(GetCommand(), true);
}

KSColor ScenRealForce::GetSecondaryColour() const {
    return CommandColour(GetCommand(), false);
}

int32_t ScenRealForce::GetFacingDirection() const {
    return FacingOctant(GetFacing());
}

// Goes from the current task to its mission plan and on to that plan's mission task. A gap
// anywhere on the way gives a blank task, and so does a mission to hold, so callers cannot tell
// these cases apart.
int32_t ScenRealForce::GetSuperiorTaskType() const {
    const ScenTask* task = GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || mission->GetTaskType() == kTaskHold)
        return kTaskBlank;
    return mission->GetTaskType();
}

int32_t ScenRealForce::GetRecentEventTaskType() const {
    // This is the type kept by RetireCurrentEvent, so it describes the last event replaced, not
    // the one the force is carrying out now.
    switch (m_recentEventType) {
    case 0:
    case ScenEvent::kTypeFire:
        return kTaskFire;
    case ScenEvent::kTypeBombard:
        return kTaskBombard;
    case ScenEvent::kTypeDefend:
        return kTaskDefend;
    case ScenEvent::kTypeMove:
        return kTaskMove;
    // The codes of the rest, reorganisation and withdrawal actions.
    case 19:
        return kTaskRest;
    case 20:
        return kTaskReorg;
    case 21:
    case 22:
        return kTaskWithdraw;
    default:
        return kTaskBlank;
    }
}

ScenRealForce* ScenRealForce::GetParentForce() const {
    return m_parentForce.Get();
}

void ScenRealForce::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

void ScenRealForce::SetText2(std::string fullName) {
    // The new designation is in place before the command is notified, so whoever reads it during
    // the notification gets the new text.
    m_fullName = std::move(fullName);
    ScenCommand* command = GetCommand();
    if (command && command->GetForce() == this)
        command->Notify(ScenCommand::kForceRenamed, command);
    Changed();
}

void ScenRealForce::SetText3(std::string history) {
    StoreField(m_history, std::move(history));
}

void ScenRealForce::SetReportsToPlayer(bool reports) {
    StoreField(m_reportsToPlayer, reports);
}

void ScenRealForce::SetLevelValue(CKepFloat level) {
    StoreField(m_levelValue, std::clamp(level, CKepFloat(), CKepFloat(1)));
}

void ScenRealForce::SetBridgeCount(int32_t count) {
    // The engineering value is tested only when the count is stored: below 1 the count becomes 0
    // whatever was asked for. A negative count also becomes 0.
    StoreField(m_bridgeCount, GetStrengthC() < 1 ? 0 : std::max(count, 0));
}

void ScenRealForce::SetReactionStatus(int32_t status) {
    StoreField(m_reactionStatus, status);
}

KSDateTime ScenRealForce::GetLastUnderFireTime() const {
    // Takes the latest of four stamps. A new force that was never hit gives minute 0, so callers
    // should not expect an unset time.
    KSDateTime latest = m_timeStamps[kLastStrike];
    for (TimeStamp stamp : {kLastBombard, kLastFireA, kLastFireB})
        latest = KSDateTime::Later(latest, m_timeStamps[stamp]);
    return latest;
}

KSDateTime ScenRealForce::GetLastIndirectFireTime() const {
    return KSDateTime::Later(m_timeStamps[kLastStrike], m_timeStamps[kLastBombard]);
}

void ScenRealForce::SetTimeStamp(TimeStamp stamp, const KSDateTime& time) {
    StoreField(m_timeStamps[stamp], time);
}

void ScenRealForce::StampNow(TimeStamp stamp) {
    SetTimeStamp(stamp, Now());
}

void ScenRealForce::SetCommander(ScenCommander* commander) {
    StoreField(m_commander, commander);
}

void ScenRealForce::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenRealForce::SetCommand(ScenCommand* command) {
    StoreField(m_command, command);
}

ScenIntelEnemyForce* ScenRealForce::GetIntelRecord() const {
    return m_intelRecord.Get();
}

void ScenRealForce::SetIntelRecord(ScenIntelEnemyForce* record) {
    StoreField(m_intelRecord, record);
}

// Alters only the display, not the force. Without a current display it does nothing, and either
// icon may be missing without affecting the other.
void ScenRealForce::SetAnimationState(int32_t state) const {
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    if (!display)
        return;
    if (GameAnimForce* own = GetAnimationObject())
        display->SetDisplayState(*own, state);
    if (const ScenIntelEnemyForce* record = GetIntelRecord(); record && record->GetAnimationObject())
        display->SetDisplayState(*record->GetAnimationObject(), state);
}

ScenOpPlan* ScenRealForce::GetOpPlan() const {
    return m_opPlan.Get();
}

void ScenRealForce::SetOpPlan(ScenOpPlan* opPlan) {
    StoreField(m_opPlan, opPlan);
}

ScenRealForce* ScenRealForce::GetCurrentSuperior() const {
    return m_currentSuperior.Get();
}

void ScenRealForce::SetSuperior(ScenRealForce* superior) {
    // This changes whom the force serves, not where it stands in the parent tree: no sub-unit list
    // or parent link is touched.
    if (!(m_currentSuperior == superior))
        m_currentSuperior = superior;
    // Two forces must not serve each other. If A served B and B is now put under A, A loses its
    // superior. The nested call passes null and so goes no deeper. A force given itself as
    // superior ends with none by the same step.
    if (superior && superior->GetCurrentSuperior() == this)
        superior->SetSuperior(nullptr);
    Changed();
}

void ScenRealForce::TransferSubUnit(ScenRealForce* subUnit, bool removeFromOldParent) {
    // Adding only when absent keeps each force once in the list, so repeating a transfer does no
    // harm.
    if (IndexOf(m_subUnits, subUnit) == m_subUnits.size())
        m_subUnits.emplace_back(subUnit);
    // The old parent must be read before the link is overwritten on the next line, or its list
    // could no longer be found. When the old parent is this force, nothing is erased, since that
    // would undo the entry above.
    ScenRealForce* oldParent = subUnit->GetParentForce();
    subUnit->m_parentForce = this;
    if (removeFromOldParent && oldParent && oldParent != this) {
        EraseFirst(oldParent->m_subUnits, subUnit);
        oldParent->Changed();
    }
    Changed();
}

void ScenRealForce::DetachFromSuperior(ScenRealForce* subUnit) {
    // The service link is cleared whichever superior it names, whereas the parent link is cleared
    // only if it names this force, so a unit already moved to another parent keeps that parent.
    if (!subUnit->m_currentSuperior.IsNull()) {
        subUnit->m_currentSuperior = nullptr;
        subUnit->Changed();
    }
    if (subUnit->m_parentForce == this)
        subUnit->m_parentForce = nullptr;
    EraseFirst(m_subUnits, subUnit);
    Changed();
}

// The walk begins at the parent, so a force is not its own ancestor in a sound tree, and null
// gives false. At most 100 parents are examined, so a cycle in the links ends in false instead of
// an endless loop.
bool ScenRealForce::IsAncestorOf(const ScenRealForce* force) const {
    const ScenRealForce* parent = force ? force->GetParentForce() : nullptr;
    for (int32_t step = 0; parent && step < kParentWalkLimit; ++step) {
        if (parent == this)
            return true;
        parent = parent->GetParentForce();
    }
    return false;
}

bool ScenRealForce::Commands(const ScenRealForce& unit) const {
    return unit.IsOnMap() && unit.GetCurrentSuperior() == this && IsInGoodOrder(unit.GetRoutStatus());
}

bool ScenRealForce::IsSeniorTo(const ScenRealForce& other) const {
    const EstabForce* mine = GetEstabForce();
    const EstabForce* theirs = other.GetEstabForce();
    // A force without a template gets class -1 and therefore ranks among the others, behind
    // headquarters and line units.
    const int32_t a = mine ? ClassOf(*mine) : -1;
    const int32_t b = theirs ? ClassOf(*theirs) : -1;
    // Headquarters, then line units, then all others.
    const auto rank = [](int32_t combatClass) {
        return combatClass == kCombatHQ ? 0 : combatClass == kCombatLine ? 1 : 2;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    const int32_t c = mine ? EchelonOf(*mine) : 0;
    const int32_t d = theirs ? EchelonOf(*theirs) : 0;
    // A smaller echelon number is the larger formation, so the smaller number wins; for
    // commanders' ranks below, the larger number wins.
    if (c != d)
        return c < d;
    const ScenCommander* myCommander = GetCommander();
    const ScenCommander* theirCommander = other.GetCommander();
    const auto myRank = static_cast<uint32_t>(myCommander ? myCommander->GetRank() : 0);
    const auto theirRank = static_cast<uint32_t>(theirCommander ? theirCommander->GetRank() : 0);
    if (myRank != theirRank)
        return myRank > theirRank;
    // The object ID settles remaining ties, so sorting by seniority gives the same order each
    // time. Compared with itself a force is not senior, as a sort requires.
    return GetObjectID() < other.GetObjectID();
}

ScenTask* ScenRealForce::GetCurrentTask() const {
    return m_currentTask.Get();
}

void ScenRealForce::SetCurrentTask(ScenTask* task) {
    // The old task lets go of its event before the event is retired, so it is not left pointing at
    // a removed one. Without an old task the current event stays as it is. The new task's event is
    // not set here.
    if (ScenTask* old = GetCurrentTask()) {
        old->SetTaskEvent(nullptr);
        RetireCurrentEvent();
        Changed();
    }
    StoreField(m_currentTask, task);
}

ScenEvent* ScenRealForce::GetCurrentEvent() const {
    return m_currentEvent.Get();
}

void ScenRealForce::SetCurrentEvent(ScenEvent* event) {
    // The old event is retired before the new one is stored, so pass a different event from the
    // current one: the same one would be removed first.
    RetireCurrentEvent();
    StoreField(m_currentEvent, event);
}

// The replaced event is gone once it leaves the database, unless the game thread runs it now: the
// thread removes it when it is done.
void ScenRealForce::RetireCurrentEvent() {
    ScenEvent* event = GetCurrentEvent();
    if (!event)
        return;
    // The type is read while the event certainly still exists. The link is cleared before Remove,
    // so anything the removal triggers finds no current event on this force.
    m_recentEventType = event->GetEventType();
    m_currentEvent = nullptr;
    if (!event->IsExecuting())
        event->Remove();
}

void ScenRealForce::AddPendingEvent(ScenEvent* event) {
    // New events go to the end and duplicates are not checked for. The searches below depend on
    // this order when they pick the first or the last match.
    m_pendingEvents.emplace_back(event);
    Changed();
}

// Takes only the list entry out; the event itself stays in the database until its own Remove is
// called, as RemovePendingEventsWhere does.
void ScenRealForce::RemovePendingEvent(ScenEvent* event) {
    const auto entry = std::find_if(m_pendingEvents.begin(), m_pendingEvents.end(),
                                    [event](const CKepIDPtr<ScenEvent>& item) { return item == event; });
    if (entry != m_pendingEvents.end())
        m_pendingEvents.erase(entry);
    Changed();
}

CPtr<ScenEvent> ScenRealForce::FindReassessTaskEvent() const {
    CPtr<ScenEvent> found;
    // The loop does not stop at a match, so a later reassessment replaces an earlier one.
    // FindFirstPendingEvent does the opposite and returns at once.
    for (const CKepIDPtr<ScenEvent>& entry : m_pendingEvents)
        if (ScenEvent* event = entry.Get(); event && event->GetEventType() == ScenEvent::kTypeReassessTask)
            found = event;
    return found;
}

CPtr<ScenEvent> ScenRealForce::FindFirstPendingEvent(int32_t type) const {
    for (const CKepIDPtr<ScenEvent>& entry : m_pendingEvents)
        if (ScenEvent* event = entry.Get(); event && event->GetEventType() == type)
            return event;
    return nullptr;
}

CPtr<ScenEvent> ScenRealForce::FindChangeFacingEvent() const {
    return FindFirstPendingEvent(ScenEvent::kTypeChangeFacing);
}

CPtr<ScenEvent> ScenRealForce::FindChangeFormationEvent() const {
    return FindFirstPendingEvent(ScenEvent::kTypeChangeFormation);
}

bool ScenRealForce::HasPendingOrders() const {
    return std::any_of(m_pendingEvents.begin(), m_pendingEvents.end(),
                       [this](const CKepIDPtr<ScenEvent>& entry) {
                           // Entries that do not load or are not orders give null from the cast
                           // and count as no match.
                           const auto* orders = dynamic_cast<const ScenReceiveOrdersEvent*>(entry.Get());
                           return orders && orders->GetReceiver() == this;
                       });
}

// A removal may take other entries along, so the walk starts again from the first after each.
void ScenRealForce::RemovePendingEventsWhere(const std::function<bool(const ScenEvent&)>& picks) {
    for (auto entry = m_pendingEvents.begin(); entry != m_pendingEvents.end();) {
        // The handle is taken before the list entry is erased because the event is still needed
        // for its own removal. Entries that do not load stay in the list. As the walk restarts,
        // the test may see an event several times and must give the same answer each time: with A,
        // B, C and only B picked, A is tested, B removed, then A is tested again before C.
        const CPtr<ScenEvent> event = entry->Get();
        if (!event || !picks(*event)) {
            ++entry;
            continue;
        }
        RemovePendingEvent(event);
        event->Remove();
        entry = m_pendingEvents.begin();
    }
}

void ScenRealForce::DeleteAbandonMissionEvents(const ScenMissionPlan* plan, const ScenRealForce* reporting) {
    RemovePendingEventsWhere([plan, reporting](const ScenEvent& event) {
        const auto* report = dynamic_cast<const ScenAbandonMissionEvent*>(&event);
        // A report that is executing is left in the list, in the same way that RetireCurrentEvent
        // does not remove a running event.
        return report && !report->IsExecuting() && report->GetMissionPlan() == plan &&
               report->GetReportingForce() == reporting;
    });
}

CKepFloat ScenRealForce::GetRatingComponentA() const {
    const EstabForce* force = GetEstabForce();
    // Without a template there is no staff capacity to scale, so the result is the least possible,
    // 1.
    if (!force)
        return CKepFloat(1);
    const ScenCommander* commander = GetCommander();
    const CKepFloat efficiency = commander ? commander->GetRating4() : kNoCommanderEfficiency;
    // Uses the base effectiveness because GetEffectiveness itself calls this method and would
    // recurse without end. GetStrengthRatio avoids that too by calling the base class's version.
    const CKepFloat condition =
        FixedInterpolate(GetBaseEffectiveness(), kLowCapacityFactor, kHighCapacityFactor);
    const CKepFloat staff = FixedInterpolate(efficiency, kLowCapacityFactor, kHighCapacityFactor);
    const CKepFloat strength = FixedInterpolate(GetStrengthRatio(), kLowStrengthFactor, kHighStrengthFactor);
    // At the lowest the product is 0.66 * 0.66 * 0.75, about 0.33, and is raised to 0.5; at the
    // highest it is about 2.2 and is cut to 1.5. A template capacity of 10 thus gives between 5
    // and 15.
    const CKepFloat factor =
        std::clamp((condition * staff) * strength, kLeastCapacityFactor, kMostCapacityFactor);
    // The floor of 1 applies before the conversion to a whole number, so the result is never 0 and
    // GetEffectiveness can divide by it.
    const CKepFloat capacity = std::max(CKepFloat(force->GetFigures().staffCapacity) * factor, CKepFloat(1));
    return CKepFloat(ToInt(capacity));
}

// The members are the units of the op plan's group below the force itself.
CKepFloat ScenRealForce::GetRatingComponentC() const {
    const ScenOpPlan* plan = GetOpPlan();
    const ScenForceGroup* group = plan ? plan->GetForceGroup() : nullptr;
    // The template is checked here because GetStaffLoadWeight reads this force's echelon from it
    // without a further test. Without a template or a group the load is 0, which never counts as
    // overload.
    if (!GetEstabForce() || !group)
        return {};
    class StaffLoad : public ForceGroupProcessFunction {
    public:
        explicit StaffLoad(const ScenRealForce& staff) : m_staff(staff) {}

        bool operator()(ScenRealForce*, ScenRealForce* unit, int32_t depth) override {
            // Depth 0 is the force at the head of the group, which does not load its own staff.
            if (depth > 0)
                m_load += m_staff.GetStaffLoadWeight(*unit);
            return false;
        }

        CKepFloat GetLoad() const { return m_load; }

    private:
        const ScenRealForce& m_staff;
        CKepFloat m_load;
    } load(*this);
    ForceGroupWalk(*group, load, false, nullptr);
    return load.GetLoad();
}

// A member costs the staff more the further it stands from the force in the tree, the higher its
// echelon and when it is not a line unit or headquarters. One without a template costs nothing.
CKepFloat ScenRealForce::GetStaffLoadWeight(const ScenRealForce& member) const {
    const EstabForce* memberForce = member.GetEstabForce();
    if (!memberForce)
        return {};
    const ScenRealForce* parent = GetParentForce();
    // Starts from the weight of a stranger, 3. A direct sub-unit weighs 1; a unit deeper in this
    // force's tree, or anywhere else under this force's parent, weighs 2.
    CKepFloat weight(3);
    if (member.GetParentForce() == this)
        weight = CKepFloat(1);
    else if (IsAncestorOf(&member) || (parent && parent->IsAncestorOf(&member)))
        weight = CKepFloat(2);
    // A larger number is a smaller formation, so a gap of 1 is the normal step down and changes
    // nothing. A member of equal or higher echelon counts double, one two or more steps below
    // counts half. A stranger of the same echelon in the line weighs 3 * 2 = 6; a sibling's
    // support unit two steps down weighs 2 / 2 / 2 = 0.5.
    const int32_t echelonGap = EchelonOf(*memberForce) - EchelonOf(*GetEstabForce());
    if (echelonGap <= 0)
        weight = weight * CKepFloat(2);
    else if (echelonGap >= 2)
        weight = weight / CKepFloat(2);
    const int32_t combatClass = ClassOf(*memberForce);
    if (combatClass != kCombatLine && combatClass != kCombatHQ)
        weight = weight / CKepFloat(2);
    return weight;
}

CKepFloat ScenRealForce::GetEffectiveness() const {
    const CKepFloat capacity = GetRatingComponentA();
    const CKepFloat load = GetRatingComponentC();
    // A load equal to the capacity is still no overload.
    if (load <= capacity)
        return GetBaseEffectiveness();
    // From twice the capacity upwards the factor stays at one half. In between it depends on the
    // excess as a share of the capacity: with capacity 10, a load of 15 gives 0.5 to interpolate
    // with, and a load of 20 or more takes the flat half.
    CKepFloat factor = kFixedHalf;
    if (load < capacity * CKepFloat(2))
        factor = FixedInterpolate((load - capacity) / capacity, kFixedHalf, CKepFloat(1), 1);
    return GetBaseEffectiveness() * factor;
}

bool ScenRealForce::HasCapability(int32_t taskType) const {
    const EstabForce* force = GetEstabForce();
    const EstabCapability* capability = force ? force->GetCapability(taskType) : nullptr;
    // A missing template or a task type the template does not list counts as not allowed.
    return capability && capability->allowed != 0;
}
