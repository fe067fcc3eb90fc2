#pragma once

// The dialog templates of the side bar's task panes are laid out in pixels, to fit the pane's width
// of 196, and stored in dialog units of the panes' font.

#include "platform/window/ResourceTable.h"

namespace KVPaneTemplate {

// The panes' font and the dialog base units it gives.
inline constexpr const char* kFontName = "MS Sans Serif";
inline constexpr int kPointSize = 8;

// A pixel rectangle in the template's units.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;
};

platform::DialogItemTemplate Label(WORD id, const char* text, PixelRect rect, DWORD style = 0);
// An empty label whose place the pane takes for a control of its own.
platform::DialogItemTemplate Placeholder(WORD id, PixelRect rect);
platform::DialogItemTemplate PushButton(WORD id, const char* text, PixelRect rect);
// The text is "group:caption".
platform::DialogItemTemplate Radio(WORD id, const char* text, PixelRect rect);
platform::DialogItemTemplate CheckBox(WORD id, const char* text, PixelRect rect);

// Registers the template under the program's module; registering again replaces it.
void Register(UINT dialogId, std::vector<platform::DialogItemTemplate> items);

} // namespace KVPaneTemplate
