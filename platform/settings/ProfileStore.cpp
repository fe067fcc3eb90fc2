/*
 * Keeps one .ini file in step with a copy in memory. Reads pass through Lookup and writes through
 * WriteProfileString; both take m_lock and then call ReloadIfChanged, which loads again when the
 * file's stamp differs from m_stamp. A write edits a copy of the document, and Save puts that copy
 * on disk before it becomes m_document. Load, SetAside and Save renew m_stamp themselves and do
 * not lock, because their callers already hold m_lock, which is not recursive; the constructor
 * needs no lock.
 */
#include "platform/settings/ProfileStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Far beyond any real settings file; a bigger one is not read into memory.
constexpr std::int64_t kLargestFile = 16 * 1024 * 1024;

std::unique_ptr<ProfileStore>& CurrentStore() {
    static std::unique_ptr<ProfileStore> store;
    return store;
}

// A std::string must not be built from a null pointer, so null becomes empty text here.
std::string Text(LPCTSTR text) {
    return text ? text : "";
}

// Call this straight after the failure, before another library call can overwrite errno.
std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

void Report(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // The record belongs to the C library and a later call may overwrite it, so pw_dir is copied
    // into the path at once.
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The base directory rules ignore an empty or relative XDG_CONFIG_HOME.
std::filesystem::path ConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && std::filesystem::path(configHome).is_absolute())
        return configHome;
    return HomeFolder() / ".config";
}

// from_chars takes no sign for an unsigned number, so one sign is removed by hand and "--5" fails.
// "-2" has magnitude 2 and gives 0 - 2, which is 0xFFFFFFFE.
std::optional<UINT> ParseProfileInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (negative || text.front() == '+'))
        text.remove_prefix(1);
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The limit depends on the sign: 2147483648 passes with a minus and gives 0x80000000, while
    // 2147483649 with a minus does not.
    const std::uint64_t largest = negative ? std::uint64_t{1} << 31 : std::numeric_limits<UINT>::max();
    // Stopping short of the end means trailing characters: "12px" would otherwise count as 12.
    // Empty text is an error of from_chars.
    if (error != std::errc() || end != text.data() + text.size() || magnitude > largest)
        return std::nullopt;
    // Two's complement, as the registry keeps a negative number in its unsigned 32 bits.
    return static_cast<UINT>(negative ? 0 - magnitude : magnitude);
}

// A read interrupted by a signal is tried again. On another error text keeps what came so far, and
// errno still holds the cause for the caller.
bool ReadAll(int descriptor, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count > 0)
            text.append(buffer, static_cast<size_t>(count));
        else if (errno != EINTR)
            return false;
    }
}

// A file removed since it was looked at reads as empty; the next look finds it gone.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& problem) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT)
        return std::string();
    std::string text;
    const bool complete = descriptor >= 0 && ReadAll(descriptor, text);
    // The message is made before close, which could change errno.
    if (!complete)
        problem = "it cannot be read (" + ErrnoText() + ")";
    if (descriptor >= 0)
        close(descriptor);
    return complete ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

std::optional<ProfileDocument> ReadDocument(const std::filesystem::path& file, std::int64_t size,
                                            std::string& problem) {
    // The size comes from the stamp, so a file that is too large is turned away without being
    // opened.
    if (size > kLargestFile) {
        problem = "it is far larger than a settings file can be";
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadWholeFile(file, problem);
    if (!text)
        return std::nullopt;
    std::optional<ProfileDocument> document = ProfileDocument::Parse(*text, problem);
    if (!document)
        problem = "it is damaged at " + problem;
    return document;
}

// write may take fewer bytes than offered, so the rest is offered again; an interrupted call
// counts as zero bytes.
bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(descriptor, text.data(), text.size());
        if (count < 0 && errno != EINTR)
            return false;
        text.remove_prefix(count > 0 ? static_cast<size_t>(count) : 0);
    }
    return true;
}

// Nothing of the temporary file stays behind when this fails.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& problem) {
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        problem = "its folder cannot be made (" + error.message() + ")";
        return false;
    }
    // The temporary file lies beside the target because rename cannot cross file systems. mkstemp
    // overwrites the six X in place, so the string must be mutable.
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        problem = "no temporary file can be made beside it (" + ErrnoText() + ")";
        return false;
    }
    // fsync comes before the rename, so that the final name does not come to stand for data that
    // has not reached the disk.
    bool written = WriteAll(descriptor, text) && fsync(descriptor) == 0;
    if (!written)
        problem = ErrnoText();
    // The descriptor is closed in either case, but an error here counts only when nothing failed
    // earlier, so problem keeps the first cause.
    if (close(descriptor) != 0 && written) {
        problem = ErrnoText();
        written = false;
    }
    if (written && rename(temporary.c_str(), file.c_str()) != 0) {
        problem = ErrnoText();
        written = false;
    }
    if (!written)
        unlink(temporary.c_str());
    return written;
}
} // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : m_path(std::move(file)) {
    Load();
}

std::filesystem::path ProfileStore::PathFor(LPCTSTR maker, LPCTSTR applicationName) {
    // The extension is appended as text, so a name with a dot stays whole: "Game 1.5" becomes
    // "Game 1.5.ini".
    return ConfigFolder() / Text(maker) / (Text(applicationName) + ".ini");
}

ProfileStore& ProfileStore::Open(LPCTSTR maker, LPCTSTR applicationName) {
    // The new store is loaded before the old one is destroyed; references and pointers to the old
    // one are invalid afterwards.
    CurrentStore() = std::make_unique<ProfileStore>(PathFor(maker, applicationName));
    return *CurrentStore();
}

ProfileStore* ProfileStore::Current() {
    return CurrentStore().get();
}

void ProfileStore::CloseCurrent() {
    CurrentStore().reset();
}

UINT ProfileStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
    const std::optional<std::string> text = Lookup(section, entry);
    const std::optional<UINT> value = text ? ParseProfileInt(*text) : std::nullopt;
    // A negative default takes the same form as a negative entry: -1 comes back as 0xFFFFFFFF.
    return value.value_or(static_cast<UINT>(defaultValue));
}

CString ProfileStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
    return CString(Lookup(section, entry).value_or(Text(defaultValue)));
}

BOOL ProfileStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    return WriteProfileString(section, entry, std::to_string(value).c_str());
}

BOOL ProfileStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    if (!section)
        return FALSE;
    std::lock_guard lock(m_lock);
    // Without this, a change another program made since the last look would be overwritten from
    // the old copy.
    ReloadIfChanged();
    ProfileDocument changed = m_document;
    if (!entry)
        changed.RemoveSection(section);
    else if (!value)
        changed.RemoveEntry(section, entry);
    else
        changed.Set(section, entry, value);
    return Save(std::move(changed));
}

std::optional<std::string> ProfileStore::Lookup(LPCTSTR section, LPCTSTR entry) {
    if (!section || !entry)
        return std::nullopt;
    std::lock_guard lock(m_lock);
    ReloadIfChanged();
    const std::string* value = m_document.Find(section, entry);
    // The value is copied under the lock, since a later reload replaces the document this pointer
    // leads into.
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

ProfileStore::FileStamp ProfileStore::StampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return {};
    return {true,
            static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

void ProfileStore::ReloadIfChanged() {
    if (StampOf(m_path) != m_stamp)
        Load();
}

void ProfileStore::Load() {
    // The stamp is taken before reading, so a write landing in between leaves an outdated stamp
    // and the next look loads again. Taken afterwards, it would hide that write.
    m_stamp = StampOf(m_path);
    std::string problem;
    std::optional<ProfileDocument> document =
        m_stamp.exists ? ReadDocument(m_path, m_stamp.size, problem) : ProfileDocument();
    if (!document)
        SetAside(problem);
    m_document = std::move(document).value_or(ProfileDocument());
}

void ProfileStore::SetAside(const std::string& problem) {
    const std::filesystem::path aside = m_path.string() + ".damaged";
    std::error_code error;
    std::filesystem::rename(m_path, aside, error);
    const std::string kept = error ? "it could not be kept aside (" + error.message() + ")"
                                   : "it was kept as \"" + aside.string() + "\"";
    Report("The settings file \"" + m_path.string() + "\" is not used: " + problem + "; " + kept +
           ", and the default settings are used.");
    // After a successful rename the stamp says the file is missing, otherwise it describes the
    // damaged file. Either way an unchanged file is not loaded and reported again at each lookup.
    m_stamp = StampOf(m_path);
}

BOOL ProfileStore::Save(ProfileDocument changed) {
    std::string problem;
    if (!WriteAtomically(m_path, changed.Format(), problem)) {
        Report("The settings could not be saved to \"" + m_path.string() + "\": " + problem + ".");
        return FALSE;
    }
    m_document = std::move(changed);
    // The rename brought in a new inode; with the old stamp the next call would reload what was
    // just written.
    m_stamp = StampOf(m_path);
    return TRUE;
}
