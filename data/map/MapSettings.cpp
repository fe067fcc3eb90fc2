/*
 * Holds a named set of layer flags and archives it in a fixed order: name, level, presence row,
 * then one row per display level. An ID or level out of range makes the getters answer false and
 * the setters return without calling Changed. A setter that does store calls Changed even when the
 * value is the same.
 */
#include "data/map/MapSettings.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(MapSettings, MapSettings::kClassID, kKepDirectPersistentParent)

namespace {
// No count is written before the flags, so the row length, MapLayerID::kCount, is part of the
// stored layout.
void SerializeRow(CKepArchive& archive, std::array<uint8_t, MapLayerID::kCount>& row) {
    for (uint8_t& flag : row)
        archive.SerializeByte(flag);
}
} // namespace

// Supplies the defaults of m_flags: new settings have every flag set at each display level, while
// m_present starts at 0.
MapSettings::LayerRow MapSettings::FilledRow(uint8_t value) {
    LayerRow row;
    row.fill(value);
    return row;
}

// The base class's assignment is not called, so its state stays with this object; a new member
// must be added here by hand.
MapSettings& MapSettings::operator=(const MapSettings& other) {
    m_name = other.m_name;
    m_level = other.m_level;
    m_present = other.m_present;
    m_flags = other.m_flags;
    Changed();
    return *this;
}

void MapSettings::Serialize(CKepArchive& archive) {
    CKepPersistent::Serialize(archive);
    archive.SerializeString(m_name);
    archive.SerializeShort(m_level);
    SerializeRow(archive, m_present);
    for (LayerRow& row : m_flags)
        SerializeRow(archive, row);
}

void MapSettings::SetName(std::string name) {
    m_name = std::move(name);
    Changed();
}

void MapSettings::SetLevel(uint16_t level) {
    m_level = level;
    Changed();
}

bool MapSettings::IsLayerPresent(int32_t layerID) const {
    // The validity test comes first, so a negative ID is never cast to a huge index.
    return MapLayerID::IsValid(layerID) && m_present[static_cast<size_t>(layerID)] != 0;
}

void MapSettings::SetLayerPresent(int32_t layerID, bool present) {
    if (!MapLayerID::IsValid(layerID))
        return;
    m_present[static_cast<size_t>(layerID)] = present ? 1 : 0;
    Changed();
}

bool MapSettings::GetLayerFlag(int32_t displayLevel, int32_t layerID) const {
    return IsDisplayLevel(displayLevel) && MapLayerID::IsValid(layerID) &&
           m_flags[static_cast<size_t>(displayLevel)][static_cast<size_t>(layerID)] != 0;
}

void MapSettings::SetLayerFlag(int32_t displayLevel, int32_t layerID, bool flag) {
    if (!IsDisplayLevel(displayLevel) || !MapLayerID::IsValid(layerID))
        return;
    m_flags[static_cast<size_t>(displayLevel)][static_cast<size_t>(layerID)] = flag ? 1 : 0;
    Changed();
}
