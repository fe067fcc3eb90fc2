#pragma once

// Running a message in a window procedure: directly for the calling thread's windows (after the
// WH_CALLWNDPROC hooks), handed over and waited for with other threads' windows. While a thread waits
// for another to answer, it runs the messages sent to itself, so two threads sending to each other
// do not lock up.

#include "platform/window/ThreadQueue.h"
#include "platform/window/Window.h"

namespace user {

// The window's current procedure, without hooks; the window stays alive until it returns.
LRESULT CallProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage's work; 0 for a destroyed window.
LRESULT Send(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to the window of a handle, if it is still there.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs what other threads sent to the calling thread.
void RunSentMessages(ThreadQueue& queue);

} // namespace user
