#pragma once

// A named mutex that tells its creator whether another holder, in this process or another, already
// has the name. The name is a lock on a file in the user's runtime folder, so it goes with the last
// process that holds it, however that process ends. Only the creation and its last error are offered:
// the program asks only whether it is the first copy running.

#include "platform/base/LastError.h"
#include "platform/base/WinTypes.h"

constexpr DWORD ERROR_ALREADY_EXISTS = 183;

struct SECURITY_ATTRIBUTES;

// Answers a handle kept for the life of the process. The last error is ERROR_ALREADY_EXISTS when
// another holder has the name (the handle is still good, not owned), ERROR_SUCCESS when this one is the
// first; null with ERROR_PATH_NOT_FOUND when the lock file cannot be made, and with
// ERROR_INVALID_PARAMETER for a null or empty name. The initial owner flag is taken as given: a first
// holder owns the name.
HANDLE CreateMutex(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
