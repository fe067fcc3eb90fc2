/*
 * Derives display texts from a stored path and compares paths by the file they lead to. Both views
 * start from a copy, so m_path stays unchanged.
 */
#include "foundation/KSFilePath.h"

#include "foundation/PathUtilities.h"

#include <filesystem>
#include <system_error>

bool KSFilePath::GetTitle(std::string& text) const {
    text = m_path;
    return ReadModuleVersionText(text);
}

bool KSFilePath::GetRelative(std::string& text) const {
    text = m_path;
    return MakeRelativeToCurrentDirectory(text);
}

namespace {

std::filesystem::path Resolved(const std::string& path) {
    // With an error code the call reports failure instead of throwing; the fallback then tidies
    // the text without consulting the disk.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal() : resolved;
}

} // namespace

bool KSFilePath::NamesTheSameFileAs(const std::string& other) const {
    return Resolved(m_path) == Resolved(other);
}
