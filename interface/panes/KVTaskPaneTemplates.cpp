#include "interface/panes/KVPaneTemplate.h"

#include "platform/window/User.h"

#include <utility>

namespace KVPaneTemplate {

namespace {

// The dialog base units of the panes' font: a dialog unit is a quarter of the width and an eighth
// of the height.
constexpr int kPaneBaseUnitX = 6;
constexpr int kPaneBaseUnitY = 13;

short ToUnits(int pixels, int baseUnit, int unitsPerBase) {
    return short((pixels * unitsPerBase + baseUnit / 2) / baseUnit);
}

platform::DialogItemTemplate Item(WORD id, const char* className, DWORD style, const char* text, PixelRect rect) {
    return {.id = id,
            .className = className,
            .style = WS_CHILD | WS_VISIBLE | style,
            .text = text,
            .x = ToUnits(rect.x, kPaneBaseUnitX, 4),
            .y = ToUnits(rect.y, kPaneBaseUnitY, 8),
            .cx = ToUnits(rect.width, kPaneBaseUnitX, 4),
            .cy = ToUnits(rect.height, kPaneBaseUnitY, 8)};
}

} // namespace

platform::DialogItemTemplate Label(WORD id, const char* text, PixelRect rect, DWORD style) {
    return Item(id, "Static", style, text, rect);
}

platform::DialogItemTemplate Placeholder(WORD id, PixelRect rect) {
    return Item(id, "Static", 0, "", rect);
}

platform::DialogItemTemplate PushButton(WORD id, const char* text, PixelRect rect) {
    return Item(id, "Button", BS_PUSHBUTTON, text, rect);
}

platform::DialogItemTemplate Radio(WORD id, const char* text, PixelRect rect) {
    return Item(id, "Button", BS_AUTORADIOBUTTON, text, rect);
}

platform::DialogItemTemplate CheckBox(WORD id, const char* text, PixelRect rect) {
    return Item(id, "Button", BS_AUTOCHECKBOX, text, rect);
}

void Register(UINT dialogId, std::vector<platform::DialogItemTemplate> items) {
    platform::ResourceTable::Instance().AddDialog(
        platform::ProgramModule(), dialogId,
        platform::DialogTemplate{.cx = ToUnits(196, kPaneBaseUnitX, 4),
                                 .cy = 200,
                                 .fontName = kFontName,
                                 .pointSize = kPointSize,
                                 .style = WS_POPUP | DS_SETFONT,
                                 .items = std::move(items)});
}

} // namespace KVPaneTemplate
