#pragma once

// The window system as a whole: which thread is the interface thread (the one that reads input and
// composes the screen: the first thread to make a window), and the reset that tests use to start
// from nothing.

#include "platform/base/WinTypes.h"

namespace user {

// 0 while no thread has made a window.
DWORD InterfaceThreadId();
bool IsInterfaceThread();
// Makes the calling thread the interface thread when there is none.
void ClaimInterfaceThread();

// Destroys every window (those of other threads without messages), and forgets queued messages,
// timers, hooks, input, focus, activation, capture, key states and who has the clipboard open;
// classes and resources stay. The calling thread must be the interface thread or the only thread with
// windows.
void ResetWindowSystem();

} // namespace user
