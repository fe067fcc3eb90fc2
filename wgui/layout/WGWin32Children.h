#pragma once

// The Win32 children of a window in child order (GW_CHILD, then GW_HWNDNEXT), as the saved layouts
// and the conversion pair them with rectangles and drawn controls.

#include "platform/window/User.h"

// Calls visit(child) for each child until it answers false. The next child is found before the
// visit, so the visit may destroy the child.
template <class Visit>
void ForEachWin32Child(HWND window, Visit visit) {
    for (HWND child = ::GetWindow(window, GW_CHILD); child;) {
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        if (!visit(child))
            return;
        child = next;
    }
}
