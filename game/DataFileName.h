#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A file that a scenario names inside one of the program's data folders (Maps, Estabs). The name
// comes from the file, so it may only name a file of that folder: a plain name without folder
// separators, drive or "..". Names are matched without regard to letter case, as the files were
// named on a system that ignores it.
class DataFileName {
public:
    static bool IsPlainName(const std::string& name);
    // The file of the folder whose name matches; none when the name is not plain or no file
    // matches.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& folder,
                                                     const std::string& name);
};
