/*
 * Asks one process-wide hook before renaming, removing or syncing a folder, and makes the system
 * call only if the hook lets it through. File streams ask the same hook for their own operations.
 * Existence checks and path building are not reported.
 */
#include "persistence/KepFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Created on first use, so a hook can be installed even while other static objects are being
// initialized.
KepFileHook& Hook() {
    static KepFileHook hook;
    return hook;
}
} // namespace

KepFileHook SetKepFileHook(KepFileHook hook) {
    KepFileHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool KepFileOperationAllowed(const KepFileEvent& event) {
    const KepFileHook& hook = Hook();
    if (hook && hook(event)) {
        errno = EIO;
        return false;
    }
    return true;
}

bool KepRenameFile(const std::string& from, const std::string& to) {
    return KepFileOperationAllowed({KepFileOperation::kRename, from}) &&
           std::rename(from.c_str(), to.c_str()) == 0;
}

bool KepRemoveFile(const std::string& path) {
    // A missing file is a success the hook never hears of; ENOENT below covers one that vanishes
    // after this check.
    if (!KepFileExists(path))
        return true;
    return KepFileOperationAllowed({KepFileOperation::kRemove, path}) &&
           (::unlink(path.c_str()) == 0 || errno == ENOENT);
}

// Looks at the name itself without following a symbolic link, so a dangling link exists too.
bool KepFileExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool KepSyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!KepFileOperationAllowed({KepFileOperation::kSyncFolder, folder}))
        return false;
    // A bare file name has no parent part, which stands for the current folder.
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Some file systems cannot sync a folder; their entries are as safe as they can be made.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(descriptor);
    return synced;
}

// Resolves "." and ".." by text alone, without consulting symbolic links; on an error the path
// comes back unchanged.
std::string KepAbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
