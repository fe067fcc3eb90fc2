/*
 * Holds the data of one posted message: each setter hands a single field to StoreField, and
 * Serialize passes the seven fields through the archive. Player and force are kept as references
 * and looked up at each call of their getters.
 */
#include "scenario/core/ScenReport.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ScenBaseForce.h"

#include <utility>

KEP_IMPLEMENT_PERSISTENT(ScenReport, ScenReport::kClassID, kKepDirectPersistentParent)

void ScenReport::Serialize(CKepArchive& archive) {
    // Storing and loading share this sequence, so moving a line would make reports already stored
    // read back wrongly.
    archive.SerializeStorable(m_player);
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_time);
    archive.SerializeAsByte(m_value);
    archive.SerializeStorable(m_location);
    archive.SerializeAsByte(m_type);
    archive.SerializeString(m_text);
}

ScenHumanPlayer* ScenReport::GetPlayer() const {
    return m_player.Get();
}

void ScenReport::SetPlayer(ScenHumanPlayer* player) {
    StoreField(m_player, player);
}

ScenBaseForce* ScenReport::GetForce() const {
    return m_force.Get();
}

void ScenReport::SetForce(ScenBaseForce* force) {
    StoreField(m_force, force);
}

void ScenReport::SetTime(const KSDateTime& time) {
    StoreField(m_time, time);
}

void ScenReport::SetValue(int32_t value) {
    StoreField(m_value, value);
}

void ScenReport::SetLocation(const KSPoint<int32_t>& location) {
    StoreField(m_location, location);
}

void ScenReport::SetType(int32_t type) {
    StoreField(m_type, type);
}

void ScenReport::SetText(std::string text) {
    // The text is taken by value and moved on, so a caller that passes a temporary string pays for
    // no copy.
    StoreField(m_text, std::move(text));
}
