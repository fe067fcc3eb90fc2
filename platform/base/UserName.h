#pragma once

// The name of the user logged on to the operating system.

#include "platform/base/WinTypes.h"

// The name from the password database, else $USER. On entry size holds the buffer's length, on
// return the length written with the terminator; a buffer too small answers FALSE with the last
// error ERROR_INSUFFICIENT_BUFFER and the length needed in size. No name at all answers FALSE with
// ERROR_NOT_SUPPORTED.
BOOL GetUserName(LPSTR buffer, DWORD* size);
