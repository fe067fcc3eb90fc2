#pragma once

// The file types a file dialog offers and how their patterns pick files.

#include "platform/window/UserTypes.h"

#include <string>
#include <vector>

namespace user {

struct FileType {
    std::string description;
    std::vector<std::string> patterns;
};

// The pairs of an OPENFILENAME filter ("description\0pattern;pattern\0...\0\0"); a description
// without patterns ends the list. Empty for a null filter.
std::vector<FileType> ParseFileTypes(LPCTSTR filter);

// Whether a name matches a pattern of "*" (any run of characters) and "?" (one character), without
// regard to case. "*.*" matches every name, as on the platform.
bool MatchesPattern(const std::string& name, const std::string& pattern);
bool MatchesAnyPattern(const std::string& name, const std::vector<std::string>& patterns);

bool HasWildcard(const std::string& name);

} // namespace user
