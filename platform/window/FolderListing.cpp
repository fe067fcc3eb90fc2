/*
 * Lists a folder for the file dialog and finds the on-disk spelling of a path. ListFolder filters
 * directory entries through EntryOf, sorts them with ByName and puts the parent entry in front.
 * WithNameOnDisk walks a path from its root and uses ListFolder again for a part that does not
 * exist as written. File system errors come back as an empty result or an unchanged name.
 */
#include "platform/window/FolderListing.h"

#include "platform/window/FileTypes.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace user {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return !LessNoCase(a, b) && !LessNoCase(b, a);
}

// Folders first; names differing in case only keep one order on every run.
bool ByName(const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder)
        return a.isFolder;
    // Two names are the same when neither sorts before the other, so this test and LessNoCase
    // cannot disagree, as std::sort needs.
    if (!SameNoCase(a.name, b.name))
        return LessNoCase(a.name, b.name);
    // "README" comes before "Readme", since "E" is the smaller byte.
    return a.name < b.name;
}

std::optional<FolderEntry> EntryOf(const std::filesystem::directory_entry& entry,
                                   const std::vector<std::string>& patterns) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.')
        return std::nullopt;
    std::error_code error;
    // Folders skip the patterns, so the user can still move through them under a narrow file type.
    // A failed query answers false, and the entry is left out instead of throwing.
    if (entry.is_directory(error))
        return FolderEntry{name, true};
    if (entry.is_regular_file(error) && MatchesAnyPattern(name, patterns))
        return FolderEntry{name, false};
    return std::nullopt;
}

std::filesystem::path EntryOnDisk(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path written = folder / name;
    std::error_code error;
    // The exact spelling wins and saves reading the folder. It also lets through names the listing
    // leaves out, such as those that begin with a dot.
    if (std::filesystem::exists(written, error))
        return written;
    const std::optional<std::vector<FolderEntry>> listing = ListFolder(folder, {"*"});
    if (!listing)
        return written;
    const auto match = std::find_if(listing->begin(), listing->end(), [&name](const FolderEntry& entry) {
        return SameNoCase(entry.name, name);
    });
    return match == listing->end() ? written : folder / match->name;
}

} // namespace

std::string FolderEntry::Label() const {
    return isFolder ? "[" + name + "]" : name;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& patterns) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::vector<FolderEntry> listing;
    while (entries != std::filesystem::directory_iterator()) {
        if (std::optional<FolderEntry> entry = EntryOf(*entries, patterns))
            listing.push_back(std::move(*entry));
        // An error part way drops what was gathered, so a partial listing is not taken for a whole
        // one.
        if (entries.increment(error); error)
            return std::nullopt;
    }
    std::sort(listing.begin(), listing.end(), &ByName);
    // "/" has no relative path and gets no parent entry; "/home" has one. Inserting after the sort
    // keeps it first.
    if (folder.has_relative_path())
        listing.insert(listing.begin(), FolderEntry{"..", true});
    return listing;
}

std::filesystem::path WithNameOnDisk(const std::filesystem::path& path) {
    std::filesystem::path onDisk = path.root_path();
    // Each part is looked up in the folder already corrected: for "/Data/MAPS" stored as
    // "/data/maps", the second step searches "/data", not "/Data".
    for (const std::filesystem::path& part : path.relative_path())
        onDisk = EntryOnDisk(onDisk, part.string());
    return onDisk;
}

} // namespace user
