#pragma once

// The settings of one program as .ini text: sections holding named values, in the order first written.
// Section and value names match case-insensitively (ASCII letters), as registry keys and values do,
// and keep the case they were first written with.
//
// The text is line based:
//   [Section name]
//   Value name=value text
// A line whose first character is ';' or '#' is a comment; blank lines are skipped; spaces and tabs
// around a line, around a section name inside its brackets and around the '=' are not part of the
// names or the value, so a file edited by hand reads as it looks. The value runs from the first '='
// to the end of the line, so '=' and ';' inside it need no escape.
//
// So that every text comes back exactly as written, names and values escape with a backslash:
//   \\  a backslash          \n  a line feed          \r  a carriage return          \t  a tab
//   \xHH  the byte with two hexadecimal digits HH, written for the other control characters
//         (0x00-0x1F and 0x7F), for a space at the start or end of a text, and in section and value
//         names for the characters that would end or disguise a name: = [ ] ; #
// Any other byte, UTF-8 included, stands for itself. Parse refuses a text holding a stray control
// character, an unknown or cut escape, a section header without its ']', a line that is neither
// section, value nor comment, or a value before the first section.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileDocument {
public:
    // Null when the section or the value is missing.
    const std::string* Find(std::string_view section, std::string_view entry) const;
    void Set(std::string_view section, std::string_view entry, std::string_view value);
    void RemoveEntry(std::string_view section, std::string_view entry);
    void RemoveSection(std::string_view section);

    std::string Format() const;
    // On a malformed text, error tells the line and what is wrong with it.
    static std::optional<ProfileDocument> Parse(std::string_view text, std::string& error);

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    Section& SectionNamed(std::string_view name);
    // Empty when the line is well formed; currentSection follows the section headers.
    std::string ReadLine(std::string_view line, std::optional<std::string>& currentSection);

    std::vector<Section> m_sections;
};
