#pragma once

// The per-user settings behind the framework's profile functions: what the registry held under the
// program's maker and name lives in one .ini file (format and escapes in ProfileDocument.h),
// $XDG_CONFIG_HOME/<maker>/<application name>.ini, or ~/.config/... when that variable is unset, empty
// or not an absolute path.
//
// Reads use the copy in memory, reloaded whenever the file has changed on disk, so that two programs
// sharing one file (the game and the survey program share "Feedback") see each other's writes. A write
// first takes in such changes, then writes the whole file to a temporary file in the same folder and
// renames it over the old one, so that a reader never sees half a file; the folder is made when
// missing. A damaged or unreadable file is renamed to "<name>.ini.damaged" (replacing an older one),
// reported on standard error, and the defaults are used. Comments of a file edited by hand are not
// kept when it is rewritten. Two programs writing at the very same moment may lose one of the two
// writes; nothing more.
//
// All functions may be called from any thread.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/settings/ProfileDocument.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

class ProfileStore {
public:
    // Loads the file now; a missing file is an empty store and is made at the first write.
    explicit ProfileStore(std::filesystem::path file);
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    static std::filesystem::path PathFor(LPCTSTR maker, LPCTSTR applicationName);

    // The process-wide store that the application opens once at start-up, before other threads run,
    // from its registry key and name; opening again replaces it. Current is null until then.
    static ProfileStore& Open(LPCTSTR maker, LPCTSTR applicationName);
    static ProfileStore* Current();
    static void CloseCurrent();

    const std::filesystem::path& GetPath() const { return m_path; }

    // A decimal with an optional sign, within 32 bits (so "-1" and "4294967295" both give 0xFFFFFFFF);
    // anything else, or a missing value, gives defaultValue.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    // A null default gives an empty string.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    // FALSE when the file could not be written; the store then keeps its earlier values.
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // A null value removes the entry, a null entry the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

private:
    // Tells whether the file on disk is still the one loaded: a write elsewhere renames a new file
    // over it, which changes the inode even when the clock has not moved on.
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static FileStamp StampOf(const std::filesystem::path& file);
    std::optional<std::string> Lookup(LPCTSTR section, LPCTSTR entry);
    void ReloadIfChanged();
    void Load();
    void SetAside(const std::string& reason);
    BOOL Save(ProfileDocument changed);

    const std::filesystem::path m_path;
    std::mutex m_lock;
    ProfileDocument m_document;
    FileStamp m_stamp;
};
