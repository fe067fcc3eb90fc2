/*
 * Switches the current directory for the length of a scope.
 */
#include "foundation/ScopedCurrentDirectory.h"

#include "foundation/PathUtilities.h"
#include "platform/base/FileSystem.h"

// The saved directory is declared before the flag and so is read before the change; in the other
// order the new folder would be saved.
ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& folder)
    : m_savedDirectory(GetCurrentDirectoryText()), m_changed(SetCurrentDirectory(folder.c_str()) != FALSE) {}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
    SetCurrentDirectory(m_savedDirectory.c_str());
}

bool ScopedCurrentDirectory::IsChanged() const {
    return m_changed;
}
