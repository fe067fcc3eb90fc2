/*
 * Keeps settings in memory as an ordered list of sections with ordered entries, and turns them
 * into text and back. Look-ups are linear and ignore ASCII case. Format escapes whatever Parse
 * would otherwise trim, split on or refuse, so the two have to change together. Parse feeds
 * trimmed lines to ReadLine, which stores through the same SectionNamed and Set that other callers
 * reach, so text and calls follow one rule for duplicates.
 */
#include "platform/settings/ProfileDocument.h"

#include <algorithm>
#include <cstdio>

namespace {
// The carriage return is included so that lines ending in CR LF read like those ending in LF.
constexpr std::string_view kLineSpace = " \t\r";
// Characters that would end a name or make its line read as a comment or a section header.
constexpr std::string_view kNameSpecials = "=[];#";
constexpr std::string_view kNoSpecials = "";

// Leaves bytes outside A-Z alone, whatever the locale, so UTF-8 sequences are compared byte for
// byte.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

template <typename Items>
auto FindNamed(Items& items, std::string_view name) -> decltype(&items.front()) {
    // The pointer returned leads into the container, so adding or removing items may invalidate
    // it.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [name](const auto& item) { return EqualNoCase(item.name, name); });
    return found == items.end() ? nullptr : &*found;
}

template <typename Items>
void RemoveNamed(Items& items, std::string_view name) {
    std::erase_if(items, [name](const auto& item) { return EqualNoCase(item.name, name); });
}

bool IsControl(char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass as below 0x20
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kLineSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kLineSpace) - first + 1);
}

std::string HexEscape(char c) {
    // Holds the backslash, the x, two digits and the terminator. The unsigned cast below keeps a
    // negative char from printing as more than two digits.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
    return escaped;
}

std::string Escape(std::string_view text, std::string_view specials) {
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Parse trims the ends of names and values, so only spaces there need an escape: " a b "
        // becomes "\x20a b\x20".
        const bool atEdge = i == 0 || i + 1 == text.size();
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (IsControl(c) || (c == ' ' && atEdge) || specials.find(c) != std::string_view::npos)
            escaped += HexEscape(c);
        else
            escaped += c;
    }
    return escaped;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = AsciiLower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads the escape starting after the backslash at text[at]; advances at past it.
std::optional<char> Unescaped(std::string_view text, size_t& at) {
    // A backslash that ends the text is a cut escape.
    if (at >= text.size())
        return std::nullopt;
    switch (text[at++]) {
    case '\\':
        return '\\';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'x': {
        // At this point at is just past the x, and both digits must still be there.
        if (at + 2 > text.size())
            return std::nullopt;
        const int high = HexDigitValue(text[at]);
        const int low = HexDigitValue(text[at + 1]);
        at += 2;
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "3D" this is 3 * 16 + 13 = 61, the character '='.
        return static_cast<char>(high * 16 + low);
    }
    default:
        return std::nullopt;
    }
}

// Reverses Escape, but also accepts forms Escape would not write, such as lower-case hexadecimal
// digits. A single malformed escape rejects the whole text.
std::optional<std::string> Unescape(std::string_view text) {
    std::string plain;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at++];
        if (c != '\\') {
            plain += c;
            continue;
        }
        const std::optional<char> escaped = Unescaped(text, at);
        if (!escaped)
            return std::nullopt;
        plain += *escaped;
    }
    return plain;
}
} // namespace

// An empty value gives a pointer to an empty string, not null. The pointer is good only until the
// document is next changed.
const std::string* ProfileDocument::Find(std::string_view section, std::string_view entry) const {
    const Section* found = FindNamed(m_sections, section);
    const Entry* value = found ? FindNamed(found->entries, entry) : nullptr;
    return value ? &value->value : nullptr;
}

// Creates the section at the end if it is missing. Adding another section may move them all, so
// the reference must not be kept across that.
ProfileDocument::Section& ProfileDocument::SectionNamed(std::string_view name) {
    if (Section* found = FindNamed(m_sections, name))
        return *found;
    return m_sections.emplace_back(Section{std::string(name), {}});
}

// An existing entry keeps its place and the spelling of its name; only the value changes.
void ProfileDocument::Set(std::string_view section, std::string_view entry, std::string_view value) {
    std::vector<Entry>& entries = SectionNamed(section).entries;
    if (Entry* found = FindNamed(entries, entry))
        found->value = value;
    else
        entries.push_back(Entry{std::string(entry), std::string(value)});
}

// The section stays, even when its last entry goes, and Format still writes its header.
void ProfileDocument::RemoveEntry(std::string_view section, std::string_view entry) {
    if (Section* found = FindNamed(m_sections, section))
        RemoveNamed(found->entries, entry);
}

void ProfileDocument::RemoveSection(std::string_view section) {
    RemoveNamed(m_sections, section);
}

std::string ProfileDocument::Format() const {
    std::string text;
    for (const Section& section : m_sections) {
        // Puts a blank line between sections but none before the first.
        if (!text.empty())
            text += '\n';
        text += '[' + Escape(section.name, kNameSpecials) + "]\n";
        for (const Entry& entry : section.entries)
            text += Escape(entry.name, kNameSpecials) + '=' + Escape(entry.value, kNoSpecials) + '\n';
    }
    return text;
}

std::optional<ProfileDocument> ProfileDocument::Parse(std::string_view text, std::string& error) {
    ProfileDocument document;
    // Stays unset until the first header, which keeps "no section yet" apart from a section whose
    // name is empty.
    std::optional<std::string> currentSection;
    int lineNumber = 0;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        // find answers npos when the last line has no line feed; min turns that into the end of
        // the text.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        ++lineNumber;
        const std::string problem =
            document.ReadLine(Trimmed(text.substr(lineStart, lineEnd - lineStart)), currentSection);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        lineStart = lineEnd + 1;
    }
    return document;
}

std::string ProfileDocument::ReadLine(std::string_view line, std::optional<std::string>& currentSection) {
    // Comments are let through before the control character test, so their content is not checked.
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return {};
    if (std::any_of(line.begin(), line.end(), [](char c) { return IsControl(c) && c != '\t'; }))
        return "a control character stands in the text";
    if (line.front() == '[') {
        // A lone "[" fails here as well, so the line has at least two characters when size() - 2
        // is taken below.
        if (line.back() != ']')
            return "a section header lacks its closing ']'";
        // Trimming comes before unescaping; the other way round, spaces written as \x20 would be
        // lost.
        currentSection = Unescape(Trimmed(line.substr(1, line.size() - 2)));
        if (!currentSection)
            return "the section name holds a malformed escape";
        // Registers the section even if no value follows. A repeated header continues the earlier
        // section.
        SectionNamed(*currentSection);
        return {};
    }
    // The raw line is searched before unescaping, so an '=' belonging to a name, written \x3D,
    // does not split it.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "the line is neither a section header, a value nor a comment";
    if (!currentSection)
        return "a value stands before the first section header";
    const std::optional<std::string> name = Unescape(Trimmed(line.substr(0, equals)));
    const std::optional<std::string> value = Unescape(Trimmed(line.substr(equals + 1)));
    if (!name || !value)
        return "the value or its name holds a malformed escape";
    // When a name occurs twice in a section, the later value wins at the earlier one's place.
    Set(*currentSection, *name, *value);
    return {};
}
