#pragma once

// The kernel's file-system services the foundation calls: the program's own path, the current
// directory and file titles, with the platform's buffer and return conventions. Both '/' and '\' end
// a folder name, as they do for the platform's path functions.

#include "platform/base/WinTypes.h"

#include <string_view>

constexpr DWORD MAX_PATH = 260;

// The program file's full path (the module must be null: the program itself). Answers the length
// copied without the terminator; when the buffer is too small the path is cut to size - 1 characters,
// the answer is size and the last error ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);

// Answers the length copied without the terminator; when the buffer is too small nothing is copied
// and the answer is the size needed, terminator included. 0 on failure.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// FALSE, with the last error ERROR_PATH_NOT_FOUND, when the folder cannot be made current.
BOOL SetCurrentDirectory(LPCSTR folder);

// The file name part of a path. 0 when the title was copied; the size needed, terminator included,
// when the buffer is null or too small; negative when the path ends in no valid file name (empty, a
// folder separator last, longer than 255 characters, or holding characters a file name may not hold:
// * ? " < > | and control characters).
short GetFileTitle(LPCSTR file, LPSTR title, WORD size);

namespace platform {

// Copies a path and its terminator only when all of it fits, as the platform's path functions do.
bool CopyWhenItFits(std::string_view text, LPSTR buffer, DWORD size);

} // namespace platform
