#include "foundation/FileSearch.h"

#include "foundation/PathUtilities.h"
#include "foundation/ScopedCurrentDirectory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::directory_entry> SortedEntriesOfCurrentDirectory() {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(".", error), end; !error && entry != end; entry.increment(error))
        entries.push_back(*entry);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& left, const fs::directory_entry& right) {
                  return left.path().filename() < right.path().filename();
              });
    return entries;
}

bool FindInFolder(std::string& result, const KSFileMatcher& matcher, const std::string& folder);

bool FindInCurrentDirectory(std::string& result, const KSFileMatcher& matcher) {
    for (const fs::directory_entry& entry : SortedEntriesOfCurrentDirectory()) {
        const std::string name = entry.path().filename().string();
        std::error_code error;
        if (entry.is_symlink(error) && entry.is_directory(error))
            continue;
        if (entry.is_directory(error)) {
            if (FindInFolder(result, matcher, name))
                return true;
        } else if (matcher.IsMatch(name)) {
            result = (fs::path(GetCurrentDirectoryText()) / name).string();
            return true;
        }
    }
    return false;
}

bool FindInFolder(std::string& result, const KSFileMatcher& matcher, const std::string& folder) {
    const ScopedCurrentDirectory entered(folder);
    return entered.IsChanged() && FindInCurrentDirectory(result, matcher);
}

} // namespace

bool FileExists(std::string& result, const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary).is_open())
        return false;
    result = path;
    return true;
}

bool FindFile(std::string& result, const KSFileMatcher& matcher) {
    return FindInCurrentDirectory(result, matcher);
}
