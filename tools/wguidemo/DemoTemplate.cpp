/*
 * Builds the "Convoy Orders" dialog template in memory, registers it under kDialog and writes a
 * changed layout file for it. Register has to run before WriteLayout, which creates a real dialog
 * from the registered template to measure it. The two are also tied by item order: WriteLayout
 * picks out OK and Cancel by their place at the end of the list in ConvoyOrders, not by id.
 * Template coordinates are dialog units, while the layout file works in pixels.
 */
#include "tools/wguidemo/DemoTemplate.h"

#include "platform/framework/CDialog.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/layout/WGSavedWindowParamSet.h"

#include <utility>
#include <vector>

namespace DemoTemplate {

namespace {

constexpr int kExtraWidth = 48;
constexpr int kExtraHeight = 24;

platform::DialogItemTemplate Item(WORD id, const char* className, DWORD style, const char* text, short x,
                                  short y, short cx, short cy) {
    return {.id = id,
            .className = className,
            .style = WS_VISIBLE | style,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// The labels share the id 0xFFFF, the usual number for static text that is never looked up, so
// GetControl cannot tell one from another. A height of 8 units is one line of the dialog's font.
platform::DialogItemTemplate Label(const char* text, short x, short y, short cx) {
    return Item(0xFFFF, "Static", SS_LEFT, text, x, y, cx, 8);
}

// The right column runs from x 140 to 255, leaving 7 units to the edge at 262, the same margin as
// on the left; Cancel, for example, ends at 200 + 55 = 255. WS_VISIBLE is absent from the dialog's
// own style, which keeps the carrier in WriteLayout hidden. New items belong before OK and Cancel,
// which must stay the last two.
platform::DialogTemplate ConvoyOrders() {
    return platform::DialogTemplate{
        .caption = "Convoy Orders",
        .x = 0,
        .y = 0,
        .cx = 262,
        .cy = 198,
        .fontName = "MS Sans Serif",
        .pointSize = 8,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        .items = {
            Label("Convoy name:", 7, 8, 48),
            Item(kNameField, "Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "Red Column", 58, 6, 72, 12),
            Label("Fuel", 7, 24, 45),
            Item(kFuelBar, "Static", 0, "PERCENTBAR:Fuel", 58, 24, 72, 8),
            Label("Ammunition", 7, 36, 45),
            Item(kAmmunitionBar, "Static", 0, "BAR:Ammunition", 58, 36, 72, 8),
            Item(kRouteGroup, "Button", BS_GROUPBOX, "Route", 7, 50, 123, 40),
            Item(kMainRoad, "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, "route:Main road", 15, 62, 100, 10),
            Item(kForestTrack, "Button", BS_AUTORADIOBUTTON, "route:Forest track", 15, 75, 100, 10),
            Item(kNightMarch, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, "Travel by night", 7, 96, 123, 10),
            Item(kScouts, "Button", BS_CHECKBOX | WS_TABSTOP, "Send scouts ahead", 7, 110, 123, 14),
            Label("Speed", 7, 132, 45),
            Item(kSpeed, "msctls_trackbar32", WS_TABSTOP, "", 58, 130, 72, 12),
            Label("Priority", 7, 150, 45),
            Item(kPriority, "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 58, 148, 72, 40),
            Item(kSamples, "Static", 0, "CONTAINER:samples", 7, 166, 60, 28),
            Item(kPages, "SysTabControl32", WS_TABSTOP, "", 140, 6, 115, 64),
            Item(kUnits, "ListBox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP, "", 140, 76, 100, 46),
            Item(kUnitScroller, "ScrollBar", SBS_VERT, "", 244, 76, 11, 46),
            Item(kLog, "Edit", WS_BORDER | ES_MULTILINE | ES_READONLY, "", 140, 128, 115, 30),
            Item(kGauge, "DemoGauge", 0, "", 140, 162, 30, 8),
            Item(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 140, 178, 55, 14),
            Item(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 200, 178, 55, 14),
        }};
}

} // namespace

void Register() {
    // The class needs no behaviour of its own, but it must exist: a dialog is not created when one
    // of its children has an unregistered class.
    WNDCLASS gauge{};
    gauge.lpfnWndProc = &DefWindowProc;
    gauge.lpszClassName = "DemoGauge";
    RegisterClass(&gauge);
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), static_cast<int>(kDialog),
                                                  ConvoyOrders());
}

// The template's own layout, taken from a hidden dialog made from it, then changed.
bool WriteLayout(const char* path) {
    CDialog carrier;
    if (!carrier.Create(kDialog, nullptr))
        return false;
    WGSavedWindowParamSet layouts;
    layouts.GetParamsFromWindow(kDialog, &carrier);
    // The measurements are held in layouts by now, so the window can go before they are changed.
    carrier.DestroyWindow();
    WGSavedWindowParams& layout = *layouts.Find(kDialog);
    layout.SetSize(layout.GetWidth() + kExtraWidth, layout.GetHeight() + kExtraHeight);
    std::vector<CRect> rects = layout.GetChildRects();
    // With the 23 items above and one rectangle for each, this moves indexes 21 and 22. Shifting
    // them by the same amounts as the dialog grows keeps their distance from its bottom-right
    // corner.
    for (std::size_t button = rects.size() - 2; button < rects.size(); ++button)
        rects[button].OffsetRect(kExtraWidth, kExtraHeight);
    // The loop changed a copy, so the shifts count once the list is handed back.
    layout.SetChildRects(std::move(rects));
    return layouts.Save(path);
}

} // namespace DemoTemplate
