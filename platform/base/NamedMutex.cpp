#include "platform/base/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>

namespace {

std::filesystem::path NamedMutexFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    return std::filesystem::temp_directory_path();
}

// A name may hold characters a file name may not; they become '_'.
std::string NamedMutexFileName(const std::string& name) {
    std::string file = "corvane-mutex-" + std::to_string(getuid()) + "-";
    for (const char character : name)
        file += (character == '/' || character == '\\' || static_cast<unsigned char>(character) < 32)
                    ? '_'
                    : character;
    return file + ".lock";
}

// The descriptors of every mutex made; a handle is the address of its entry.
std::list<int>& NamedMutexDescriptors() {
    static std::list<int> descriptors;
    return descriptors;
}

} // namespace

HANDLE CreateMutex(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::filesystem::path path = NamedMutexFolder() / NamedMutexFileName(name);
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    // Each open file description holds its own lock, so a second creation in this process sees the
    // first as another holder, as a second copy of the program would.
    const bool first = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    SetLastError(first ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    static std::mutex guard;
    std::lock_guard lock(guard);
    return &NamedMutexDescriptors().emplace_back(descriptor);
}
