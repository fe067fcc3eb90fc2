#pragma once

// Thread identifiers as the platform numbers them: a non-zero DWORD per thread, never reused while
// the process runs (0 names no thread).

#include "platform/base/WinTypes.h"

DWORD GetCurrentThreadId();
