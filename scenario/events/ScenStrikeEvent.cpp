#include "scenario/events/ScenStrikeEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"

KEP_IMPLEMENT_PERSISTENT(ScenStrikeEvent, ScenStrikeEvent::kClassID, ScenEvent::kClassID)

void ScenStrikeEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_request);
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_target);
    archive.SerializeAsByte(m_strikeSize);
    archive.SerializeAsByte(m_strikeType);
    archive.SerializeLong(m_aircraft);
    m_passInterval.Serialize(archive);
}

ScenStrikeRequest* ScenStrikeEvent::GetStrikeRequest() const {
    return m_request.Get();
}

void ScenStrikeEvent::SetStrikeRequest(ScenStrikeRequest* request) {
    StoreField(m_request, request);
}

ScenSide* ScenStrikeEvent::GetSide() const {
    return m_side.Get();
}

void ScenStrikeEvent::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenStrikeEvent::SetTargetPoint(const KSPoint<int32_t>& target) {
    StoreField(m_target, target);
}

void ScenStrikeEvent::SetStrikeSize(int32_t size) {
    StoreField(m_strikeSize, size);
}

void ScenStrikeEvent::SetStrikeType(int32_t type) {
    StoreField(m_strikeType, type);
}

void ScenStrikeEvent::SetStrikeCount(int32_t aircraft) {
    StoreField(m_aircraft, aircraft);
}

void ScenStrikeEvent::SetPassInterval(const KSDuration& interval) {
    StoreField(m_passInterval, interval);
}
