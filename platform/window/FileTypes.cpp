/*
 * Reads the file types out of a dialog filter and tests file names against their patterns. The
 * filter is walked string by string, and each pattern string is cut at semicolons and trimmed, so
 * the matchers get patterns without outer spaces. Matching folds case one byte at a time and keeps
 * no state between calls.
 */
#include "platform/window/FileTypes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace user {

namespace {

// Only spaces are cut, not tabs; text of nothing but spaces becomes empty, which SplitPatterns
// drops.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
    std::vector<std::string> split;
    std::istringstream stream(patterns);
    for (std::string pattern; std::getline(stream, pattern, ';');)
        if (const std::string trimmed = Trimmed(pattern); !trimmed.empty())
            split.push_back(trimmed);
    return split;
}

// The casts keep bytes above 127 from reaching tolower as negative numbers, for which it is
// undefined.
bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

} // namespace

std::vector<FileType> ParseFileTypes(LPCTSTR filter) {
    std::vector<FileType> types;
    for (LPCTSTR cursor = filter; cursor && *cursor;) {
        std::string description = cursor;
        // The extra 1 steps over the string's null, onto the patterns or onto the null that ends
        // the list.
        cursor += description.size() + 1;
        if (!*cursor)
            break;
        const std::string patterns = cursor;
        cursor += patterns.size() + 1;
        types.push_back(FileType{std::move(description), SplitPatterns(patterns)});
    }
    return types;
}

// Matching with one step back to the last "*": linear in practice, never exponential.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*")
        return true;
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string::npos) {
            // The last star takes one more character and the rest is tried again. With "*.gz" and
            // "a.tar.gz", the first dot matches but "t" is not "g", so p returns to 1 and n to 2;
            // the second dot then leads to the end.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" takes "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesAnyPattern(const std::string& name, const std::vector<std::string>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&name](const std::string& pattern) { return MatchesPattern(name, pattern); });
}

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

} // namespace user
