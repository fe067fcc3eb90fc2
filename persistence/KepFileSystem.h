#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The system calls through which database files are read and written, each reported to a hook
// before it is made. A hook lets tests fail any one of them, count them, check their order or stop
// the process at any point of a save.
enum class KepFileOperation {
    kOpen,
    kRead,
    // Moving to another place in a file than the one the previous read or write ended at.
    kSeek,
    kWrite,
    kSync,
    kTruncate,
    kClose,
    kRename,
    kRemove,
    kSyncFolder,
};

struct KepFileEvent {
    KepFileOperation operation;
    // The file (for kRename the file being renamed; for kSyncFolder the folder).
    const std::string& path;
    int64_t offset = 0;
    int64_t length = 0;
};

// Answers true to make the operation fail as an input/output error would.
using KepFileHook = std::function<bool(const KepFileEvent&)>;

// Installs a hook and returns the previous one; an empty hook lets everything through.
KepFileHook SetKepFileHook(KepFileHook hook);

// Reports an operation to the hook; false (with errno set) when the hook fails it.
bool KepFileOperationAllowed(const KepFileEvent& event);

// Replaces `to` by `from` in one step.
bool KepRenameFile(const std::string& from, const std::string& to);
// True when the file is gone afterwards, also when there was none.
bool KepRemoveFile(const std::string& path);
bool KepFileExists(const std::string& path);
// Makes the folder's entries (files created, renamed or removed in it) survive a power cut.
bool KepSyncFolderOf(const std::string& path);
// The path made absolute against the current folder, so later changes of folder do not move it.
std::string KepAbsolutePath(const std::string& path);
