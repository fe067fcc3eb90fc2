/*
 * Holds one optional version record behind a mutex and serves it through the platform's query
 * functions. RegisterVersionResource must run first; then the size and copy functions go through
 * VersionBlockOf, which matches the file against the program's own path. VerQueryValue works on
 * the caller's copy alone and needs no lock.
 */
#include "platform/base/VersionInfo.h"

#include "platform/base/FileSystem.h"
#include "platform/base/LastError.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

// This is the byte layout callers receive: 52 bytes of fixed part, then two WORDs, 56 in all.
// VerQueryValue finds the parts by their offsets here.
struct VersionBlock {
    VS_FIXEDFILEINFO fixed;
    WORD translation[2];
};

std::mutex versionLock;
std::optional<VersionBlock> registeredVersion;

std::string ProgramFileName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileName(nullptr, path, MAX_PATH);
    // A path that was cut answers exactly MAX_PATH, so the upper test rejects it, and 0 means
    // failure; both give an empty name.
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

// The registered block when the file is the program's own.
std::optional<VersionBlock> VersionBlockOf(LPCSTR file) {
    std::lock_guard<std::mutex> lock(versionLock);
    // The comparison is by exact text, so the file must be spelled as GetModuleFileName answers
    // it. The record is returned as a copy, which stays usable after the mutex is released.
    if (file && registeredVersion && ProgramFileName() == file)
        return registeredVersion;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
}

} // namespace

void RegisterVersionResource(const VS_FIXEDFILEINFO& fixed, WORD language, WORD codePage) {
    std::lock_guard<std::mutex> lock(versionLock);
    registeredVersion = VersionBlock{fixed, {language, codePage}};
}

void UnregisterVersionResource() {
    std::lock_guard<std::mutex> lock(versionLock);
    registeredVersion.reset();
}

DWORD GetFileVersionInfoSize(LPCSTR file, DWORD* handle) {
    if (handle)
        *handle = 0;
    return VersionBlockOf(file) ? sizeof(VersionBlock) : 0;
}

BOOL GetFileVersionInfo(LPCSTR file, DWORD, DWORD size, LPVOID data) {
    const std::optional<VersionBlock> block = VersionBlockOf(file);
    if (!block || !data) {
        // Without a block, VersionBlockOf has already set the error, and it must not be
        // overwritten.
        if (block)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(data, &*block, std::min<DWORD>(size, sizeof(VersionBlock)));
    return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length) {
    if (!block || !subBlock || !value || !length)
        return FALSE;
    const auto* bytes = static_cast<const BYTE*>(block);
    // The answer points into the caller's block and is good for as long as that block is.
    if (std::strcmp(subBlock, "\\") == 0) {
        *value = const_cast<BYTE*>(bytes + offsetof(VersionBlock, fixed));
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (std::strcmp(subBlock, "\\VarFileInfo\\Translation") == 0) {
        *value = const_cast<BYTE*>(bytes + offsetof(VersionBlock, translation));
        *length = sizeof(VersionBlock::translation);
        return TRUE;
    }
    return FALSE;
}
