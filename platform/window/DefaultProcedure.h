#pragma once

// DefWindowProc's work: the default processing the system's code relies on.
// - Creation and text: WM_NCCREATE stores the window name; WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH.
// - Frame: WM_NCCALCSIZE, WM_NCHITTEST and WM_NCPAINT by the classic frame; WM_NCACTIVATE redraws it.
// - Painting: WM_ERASEBKGND fills with the class brush (1 when there is one); WM_PAINT validates.
// - Position: WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE (SIZE_MINIMIZED, SIZE_MAXIMIZED or
//   SIZE_RESTORED).
// - Closing and system commands: WM_CLOSE destroys the window; WM_SYSCOMMAND closes, minimises,
//   maximises, restores and moves (SC_MOVE by the caption drags the window with the mouse until the
//   left button is released); Alt+F4 closes. Alt+Space (SC_KEYMENU) opens the top-level window's
//   system menu at its client area's corner, a right click on the caption (SC_MOUSEMENU) at the
//   pointer; the item chosen is posted as WM_SYSCOMMAND with its id.
// - Mouse: WM_NCLBUTTONDOWN on the caption starts the move; WM_SETCURSOR asks the parent first, then
//   sets the class cursor in the client area (only for the window under the pointer) and the arrow or a
//   sizing cursor elsewhere; WM_MOUSEACTIVATE asks the parent, else MA_ACTIVATE; WM_MOUSEWHEEL goes to
//   the parent.
// - Activation: WM_ACTIVATE gives the focus to a window being activated that is not minimised.
// - WM_CTLCOLOR*: window colours for edit fields and list boxes, face colours for the rest.
// - WM_CANCELMODE releases the window's capture.

#include "platform/window/Window.h"

namespace user {

class DefaultProcedure {
public:
    static LRESULT Handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace user
