#pragma once

// Movable global memory blocks, as the clipboard trades in them: a block is known by its handle and
// reached through GlobalLock, which counts its locks. Only movable blocks are offered (GMEM_MOVEABLE,
// optionally GMEM_ZEROINIT); a block never really moves, so a locked pointer stays good until the
// block is freed. Safe to use from several threads.
//
// Failures leave the last error: ERROR_INVALID_PARAMETER for other flags, ERROR_NOT_ENOUGH_MEMORY,
// ERROR_INVALID_HANDLE for a handle that names no block, ERROR_DISCARDED for locking a block of 0
// bytes, ERROR_NOT_LOCKED for unlocking an unlocked block.

#include "platform/base/WinTypes.h"

#include <cstddef>

using HGLOBAL = HANDLE;
using SIZE_T = std::size_t;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

constexpr DWORD ERROR_DISCARDED = 157;
constexpr DWORD ERROR_NOT_LOCKED = 158;

// Null on failure. A block of 0 bytes exists but cannot be locked.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's first byte, and one more lock; null for a bad handle or a block of 0 bytes.
LPVOID GlobalLock(HGLOBAL block);
// Non-zero while locks remain; 0 with ERROR_SUCCESS when the last lock went, 0 with an error when
// the block was not locked or the handle is bad.
BOOL GlobalUnlock(HGLOBAL block);
// The bytes asked for; 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL block);
// Null on success (a null handle included); the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);
