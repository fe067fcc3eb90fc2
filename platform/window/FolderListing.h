#pragma once

// What a file dialog lists of a folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace user {

struct FolderEntry {
    std::string name;
    bool isFolder = false;

    // "[name]" for a folder, the name for a file.
    std::string Label() const;
};

// "..", where the folder has a parent, then its sub-folders, then its regular files that match one of
// the patterns; sub-folders and files each sorted by name without regard to case. Names beginning
// with a dot are left out. Links are listed as what they point to and never followed further, so a
// linked loop cannot trap the listing. Empty when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& patterns);

// The path as it is named on disk: users of the platform expect names to match without regard to
// case. Each part that does not exist as written becomes the entry of its folder that differs from it
// in case only, the first in listing order when several do; a part without one stays as written.
std::filesystem::path WithNameOnDisk(const std::filesystem::path& path);

} // namespace user
