/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, with a Unicode code point
 * as the middle step. Towards UTF-8 each byte is looked up and then encoded. The other way, one
 * sequence at a time is decoded from the front of the text and looked up in reverse, and what has
 * no match is dropped. Both directions share one table, so they agree about the bytes 0x80..0x9F.
 */
#include "platform/base/Windows1252.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace platform {

namespace {

// Indexed by the byte minus 0x80. The unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to
// themselves, so every byte has a code point and survives a round trip.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr unsigned char kHighFirst = 0x80;
constexpr unsigned char kHighEnd = 0xA0;

void AppendUtf8(char32_t codePoint, std::string& utf8) {
    const auto byte = [&](unsigned value) { utf8.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 becomes 0xC3 0xA9: the upper bits give 3, the lower six 0x29.
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        // Every character of the set lies below U+10000.
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

struct Decoded {
    std::optional<char32_t> codePoint;
    std::size_t length = 1;
};

// The sequence at the start of the text; a malformed one gives no code point and a length of 1, so
// that decoding resumes at the next byte.
Decoded DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80)
        return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t smallest = 0;
    // 0xC0 and 0xC1 are no valid leads, since they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
    } else {
        return Decoded{};
    }
    if (text.size() < length)
        return Decoded{};
    // Strips the length marker from the lead: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80)
            return Decoded{};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms: 0xE0 0x80 0x80 decodes to 0, below the 0x800 that three bytes must
    // reach.
    if (codePoint < smallest || codePoint > 0x10FFFF)
        return Decoded{};
    return Decoded{codePoint, length};
}

} // namespace

char32_t Windows1252CodePoint(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte >= kHighFirst && byte < kHighEnd ? kHigh[byte - kHighFirst] : byte;
}

std::optional<char> Windows1252Character(char32_t codePoint) {
    // Here the byte equals the code point. U+0080..U+009F go to the table instead, so U+0081 is
    // found but U+0080 is not.
    if (codePoint < kHighFirst || (codePoint >= kHighEnd && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    const auto found = std::find(std::begin(kHigh), std::end(kHigh), codePoint);
    if (found == std::end(kHigh))
        return std::nullopt;
    return static_cast<char>(kHighFirst + (found - std::begin(kHigh)));
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string utf8;
    for (const char character : text)
        AppendUtf8(Windows1252CodePoint(character), utf8);
    return utf8;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string converted;
    while (!text.empty()) {
        const Decoded decoded = DecodeUtf8(text);
        if (decoded.codePoint)
            if (const std::optional<char> character = Windows1252Character(*decoded.codePoint))
                converted.push_back(*character);
        // The length is at least 1 even for malformed input, so the loop ends.
        text.remove_prefix(decoded.length);
    }
    return converted;
}

} // namespace platform
