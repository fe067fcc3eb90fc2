/*
 * Builds dialog templates in memory for the side bar's task panes and turns them into a pane's
 * controls. The item builders add a window class and style and share one maker for the rest. Load
 * wraps the finished list in a dialog template, registers it by dialog id and then has the loader
 * read it back under that same id, so registering has to come first.
 */
#include "interface/panes/KVTaskPaneTemplates.h"

#include "platform/window/User.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <utility>

namespace KVTaskPaneTemplates {

namespace {

// The pane's 196 pixels in dialog units of the font.
constexpr short kTaskPaneWidthUnits = 130;
// About 309 pixels at 1.625 pixels a unit; the width above gives 195 of the pane's 196.
constexpr short kTaskPaneHeightUnits = 190;

// Adds WS_CHILD for every item, so callers pass only visibility and the class's own style bits.
platform::DialogItemTemplate TaskPaneItem(WORD id, const char* className, DWORD style, const char* text,
                                          UnitRect rect) {
    return {.id = id,
            .className = className,
            .style = WS_CHILD | style,
            .text = text,
            .x = rect.x,
            .y = rect.y,
            .cx = rect.width,
            .cy = rect.height};
}

} // namespace

platform::DialogItemTemplate Label(WORD id, const char* text, UnitRect rect) {
    return TaskPaneItem(id, "Static", WS_VISIBLE, text, rect);
}

// The id matters here: a pane's CreateReplacementControl recognises it and supplies its own
// control instead.
platform::DialogItemTemplate Placeholder(WORD id, UnitRect rect) {
    return Label(id, "", rect);
}

platform::DialogItemTemplate PushButton(WORD id, const char* text, UnitRect rect) {
    return TaskPaneItem(id, "Button", WS_VISIBLE | BS_PUSHBUTTON, text, rect);
}

platform::DialogItemTemplate Radio(WORD id, const char* text, UnitRect rect) {
    return TaskPaneItem(id, "Button", WS_VISIBLE | BS_AUTORADIOBUTTON, text, rect);
}

platform::DialogItemTemplate CheckBox(WORD id, const char* text, UnitRect rect) {
    return TaskPaneItem(id, "Button", WS_VISIBLE | BS_AUTOCHECKBOX, text, rect);
}

bool Load(UINT dialogId, std::vector<platform::DialogItemTemplate> items, WGContainerControl* pane) {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), dialogId,
                                                  platform::DialogTemplate{.cx = kTaskPaneWidthUnits,
                                                                           .cy = kTaskPaneHeightUnits,
                                                                           .fontName = "MS Sans Serif",
                                                                           .pointSize = 8,
                                                                           .style = WS_POPUP | DS_SETFONT,
                                                                           .items = std::move(items)});
    // A null module would not do for the registration above, which names the program's module; the
    // result returned is the loader's alone.
    return WGControlReplacement::LoadControlsFromResource(dialogId, pane, nullptr);
}

} // namespace KVTaskPaneTemplates
