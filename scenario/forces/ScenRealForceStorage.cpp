// The stored form of a real force, and its deletion from the scenario.
#include "data/estab/EstabLoops.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {
// The data versions that brought fields of the record.
constexpr int32_t kBombardRatioVersion = 39;
constexpr int32_t kRoutStartVersion = 40;
constexpr int32_t kArrivalTimeVersion = 44;
constexpr int32_t kBridgeCountVersion = 48;
// Histories that say there is none.
constexpr const char* kNoHistory = "No unit history available.";

// Deletions that walk down the tree stop this deep: a damaged file can make the sub-units a cycle.
thread_local int32_t g_deletionDepth = 0;

class DeletionLevel {
public:
    DeletionLevel() { ++g_deletionDepth; }
    ~DeletionLevel() { --g_deletionDepth; }
    DeletionLevel(const DeletionLevel&) = delete;
    DeletionLevel& operator=(const DeletionLevel&) = delete;

    static bool IsTooDeep() { return g_deletionDepth > ScenRealForce::kParentWalkLimit; }
};

template <class T>
void SerializeTimeStamps(CKepArchive& archive, T& stamps, size_t count) {
    for (size_t index = 0; index < count; ++index)
        archive.SerializeStorable(stamps[index]);
}

template <class T>
void SerializeShorts(CKepArchive& archive, T& values) {
    for (int16_t& value : values)
        archive.SerializeShort(value);
}

// The first entry of the list that names the same object as the reference; the list's end when
// there is none.
template <class T>
auto FindEntry(CKepVector<CKepIDPtr<T>>& list, const CKepIDPtr<T>& reference) {
    return std::find_if(list.begin(), list.end(),
                        [&reference](const CKepIDPtr<T>& entry) { return entry == reference; });
}
} // namespace

void ScenRealForce::Serialize(CKepArchive& archive) {
    ScenBaseForce::Serialize(archive);
    const int32_t version = archive.GetVersion();
    archive.SerializeStorable(m_intelRecord);
    archive.SerializeByte(m_reportsToPlayer);
    archive.SerializeString(m_name);
    archive.SerializeString(m_fullName);
    archive.SerializeString(m_history);
    if (!archive.IsStoring() && (m_history.size() == 1 || m_history == kNoHistory))
        m_history.clear();
    archive.SerializeStorable(m_commander);
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_currentTask);
    archive.SerializeStorable(m_opPlan);
    archive.SerializeAsByte(m_reactionStatus);
    archive.SerializeStorable(m_currentEvent);
    archive.SerializeAsByte(m_recentEventType);
    archive.SerializeStorable(m_pendingEvents);
    archive.SerializeStorable(m_fallbackPoint);
    if (version >= kRoutStartVersion) {
        archive.SerializeStorable(m_routStartTime);
        archive.SerializeStorable(m_routStartPoint);
    }
    if (version >= kBombardRatioVersion) {
        m_bombardAmmoRatio.Serialize(archive);
    } else {
        int32_t placeholder = 0;
        archive.SerializeLong(placeholder);
    }
    archive.SerializeLong(m_spareValueA);
    archive.SerializeLong(m_spareValueB);
    m_levelValue.Serialize(archive);
    archive.SerializeStorable(m_command);
    archive.SerializeStorable(m_currentSuperior);
    archive.SerializeStorable(m_parentForce);
    archive.SerializeStorable(m_subUnits);
    archive.SerializeLong(m_spareValueC);
    archive.SerializeStorable(m_equipment);
    for (int32_t* count : {&m_afvCount, &m_otherVehicleCount, &m_gunCount, &m_smallArmsCount})
        archive.SerializeLong(*count);
    if (version >= kBridgeCountVersion)
        archive.SerializeLong(m_bridgeCount);
    archive.SerializeStorable(m_ammo);
    archive.SerializeLong(m_ammoTotal);
    for (CKepFloat* value : {&m_basics, &m_fuel, &m_supplyFactor, &m_suppression})
        value->Serialize(archive);
    for (bool& flag : m_contactFlags)
        archive.SerializeByte(flag);
    SerializeTimeStamps(archive, m_timeStamps, kArrival);
    if (version >= kArrivalTimeVersion)
        archive.SerializeStorable(m_timeStamps[kArrival]);
    else if (!archive.IsStoring())
        m_timeStamps[kArrival] = KSDateTime::FromMinutes(0);
    SerializeShorts(archive, m_incomingFireA);
    SerializeShorts(archive, m_incomingFireB);
    archive.SerializeShort(m_damageCounter);
    archive.SerializeShort(m_airAttackCounter);
    m_recentCasualties.Serialize(archive);
}

// Whatever refers to the force is unlinked first and whatever depends on it goes with it; only
// then does it leave the database.
void ScenRealForce::Delete() {
    const DeletionLevel level;
    ScenSide* side = GetSide();
    if (side) {
        side->RemoveForce(this);
        for (const CKepIDPtr<ScenReinforcementSchedule>& schedule : side->GetReinforcementSchedules()) {
            ScenReinforcementSchedule* loaded = schedule.Get();
            if (!loaded)
                continue;
            for (const CKepIDPtr<ScenReinforcement>& entry : loaded->GetReinforcements()) {
                if (ScenReinforcement* reinforcement = entry.Get();
                    reinforcement && reinforcement->GetForce() == this) {
                    const CPtr<ScenReinforcement> held = reinforcement;
                    loaded->RemoveReinforcement(reinforcement);
                    reinforcement->Delete();
                    break;
                }
            }
        }
    }
    if (ScenCommander* commander = GetCommander())
        commander->Delete();
    if (side && !GetParentForce())
        side->SetTopForce(nullptr);
    if (ScenOpPlan* plan = GetOpPlan())
        plan->Delete();
    // An event that the game thread runs now only loses the link: the thread removes it once it
    // is done.
    if (ScenEvent* event = GetCurrentEvent(); event && !event->IsExecuting())
        event->Remove();
    m_currentEvent = nullptr;
    DeletePendingEvents();
    if (ScenCommand* command = GetCommand(); command && command->GetForce() == this)
        command->Delete();
    m_currentSuperior = nullptr;
    Changed();
    LeaveParent();
    DeleteSubUnits();
    if (ScenIntelEnemyForce* record = GetIntelRecord())
        record->Delete();
    ClearEquipment();
    ClearAmmo();
    ForEachStored<ScenForceGroup>(GetDatabase(), ScenForceGroup::kClassID,
                                  [this](ScenForceGroup& group) { group.RemoveForce(this); });
    ScenBaseForce::Delete();
}

// An event running now stays; any other leaves the list as it goes. An event that does not take
// itself off the list is taken off here, so that the walk always moves on.
void ScenRealForce::DeletePendingEvents() {
    size_t index = 0;
    while (index < m_pendingEvents.size()) {
        const CKepIDPtr<ScenEvent> entry = m_pendingEvents[index];
        ScenEvent* event = entry.Get();
        if (event && event->IsExecuting()) {
            ++index;
            continue;
        }
        const CPtr<ScenEvent> held = event;
        if (event)
            event->Remove();
        const auto stale = FindEntry(m_pendingEvents, entry);
        if (stale != m_pendingEvents.end()) {
            m_pendingEvents.erase(stale);
            Changed();
        }
    }
}

void ScenRealForce::LeaveParent() {
    ScenRealForce* parent = GetParentForce();
    if (!parent)
        return;
    SetSuperior(nullptr);
    m_parentForce = nullptr;
    const auto entry = std::find_if(parent->m_subUnits.begin(), parent->m_subUnits.end(),
                                    [this](const CKepIDPtr<ScenRealForce>& item) { return item == this; });
    if (entry != parent->m_subUnits.end())
        parent->m_subUnits.erase(entry);
    parent->Changed();
}

// Each sub-unit takes itself off the list as it goes, so the first one is always the next. One that
// cannot be loaded, names another parent, or lies deeper than any real chain of command is only
// taken off the list.
void ScenRealForce::DeleteSubUnits() {
    while (!m_subUnits.empty()) {
        const CKepIDPtr<ScenRealForce> entry = m_subUnits.front();
        ScenRealForce* subUnit = entry.Get();
        if (subUnit && !DeletionLevel::IsTooDeep()) {
            const CPtr<ScenRealForce> held = subUnit;
            subUnit->Delete();
        }
        if (!m_subUnits.empty() && m_subUnits.front() == entry) {
            m_subUnits.erase(m_subUnits.begin());
            Changed();
        }
    }
}
