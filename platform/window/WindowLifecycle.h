#pragma once

// Making and destroying windows, with the platform's message sequences, and moving a window to
// another parent.

#include "platform/window/Window.h"

namespace user {

class WindowLifecycle {
public:
    static HWND Create(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
    // False for a window already being destroyed, or when a WH_CBT hook refuses.
    static bool Destroy(Window& window);
    // Answers the old parent.
    static HWND SetParent(Window& child, Window& newParent);
    // Takes a window and its descendants away without any message (windows of other threads at reset).
    static void Discard(Window& window);
};

} // namespace user
