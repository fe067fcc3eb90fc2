#pragma once

#include "data/map/MapLayerID.h"
#include "data/map/MapObj.h"
#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"

#include <array>
#include <cstdint>
#include <string>

// A label on the map, such as a place name.
class MapText : public MapObj {
    KEP_DECLARE_PERSISTENT(MapText)

public:
    static constexpr int32_t kClassID = 38;
    static constexpr int32_t kZoomLevels = 7;
    static constexpr int32_t kDefaultSize = 9;

    enum Font : int32_t {
        kArial = 0,
        kComicSansMS = 1,
        kCourierNew = 2,
        kTahoma = 3,
        kTimesNewRoman = 4,
        kVerdana = 5,
    };

    enum Style : int32_t {
        kBold = 1,
        kItalic = 2,
        kUnderlined = 4,
        kCondensed = 8,
        kExpanded = 16,
    };

    MapText() = default;
    explicit MapText(std::string text) : m_text(std::move(text)) {}

    void Serialize(CKepArchive& archive) override;
    void Accept(MapCode& visitor) override;

    const std::string& GetText() const { return m_text; }
    // The left end of the text's baseline, in map units.
    const KSPoint<int32_t>& GetPosition() const { return m_position; }
    void SetPosition(const KSPoint<int32_t>& position);
    const KSColor& GetColour() const { return m_colour; }
    void SetColour(const KSColor& colour);
    int32_t GetTextLayer() const { return m_textLayer; }
    // The character height at a zoom shift 1 to 7 (index shift - 1); 0 hides the label there.
    int32_t GetSize(int32_t zoomIndex) const;
    void SetSize(int32_t zoomIndex, int32_t height);
    int32_t GetFont() const { return m_font; }
    void SetFont(int32_t font);
    // Style bits of Style.
    int32_t GetStyle() const { return m_style; }
    void SetStyle(int32_t style);

    // The font of a font code of the files up to data version 10.
    static int32_t FontFromOldCode(int32_t code);

private:
    void SerializeFont(CKepArchive& archive, int32_t layoutVersion);

    std::string m_text;
    KSPoint<int32_t> m_position;
    KSColor m_colour{KSColor::kBlack};
    int32_t m_textLayer = MapLayerID::kText;
    std::array<int32_t, kZoomLevels> m_sizes = {kDefaultSize, kDefaultSize, kDefaultSize, kDefaultSize,
                                                kDefaultSize, kDefaultSize, kDefaultSize};
    int32_t m_font = kArial;
    int32_t m_style = 0;
};
