#pragma once

// The clipboard, with the platform's names and numbers: one for the process, its text shared with the
// desktop through the back end.
//
// A thread opens it (with a window or none), works with it and closes it. While it is open, OpenClipboard
// on another thread fails with ERROR_ACCESS_DENIED; on a thread that has not opened it the other
// functions, IsClipboardFormatAvailable aside, fail with ERROR_CLIPBOARD_NOT_OPEN. Data may be set
// whether or not a window opened it.
//
// Only CF_TEXT is offered: 8-bit text ending with a zero byte in a movable global block
// (GlobalMemory.h). SetClipboardData takes the block into the clipboard's keeping and hands its text
// to the desktop at once; the caller may still read the block until CloseClipboard, which frees it.
// GetClipboardData answers the block set during this opening, else a block holding the desktop's
// text, kept by the clipboard until EmptyClipboard or CloseClipboard; the caller neither frees it nor
// keeps it locked. An empty text counts as no text.

#include "platform/window/UserTypes.h"

constexpr UINT CF_TEXT = 1;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
// Frees the data and empties the desktop's clipboard.
BOOL EmptyClipboard();
// The block on success; null, the block staying the caller's, for another format (ERROR_NOT_SUPPORTED),
// a null block (ERROR_INVALID_PARAMETER: data is never rendered late) or a block that cannot be
// locked.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Null when there is no text.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
