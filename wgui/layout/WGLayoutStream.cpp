/*
 * Turns integers, rectangles and fonts into fixed byte sequences and back, independent of the
 * machine's byte order and structure layout. Reading and writing a font walk the same two lists of
 * field pointers, which keeps their order equal. A failed read leaves the caller's output
 * untouched. Writes report nothing, so callers ask ferror afterwards.
 */
#include "wgui/layout/WGLayoutStream.h"

#include <array>
#include <cstring>

namespace {

// Five 4-byte integers, eight single bytes and the 32 bytes of the face name give 20 + 8 + 32 =
// 60, which is kFontSize.
constexpr std::size_t kIntegerFields = 5;
constexpr std::size_t kByteFields = 8;

// Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more does not
// overflow a signed int. FE FF FF FF gives -2.
std::int32_t DecodeInt32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void EncodeInt32(std::int32_t value, unsigned char* bytes) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
    for (int index = 0; index < 4; ++index)
        bytes[index] = static_cast<unsigned char>(bits >> (8 * index));
}

template <std::size_t Size>
bool ReadBytes(FILE* file, std::array<unsigned char, Size>& bytes) {
    return std::fread(bytes.data(), 1, Size, file) == Size;
}

template <std::size_t Size>
void WriteBytes(FILE* file, const std::array<unsigned char, Size>& bytes) {
    std::fwrite(bytes.data(), 1, Size, file);
}

// The font's fields in file order.
std::array<LONG*, kIntegerFields> IntegerFields(LOGFONTA& font) {
    return {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
}

std::array<BYTE*, kByteFields> ByteFields(LOGFONTA& font) {
    return {&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
            &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
}

} // namespace

bool WGLayoutStream::ReadInt32(FILE* file, std::int32_t* value) {
    std::array<unsigned char, 4> bytes{};
    if (!ReadBytes(file, bytes))
        return false;
    *value = DecodeInt32(bytes.data());
    return true;
}

void WGLayoutStream::WriteInt32(FILE* file, std::int32_t value) {
    std::array<unsigned char, 4> bytes{};
    EncodeInt32(value, bytes.data());
    WriteBytes(file, bytes);
}

bool WGLayoutStream::ReadFont(FILE* file, LOGFONTA* font) {
    std::array<unsigned char, kFontSize> bytes{};
    if (!ReadBytes(file, bytes))
        return false;
    const unsigned char* next = bytes.data();
    for (LONG* field : IntegerFields(*font)) {
        *field = DecodeInt32(next);
        next += 4;
    }
    for (BYTE* field : ByteFields(*font))
        *field = *next++;
    std::memcpy(font->lfFaceName, next, LF_FACESIZE);
    font->lfFaceName[LF_FACESIZE - 1] = '\0';
    return true;
}

void WGLayoutStream::WriteFont(FILE* file, const LOGFONTA& font) {
    // The field lists hand out writable pointers, which a const font cannot give, so they point
    // into a copy.
    LOGFONTA copy = font;
    std::array<unsigned char, kFontSize> bytes{};
    unsigned char* next = bytes.data();
    for (LONG* field : IntegerFields(copy)) {
        EncodeInt32(*field, next);
        next += 4;
    }
    for (BYTE* field : ByteFields(copy))
        *next++ = *field;
    std::memcpy(next, copy.lfFaceName, LF_FACESIZE);
    WriteBytes(file, bytes);
}

bool WGLayoutStream::ReadRect(FILE* file, CRect* rect) {
    // Gathered here first, so that a file ending after two sides does not leave a half-changed
    // rectangle.
    std::int32_t sides[4] = {};
    for (std::int32_t& side : sides)
        if (!ReadInt32(file, &side))
            return false;
    *rect = CRect(sides[0], sides[1], sides[2], sides[3]);
    return true;
}

void WGLayoutStream::WriteRect(FILE* file, const CRect& rect) {
    // The order has to match the constructor arguments in ReadRect.
    for (const LONG side : {rect.left, rect.top, rect.right, rect.bottom})
        WriteInt32(file, side);
}
