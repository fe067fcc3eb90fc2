#pragma once

// The dialog templates of the tool palette's tabs: ids and texts in dialog units, a child style
// without caption, within the tab's 182 x 96 pixels.

#include "platform/window/ResourceTable.h"

class WGContainerControl;

#include <vector>

namespace TabTemplate {

platform::DialogItemTemplate CheckBox(WORD id, const char* text, short x, short y, short width = 62);
platform::DialogItemTemplate Label(const char* text, short x, short y, short width);
platform::DialogItemTemplate List(WORD id, short x, short y, short width, short height);
// The template under the program's module.
void Register(UINT dialogId, std::vector<platform::DialogItemTemplate> items);

// The tab's check box of the id, set without notification and redrawn; nothing when it has none.
void SetChecked(WGContainerControl& tab, UINT id, bool checked);
bool IsChecked(WGContainerControl& tab, UINT id);

} // namespace TabTemplate
