/*
 * Answers path questions from the running system: the /proc/self/exe link for the program's path,
 * the filesystem library and chdir for the current directory, and plain string work for file
 * titles. The functions that fill a caller's buffer first try CopyWhenItFits and differ in what
 * they do when it refuses: one cuts the path, the others answer the size needed.
 */
#include "platform/base/FileSystem.h"

#include "platform/base/LastError.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace {

constexpr short kInvalidFileName = -1;
// With names held to 255 characters, the size GetFileTitle answers is at most 256 and fits a
// short.
constexpr std::size_t kMaxFileName = 255;

bool IsSeparator(char character) {
    return character == '/' || character == '\\';
}

bool IsValidFileNameCharacter(char character) {
    // As a signed char, a byte of 0x80 or more would be negative and fail the 0x20 test; unsigned,
    // the bytes of UTF-8 letters pass.
    const auto code = static_cast<unsigned char>(character);
    return code >= 0x20 && code != 0x7F &&
           std::string_view("*?\"<>|").find(character) == std::string_view::npos;
}

std::string_view FileNamePart(std::string_view path) {
    // The reverse search stops at the last separator. For "a/b.txt" the distance from rend is 2,
    // so the name starts at index 2; without a separator it is 0 and the whole path is the name.
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    return path.substr(static_cast<std::size_t>(path.rend() - separator));
}

} // namespace

namespace platform {

bool CopyWhenItFits(std::string_view text, LPSTR buffer, DWORD size) {
    // A text of 5 characters needs a size of 6, so an equal size is refused too.
    if (!buffer || text.size() >= size)
        return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

} // namespace platform

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    if (module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error || path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (platform::CopyWhenItFits(path, buffer, size))
        return static_cast<DWORD>(path.size());
    // A non-null buffer gets here only when the path has at least size characters, so size - 1 of
    // them can be read. The size > 0 test keeps size - 1 from wrapping round.
    if (buffer && size > 0) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (platform::CopyWhenItFits(folder, buffer, size))
        return static_cast<DWORD>(folder.size());
    return static_cast<DWORD>(folder.size() + 1);
}

BOOL SetCurrentDirectory(LPCSTR folder) {
    if (!folder || !*folder || chdir(folder) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

short GetFileTitle(LPCSTR file, LPSTR title, WORD size) {
    const std::string_view name = FileNamePart(file ? file : "");
    if (name.empty() || name.size() > kMaxFileName ||
        !std::all_of(name.begin(), name.end(), IsValidFileNameCharacter))
        return kInvalidFileName;
    return platform::CopyWhenItFits(name, title, size) ? 0 : static_cast<short>(name.size() + 1);
}
