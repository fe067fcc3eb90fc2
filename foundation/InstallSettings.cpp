/*
 * Reads the two text filter letters from a settings file, falling back to the pair SS whenever it
 * gets no usable value. A missing file or entry falls back silently, while an unreadable file, a
 * parse error or a bad value goes through one helper that warns and returns the same default.
 */
#include "foundation/InstallSettings.h"

#include "foundation/KSAlert.h"
#include "platform/settings/ProfileDocument.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr TextFilterLetters kDefaultLetters{'S', 'S'};
constexpr const char* kSection = "TextFilter";
constexpr const char* kEntry = "Letters";

bool IsLetter(char character) {
    // The cast matters because isalpha is undefined for a negative char other than EOF, which a
    // byte above 127 can be.
    return std::isalpha(static_cast<unsigned char>(character)) != 0;
}

TextFilterLetters WarnAndUseDefault(const std::filesystem::path& file, const std::string& fault) {
    KSWarning("The installation setting file \"" + file.string() + "\" " + fault +
              " The text filter letters SS are used.");
    return kDefaultLetters;
}

} // namespace

TextFilterLetters ReadTextFilterLetters(const std::filesystem::path& file) {
    std::error_code error;
    // With the error code passed, a failed lookup returns false instead of throwing, and so counts
    // as a missing file.
    if (!std::filesystem::exists(file, error))
        return kDefaultLetters;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return WarnAndUseDefault(file, "cannot be read.");
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::string parseError;
    const std::optional<ProfileDocument> settings = ProfileDocument::Parse(text, parseError);
    if (!settings)
        return WarnAndUseDefault(file, "is damaged: " + parseError + ".");
    const std::string* letters = settings->Find(kSection, kEntry);
    if (!letters)
        return kDefaultLetters;
    // The length is tested first, so neither index can pass the end: "S" fails on length, "S1" on
    // its second character, and "ab" passes with its case kept.
    if (letters->size() != 2 || !IsLetter((*letters)[0]) || !IsLetter((*letters)[1]))
        return WarnAndUseDefault(file, "gives [" + std::string(kSection) + "] " + kEntry + "=" + *letters +
                                           ", which is not two letters.");
    return TextFilterLetters{(*letters)[0], (*letters)[1]};
}
