#pragma once

// The program's 8-bit text is Windows-1252: Latin-1 with printable characters in 0x80..0x9F (its five
// unassigned bytes there keep their Latin-1 meaning). These convert it to and from Unicode for the
// fonts and for the desktop's UTF-8 text (clipboard, typed text).

#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t Windows1252CodePoint(char character);
// Empty for a code point the character set lacks.
std::optional<char> Windows1252Character(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view text);
// Characters the character set lacks and malformed UTF-8 bytes are left out.
std::string Utf8ToWindows1252(std::string_view text);

} // namespace platform
