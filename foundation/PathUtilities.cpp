/*
 * Asks the system for the current directory and a path's file title, and makes paths relative to
 * that directory. The functions that rewrite a path touch it only after the last check has passed.
 */
#include "foundation/PathUtilities.h"

#include "platform/base/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

namespace {

bool EqualIgnoringCase(char left, char right) {
    // The casts matter because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), EqualIgnoringCase);
}

} // namespace

std::string GetCurrentDirectoryText() {
    // The directory may change between asking for the size and reading it, so ask until it fits.
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetCurrentDirectory(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        // On success the length leaves out the terminating zero; when the buffer is too small it
        // is the needed size with the zero included.
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

bool ReadModuleVersionText(std::string& path) {
    // GetFileTitle takes the buffer size as a WORD, so the path and its terminating zero must fit
    // in 65535.
    if (path.size() >= std::numeric_limits<WORD>::max())
        return false;
    std::vector<char> title(path.size() + 1);
    if (GetFileTitle(path.c_str(), title.data(), static_cast<WORD>(title.size())) != 0)
        return false;
    path = title.data();
    return true;
}

bool MakeRelativeToCurrentDirectory(std::string& path) {
    std::string folder = GetCurrentDirectoryText();
    if (folder.empty())
        return false;
    // The root folder already ends in its separator.
    if (folder.back() != '/')
        folder += '/';
    // The added separator keeps a sibling from matching: with the folder /data/map, the path
    // /data/map2/a is refused.
    if (!StartsWithIgnoringCase(path, folder))
        return false;
    path.erase(0, folder.size());
    return true;
}
