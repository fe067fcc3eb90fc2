#pragma once

#include <string>
#include <utility>

// A path and the two views of it that lists and messages show.
class KSFilePath {
public:
    explicit KSFilePath(std::string path) : m_path(std::move(path)) {}

    // The file name part; false when the system gives none.
    bool GetTitle(std::string& text) const;
    // The path relative to the current directory; false, with text the whole path, when it lies
    // outside.
    bool GetRelative(std::string& text) const;

private:
    std::string m_path;
};
