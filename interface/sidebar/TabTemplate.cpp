/*
 * Builds the dialog items of the palette's tabs, registers them as templates in the program's
 * resource table, and reads or sets check boxes by id on a finished tab. A tab's items are made
 * first with CheckBox, Label and List, then handed to Register together. The check box helpers
 * work on the live container, not on the template.
 */
#include "interface/sidebar/TabTemplate.h"

#include "platform/window/User.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGContainerControl.h"

namespace {

// In 8 point MS Sans Serif a unit is usually 6/4 pixel wide and 13/8 high, so 121 x 59 units come
// to about 182 x 96 pixels.
constexpr short kTabWidthUnits = 121;
constexpr short kTabHeightUnits = 59;
constexpr short kLineHeightUnits = 9;

} // namespace

platform::DialogItemTemplate TabTemplate::CheckBox(WORD id, const char* text, short x, short y, short width) {
    return {.id = id,
            .className = "Button",
            .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
            .text = text,
            .x = x,
            .y = y,
            .cx = width,
            .cy = kLineHeightUnits};
}

platform::DialogItemTemplate TabTemplate::Label(const char* text, short x, short y, short width) {
    // Labels share the id 65535, so they cannot be told apart by id.
    return {.id = WORD(-1),
            .className = "Static",
            .style = WS_CHILD | WS_VISIBLE,
            .text = text,
            .x = x,
            .y = y,
            .cx = width,
            .cy = kLineHeightUnits - 1};
}

platform::DialogItemTemplate TabTemplate::List(WORD id, short x, short y, short width, short height) {
    return {.id = id,
            .className = "ListBox",
            .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
            .x = x,
            .y = y,
            .cx = width,
            .cy = height};
}

void TabTemplate::Register(UINT dialogId, std::vector<platform::DialogItemTemplate> items) {
    // DS_SETFONT makes the font name and size count; the units above depend on them.
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), dialogId,
                                                  platform::DialogTemplate{.cx = kTabWidthUnits,
                                                                           .cy = kTabHeightUnits,
                                                                           .fontName = "MS Sans Serif",
                                                                           .pointSize = 8,
                                                                           .style = WS_POPUP | DS_SETFONT,
                                                                           .items = std::move(items)});
}

void TabTemplate::SetChecked(WGContainerControl& tab, UINT id, bool checked) {
    // The cast gives null both for an unknown id and for a control of another kind, so either is
    // ignored.
    if (auto* box = dynamic_cast<WGCheckBoxControl*>(tab.GetControl(id))) {
        box->SetChecked(checked);
        box->Invalidate();
    }
}

bool TabTemplate::IsChecked(WGContainerControl& tab, UINT id) {
    auto* box = dynamic_cast<WGCheckBoxControl*>(tab.GetControl(id));
    return box && box->IsChecked();
}
