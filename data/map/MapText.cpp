/*
 * Reads, writes and edits a map label whose stored field widths and font codes depend on the map
 * data version. Serialize walks one field order and leaves the version differences to the helpers.
 * An accepted edit stores its value and then calls Changed(), while Serialize works on the fields
 * directly.
 */
#include "data/map/MapText.h"

#include "data/map/MapCode.h"
#include "data/map/MapDataVersion.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(MapText, MapText::kClassID, MapObj::kClassID)

namespace {
// Before data version 9 the small codes were stored as words.
constexpr int32_t kByteCodesVersion = 9;
// Up to data version 10 the font was a code of an older, longer font list.
constexpr int32_t kLastOldFontCodeVersion = 10;

// A word before data version 9, a byte from then on.
void SerializeCode(CKepArchive& archive, int32_t layoutVersion, int32_t& code) {
    if (layoutVersion < kByteCodesVersion)
        archive.SerializeLong(code);
    else
        archive.SerializeAsByte(code);
}
} // namespace

void MapText::Serialize(CKepArchive& archive) {
    const int32_t layoutVersion = GetMapLayoutVersion(archive);
    MapObj::Serialize(archive);
    archive.SerializeString(m_text);
    archive.SerializeStorable(m_position);
    archive.SerializeStorable(m_colour);
    SerializeCode(archive, layoutVersion, m_textLayer);
    // The sizes have no count before them, so changing kZoomLevels would change the file layout.
    for (int32_t& size : m_sizes)
        archive.SerializeLong(size);
    SerializeFont(archive, layoutVersion);
    SerializeCode(archive, layoutVersion, m_style);
}

void MapText::SerializeFont(CKepArchive& archive, int32_t layoutVersion) {
    SerializeCode(archive, layoutVersion, m_font);
    // Versions 9 and 10 meet both rules: the code is a byte but still comes from the old list.
    if (layoutVersion <= kLastOldFontCodeVersion)
        m_font = FontFromOldCode(m_font);
}

// A code may be translated only once, as old and new numbers overlap: old 5 gives kCourierNew,
// which is 2, and a second pass would turn that into kArial.
int32_t MapText::FontFromOldCode(int32_t code) {
    switch (code) {
    case 1:
    case 24:
    case 25:
        return kComicSansMS;
    case 2:
    case 4:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 19:
    case 21:
        return kArial;
    case 5:
    case 16:
        return kCourierNew;
    default:
        // The remaining codes from 1 to 25, such as 3 or 13, become Times New Roman; 0, 26 or a
        // negative code becomes Arial.
        return code >= 1 && code <= 25 ? kTimesNewRoman : kArial;
    }
}

void MapText::Accept(MapCode& visitor) {
    visitor.VisitText(*this);
}

void MapText::SetPosition(const KSPoint<int32_t>& position) {
    m_position = position;
    Changed();
}

void MapText::SetColour(const KSColor& colour) {
    m_colour = colour;
    Changed();
}

int32_t MapText::GetSize(int32_t zoomIndex) const {
    return zoomIndex >= 0 && zoomIndex < kZoomLevels ? m_sizes[static_cast<size_t>(zoomIndex)] : 0;
}

void MapText::SetSize(int32_t zoomIndex, int32_t height) {
    if (zoomIndex < 0 || zoomIndex >= kZoomLevels)
        return;
    m_sizes[static_cast<size_t>(zoomIndex)] = height;
    Changed();
}

void MapText::SetFont(int32_t font) {
    m_font = font;
    Changed();
}

void MapText::SetStyle(int32_t style) {
    m_style = style;
    Changed();
}
