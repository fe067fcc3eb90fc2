#pragma once

#include <string>

// Makes a folder current for the lifetime of the object and makes the previous current directory
// current again on destruction, also when the change failed.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& folder);
    ~ScopedCurrentDirectory();

    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

    // Whether the folder became current.
    bool IsChanged() const;

private:
    std::string m_savedDirectory;
    bool m_changed = false;
};
