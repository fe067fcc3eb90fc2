#include "foundation/KSFilePath.h"

#include "foundation/PathUtilities.h"

bool KSFilePath::GetTitle(std::string& text) const {
    text = m_path;
    return ReadModuleVersionText(text);
}

bool KSFilePath::GetRelative(std::string& text) const {
    text = m_path;
    return MakeRelativeToCurrentDirectory(text);
}
