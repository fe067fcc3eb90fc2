/*
 * Finds a data file by its name, first with the exact spelling and then by a scan of the folder
 * that ignores letter case; Find asks IsPlainName before it joins the name to the folder, so a
 * name holding a separator or equal to ".." never becomes a path.
 */
#include "game/DataFileName.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace {

bool SameIgnoringCase(const std::string& first, const std::string& second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool DataFileName::IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::filesystem::path> DataFileName::Find(const std::filesystem::path& folder,
                                                        const std::string& name) {
    if (!IsPlainName(name)) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::is_regular_file(exact, error)) {
        return exact;
    }
    // Sorted, so that two files differing only in case always give the same answer.
    std::vector<std::filesystem::path> matches;
    // A missing or unreadable folder sets the error and ends the loop before its first turn, so
    // Find answers none instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && SameIgnoringCase(entry->path().filename().string(), name)) {
            matches.push_back(entry->path());
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return *std::min_element(matches.begin(), matches.end());
}
