#pragma once

#include <string>

// Tells the file a search looks for by its name.
class KSFileMatcher {
public:
    virtual bool IsMatch(const std::string& fileName) const = 0;
    virtual ~KSFileMatcher() = default;
};

// True, with result the path, when the file exists and can be opened for reading.
bool FileExists(std::string& result, const std::string& path);

// Searches the current directory and its folders, depth first, for a file the matcher accepts, taking
// the entries of each folder in name order and searching a folder when it is met. True, with result
// the file's full path, at the first match. Links to folders are not followed, so that a link cycle
// cannot keep the search going for ever. The current directory is the same afterwards.
bool FindFile(std::string& result, const KSFileMatcher& matcher);
