#pragma once

// The window procedures of the standard classes, registered together when the library loads.

#include "platform/window/UserTypes.h"

namespace user {

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the list the open list of the combo box: an owner-drawn list's items are then measured and
// drawn by the combo box's parent, in the combo box's name.
void ServeComboBox(HWND list, HWND combo);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The open list of a combo box ("ComboLBox"): a list box that picks for its combo box.
LRESULT ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The list view ("SysListView32") in its report view.
LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Common controls the platform does not draw ("SysTabControl32", "msctls_trackbar32"): windows that
// keep their text, style and font, so that a template can hold them until a library replaces them
// with controls of its own.
LRESULT PlainControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace user
