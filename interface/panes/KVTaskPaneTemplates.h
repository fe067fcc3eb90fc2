#pragma once

// The dialog templates of the side bar's task panes: ids, texts and places in dialog units of the
// panes' font ("MS Sans Serif" 8, a unit 1.5 pixels wide and 1.625 high), within the pane's width of
// 196 pixels.

#include "platform/window/ResourceTable.h"

#include <vector>

class WGContainerControl;

namespace KVTaskPaneTemplates {

// A rectangle in dialog units.
struct UnitRect {
    short x;
    short y;
    short width;
    short height;
};

platform::DialogItemTemplate Label(WORD id, const char* text, UnitRect rect);
// An empty label whose place the pane takes for a control of its own.
platform::DialogItemTemplate Placeholder(WORD id, UnitRect rect);
platform::DialogItemTemplate PushButton(WORD id, const char* text, UnitRect rect);
// The text is "group:caption".
platform::DialogItemTemplate Radio(WORD id, const char* text, UnitRect rect);
platform::DialogItemTemplate CheckBox(WORD id, const char* text, UnitRect rect);

// Registers the template under the program's module (again, replacing it) and converts its controls
// into the pane, which may make its own for some ids; false when the template could not be made.
bool Load(UINT dialogId, std::vector<platform::DialogItemTemplate> items, WGContainerControl* pane);

} // namespace KVTaskPaneTemplates
