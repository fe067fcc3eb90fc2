/*
 * Looks up the name for the process's real user id, falls back to the environment, and copies it
 * out under the caller's size limit.
 */
#include "platform/base/UserName.h"

#include "platform/base/LastError.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string PasswordDatabaseName() {
    // sysconf answers -1 when the system sets no limit, hence the fixed size as a fallback.
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(bufferSize > 0 ? bufferSize : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // An id without an entry is no error for getpwuid_r: it returns 0 and leaves found null, so
    // both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_name == nullptr)
        return {};
    // The name lies inside the local buffer; returning a std::string copies it out in time.
    return found->pw_name;
}

std::string LoggedOnUserName() {
    std::string name = PasswordDatabaseName();
    if (name.empty()) {
        const char* user = std::getenv("USER");
        name = user ? user : "";
    }
    return name;
}

} // namespace

BOOL GetUserName(LPSTR buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = LoggedOnUserName();
    if (name.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // The terminator counts: a name of 4 characters needs 5, and the copy below takes it along
    // from c_str.
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}
