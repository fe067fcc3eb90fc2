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
    // Whether both paths lead to one file, through links, "." and "..", whether or not it exists yet.
    // A path the system cannot resolve (a name too long, say) is compared as written, so that two
    // different unresolvable paths never pass for one file.
    bool NamesTheSameFileAs(const std::string& other) const;

private:
    std::string m_path;
};
