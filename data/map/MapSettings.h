#pragma once

#include "data/map/MapLayerID.h"
#include "persistence/CKepPersistent.h"

#include <array>
#include <cstdint>
#include <string>

// A named set of display settings of a map's layers: which layers the map has, and per display
// level which layers are shown. The map display gives the flags their meaning.
class MapSettings : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(MapSettings)

public:
    static constexpr int32_t kClassID = 40;
    static constexpr int32_t kDisplayLevels = 7;
    static constexpr uint16_t kDefaultLevel = 4;

    MapSettings() = default;
    explicit MapSettings(std::string name) : m_name(std::move(name)) {}
    // Copies the name, the level and every flag; the identity stays.
    MapSettings& operator=(const MapSettings& other);

    void Serialize(CKepArchive& archive) override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    uint16_t GetLevel() const { return m_level; }
    void SetLevel(uint16_t level);
    // Layer IDs outside 0 to 58 and display levels outside 0 to 6 read as 0 and are not stored.
    bool IsLayerPresent(int32_t layerID) const;
    void SetLayerPresent(int32_t layerID, bool present);
    bool GetLayerFlag(int32_t displayLevel, int32_t layerID) const;
    void SetLayerFlag(int32_t displayLevel, int32_t layerID, bool flag);

private:
    using LayerRow = std::array<uint8_t, MapLayerID::kCount>;

    static LayerRow FilledRow(uint8_t value);
    static bool IsDisplayLevel(int32_t displayLevel) {
        return displayLevel >= 0 && displayLevel < kDisplayLevels;
    }

    std::string m_name;
    uint16_t m_level = kDefaultLevel;
    LayerRow m_present{};
    std::array<LayerRow, kDisplayLevels> m_flags = {FilledRow(1), FilledRow(1), FilledRow(1), FilledRow(1),
                                                    FilledRow(1), FilledRow(1), FilledRow(1)};
};
