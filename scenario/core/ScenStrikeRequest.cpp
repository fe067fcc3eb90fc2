/*
 * Holds one air strike wanted by a side and, through CheckDue, settles its earliest time and has
 * the side carry it out. Changes go through StoreField, and the order of the calls in Serialize is
 * the layout of the stored record, so a field moved there makes existing records unreadable.
 */
#include "scenario/core/ScenStrikeRequest.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

KEP_IMPLEMENT_PERSISTENT(ScenStrikeRequest, ScenStrikeRequest::kClassID, kKepDirectPersistentParent)

void ScenStrikeRequest::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_target);
    archive.SerializeStorable(m_time);
    archive.SerializeAsByte(m_airAvailabilityIndex);
    archive.SerializeAsByte(m_strikeKind);
    archive.SerializeByte(m_staffFlag);
    archive.SerializeLong(m_count);
}

ScenSide* ScenStrikeRequest::GetSide() const {
    return m_side.Get();
}

void ScenStrikeRequest::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenStrikeRequest::SetTargetPoint(const KSPoint<int32_t>& target) {
    StoreField(m_target, target);
}

void ScenStrikeRequest::SetAirAvailabilityIndex(int32_t index) {
    StoreField(m_airAvailabilityIndex, index);
}

void ScenStrikeRequest::SetStrikeKind(int32_t kind) {
    StoreField(m_strikeKind, kind);
}

void ScenStrikeRequest::SetCount(int32_t count) {
    StoreField(m_count, count);
}

void ScenStrikeRequest::SetTime(const KSDateTime& time) {
    StoreField(m_time, time);
}

void ScenStrikeRequest::SetStaffFlag(bool staff) {
    StoreField(m_staffFlag, staff);
}

bool ScenStrikeRequest::IsValid() const {
    return m_airAvailabilityIndex >= 0 && m_airAvailabilityIndex < kAirAvailabilityEntries &&
           (m_strikeKind == kCloseAirSupport || m_strikeKind == kSorties);
}

ScenStrikeEvent* ScenStrikeRequest::CheckDue() {
    ScenSide* side = GetSide();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!side || !scenario)
        return nullptr;
    // The delay counts from the current time, not from when the request was made. At 10:00 with a
    // delay of an hour, a strike wanted for 10:30 moves to 11:00, while one for 12:00 keeps its
    // time.
    const KSDateTime earliest = scenario->GetCurrentTime() + side->GetStrikeDelay();
    if (m_time < earliest)
        SetTime(earliest);
    // The time must be raised before this call, because the side works from the request itself.
    return side->ExecuteStrikeRequest(this);
}
