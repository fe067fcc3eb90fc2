/*
 * Describes the data windows' dialogs in code and registers them as dialog resources of the
 * program. Small helpers turn an id, a style and a rectangle into an item, and one function per
 * dialog collects the items into a template. Positions and sizes are in dialog units, which scale
 * with the font, so the shared font settings and the coordinates belong together. The ids are the
 * contract with the window code, which finds its controls by them.
 */
#include "datawindows/DataWindowTemplates.h"

#include "datawindows/PercentageLevelCtrl.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "platform/window/UserListView.h"

#include <string>
#include <vector>

namespace {

using platform::DialogItemTemplate;
using platform::DialogTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Read-only rather than disabled, so the text can still be selected and copied.
constexpr DWORD kReadOnlyEdit = kChild | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kReadOnlyText = kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
// CBS_HASSTRINGS makes an owner-drawn box keep its items' text itself; CBS_OWNERDRAWVARIABLE lets
// each item have its own height, asked for through WM_MEASUREITEM.
constexpr DWORD kDisabledDropDown =
    kChild | WS_DISABLED | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
constexpr DWORD kReadOnlyLevel = kChild | PercentageLevelCtrl::kReadOnly;
constexpr DWORD kSymbol = kChild | SS_BITMAP;
// LVS_SHOWSELALWAYS keeps the selected row marked while the focus is elsewhere.
constexpr DWORD kReportList = kChild | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr const char* kSmallFonts = "Small Fonts";
constexpr WORD kSmallFontsPoints = 7;
// The placeholder symbol a page shows until it draws the force's own.
constexpr const char* kPlaceholder = "#4008";

// All labels share the id 0xFFFF, so none can be looked up by id; a text that has to be addressed
// at run time needs Item with an id of its own. The default size of 40 by 8 suits one short line.
DialogItemTemplate Label(const char* text, short x, short y, short cx = 40, short cy = 8) {
    return {.id = 0xFFFF,
            .className = "Static",
            .style = kChild,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// The style is used exactly as given: nothing adds kChild, so a caller that passes WS_CHILD alone
// gets a hidden control.
DialogItemTemplate Item(WORD id, const char* className, DWORD style, short x, short y, short cx, short cy,
                        const char* text = "") {
    return {
        .id = id, .className = className, .style = style, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

DialogItemTemplate Edit(WORD id, short x, short y, short cx, short cy = 12) {
    return Item(id, "Edit", kReadOnlyEdit, x, y, cx, cy);
}

// The class is one of the program's own, so it must be registered before a dialog with such an
// item is created.
DialogItemTemplate Level(WORD id, short x, short y, short cx, short cy) {
    return Item(id, kPercentageLevelCtrlClass, kReadOnlyLevel, x, y, cx, cy);
}

// A page has WS_CHILD and no caption because it sits inside another window. Its 295 by 178 units
// fit the 299 by 178 frame, item 5006, of the force data window; a larger page would outgrow that
// frame. DS_SETFONT is what makes a template's font name and size count.
DialogTemplate Page(std::vector<DialogItemTemplate> items) {
    return {.cx = 295,
            .cy = 178,
            .fontName = kSmallFonts,
            .pointSize = kSmallFontsPoints,
            .style = WS_CHILD | DS_SETFONT,
            .items = std::move(items)};
}

// Name and symbol head every page.
void AddHeading(std::vector<DialogItemTemplate>& items) {
    // These ids are the same on each page that calls this, so code that fills in the name and
    // symbol can serve them all. The symbol ends at 265 + 29 = 294, just inside the page's width
    // of 295.
    items.push_back(Label("Name", 0, 0));
    items.push_back(Edit(5010, 46, 0, 83));
    items.push_back(Item(5063, "Static", kSymbol, 265, 0, 29, 24, kPlaceholder));
}

// The frame 5006 starts at 1, 16 and measures 299 by 178, so it reaches exactly to the window's
// 300 by 194; a change to one size has to be carried to the other.
DialogTemplate ForceDataTemplate() {
    return {
        .caption = "Force Data",
        .cx = 300,
        .cy = 194,
        .fontName = kSmallFonts,
        .pointSize = kSmallFontsPoints,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
        // The page frame and the anchor of the tool bar only mark places, so they are not shown.
        .items = {Item(5006, "Static", WS_CHILD, 1, 16, 299, 178, "Property Page"),
                  Item(5005, "ComboBox", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 1, 1, 80, 67),
                  Item(5008, "Static", WS_CHILD, 83, 1, 161, 12, "Navigation Controls")},
        .exStyle = WS_EX_TOOLWINDOW};
}

// Ids are unique only within a page: 5012 is a static and 5013 an edit here, while the commander
// page uses 5012 for an edit and 5013 for a combo box. Look a control up through its own page.
DialogTemplate SummaryTemplate() {
    std::vector<DialogItemTemplate> items;
    AddHeading(items);
    for (const DialogItemTemplate& label :
         {Label("Estab", 0, 13), Label("Command", 7, 23), Label("Status", 0, 37), Label("Personnel", 0, 53),
          Label("% of Estab", 0, 64), Label("Staff Cap", 73, 52), Label("Staff Cost", 73, 64),
          Label("Super Force", 205, 1), Label("APer", 238, 38, 26), Label("ATk", 238, 49, 26),
          Label("Arm", 238, 61, 26), Label("Deployment", 4, 164, 46), Label("Unit History", 142, 66, 60)})
        items.push_back(label);
    const char* ratings[] = {"Cohesion", "Freshness", "Morale", "Experience", "Training", "Fitness", "Aggro"};
    // Rows are 10 units apart: index 0 lies at y 81 and index 6 at 141. Stubbornness follows at
    // 151 as the eighth row, apart from the loop because its label is wider.
    for (short index = 0; index < 7; ++index)
        items.push_back(Label(ratings[index], 4, short(81 + index * 10), 46));
    items.push_back(Label("Stubbornness", 0, 151, 50));
    items.push_back(Item(5012, "Static", kChild, 46, 13, 95, 9));
    items.push_back(Edit(5013, 46, 23, 95));
    items.push_back(Item(5049, "Static", kChild, 48, 37, 53, 8));
    items.push_back(
        Item(5345, "Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 103, 34, 83, 13, "Remove From Map"));
    items.push_back(Edit(5092, 48, 51, 22));
    items.push_back(Edit(5170, 48, 61, 22));
    items.push_back(Edit(5141, 112, 51, 23));
    items.push_back(Edit(5143, 112, 61, 23));
    items.push_back(Item(5084, "Static", kSymbol, 231, 0, 29, 24, kPlaceholder));
    items.push_back(Edit(5095, 266, 38, 20));
    items.push_back(Edit(5096, 266, 49, 20));
    items.push_back(Edit(5097, 266, 61, 20));
    // Eight levels, one for each of the seven ratings and the last for Stubbornness. Index 7 gives
    // id 5282 at y 150, one unit above its label, so the ids must stay consecutive and in the
    // order of the labels.
    for (short index = 0; index < 8; ++index)
        items.push_back(Level(WORD(5275 + index), 51, short(80 + index * 10), 85, 9));
    items.push_back(Item(5148, "Edit", kReadOnlyText, 141, 80, 153, 97));
    items.push_back(Item(5007, "ComboBox", kDisabledDropDown, 50, 161, 85, 121));
    return Page(std::move(items));
}

DialogTemplate StrengthTemplate() {
    std::vector<DialogItemTemplate> items;
    AddHeading(items);
    // A report list has no columns until they are inserted at run time, so the template sets only
    // its place and style.
    items.push_back(Item(5086, "SysListView32", kReportList, 0, 28, 292, 71));
    items.push_back(Label("Basics", 0, 104, 28));
    items.push_back(Edit(5145, 30, 103, 36));
    items.push_back(Label("Fuel", 77, 104, 22));
    items.push_back(Edit(5146, 100, 103, 36));
    // Has an id, unlike the other captions here, so the page can reach it at run time.
    items.push_back(Item(5358, "Static", kChild, 150, 103, 47, 11, "Bridge Count"));
    items.push_back(Edit(5148, 200, 103, 36));
    items.push_back(Item(5147, "SysListView32", kReportList, 1, 117, 292, 60));
    return Page(std::move(items));
}

DialogTemplate CommanderTemplate() {
    std::vector<DialogItemTemplate> items;
    AddHeading(items);
    items.push_back(Label("Title", 0, 39));
    items.push_back(Edit(5011, 46, 39, 111));
    items.push_back(Label("Cmdr Name", 0, 53));
    items.push_back(Edit(5012, 46, 53, 111));
    items.push_back(Label("Rank", 0, 69));
    items.push_back(
        Item(5013, "ComboBox", kChild | WS_DISABLED | WS_VSCROLL | CBS_DROPDOWNLIST, 46, 67, 110, 122));
    const char* ratings[] = {"Leadership", "Aggression", "Determination", "Efficiency", "Judgement"};
    // Runs parallel to the ratings, and the ids are not consecutive, so a rating that moves must
    // take its id along. Index 2 pairs Determination with 5165, both at y 87 + 24 = 111.
    const WORD ids[] = {5168, 5164, 5165, 5140, 5167};
    for (short index = 0; index < 5; ++index) {
        items.push_back(Label(ratings[index], 0, short(87 + index * 12), 50));
        items.push_back(Level(ids[index], 52, short(87 + index * 12), 106, 9));
    }
    items.push_back(Label("Biography", 163, 28));
    items.push_back(Item(5169, "Edit", kReadOnlyText, 164, 38, 128, 138));
    return Page(std::move(items));
}

// The buttons form one column at x 174, so only y varies; the callers step it by 18, which leaves
// 4 units between buttons 14 high.
DialogItemTemplate Button(WORD id, const char* text, short y) {
    return Item(id, "Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 174, y, 68, 14, text);
}

DialogTemplate TaskDataTemplate() {
    constexpr DWORD kOwnerDrawnList =
        kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    constexpr DWORD kPlainList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Has no border of its own: the start and end edits share the frame drawn around both, and the
    // HHour edit adds WS_BORDER itself.
    constexpr DWORD kTimeEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
    // The order of the items is also the order in which Tab visits the controls that have
    // WS_TABSTOP, so moving an entry changes the keyboard path. The read-only duration edit lacks
    // that style and is passed over.
    return {.caption = "Task Data",
            .cx = 254,
            .cy = 130,
            .fontName = kSmallFonts,
            .pointSize = kSmallFontsPoints,
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
            .items = {Label("Type", 9, 6, 30), Item(5047, "ComboBox", kOwnerDrawnList, 43, 4, 113, 130),
                      Label("Start", 9, 22, 30), Label("End", 9, 30, 30),
                      Item(5050, "Edit", kTimeEdit, 48, 22, 100, 12),
                      Item(5051, "Edit", kTimeEdit, 48, 30, 100, 12),
                      // After the two edits it frames, so that it lies below them.
                      Item(0xFFFF, "Static", kChild | WS_BORDER, 46, 21, 103, 22),
                      Label("Duration", 9, 44, 34),
                      Item(5046, "Edit", kChild | WS_BORDER | ES_READONLY, 46, 44, 103, 12),
                      Label("HHour", 9, 58, 34), Item(5065, "Edit", kTimeEdit | WS_BORDER, 46, 57, 103, 12),
                      Label("Priority", 9, 76, 34), Item(5056, "ComboBox", kOwnerDrawnList, 45, 74, 70, 112),
                      Label("Aggro", 9, 94, 34), Item(5053, "ComboBox", kPlainList, 45, 91, 70, 88),
                      Label("Losses", 17, 110, 26), Item(5060, "ComboBox", kPlainList, 45, 108, 70, 88),
                      Label("Radius", 125, 76, 34),
                      Item(5057, "Edit", kChild | WS_TABSTOP | WS_BORDER | ES_NUMBER, 125, 85, 36, 12),
                      Item(5357, "Button", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 125, 109, 100, 12,
                           "AI Should Rebuild Bridge"),
                      Button(5020, "OK", 5), Button(5015, "Cancel", 23), Button(5024, "Save", 41),
                      Button(5023, "Revert", 59)},
            .exStyle = WS_EX_TOOLWINDOW};
}

} // namespace

// Must run before any of these dialogs is created from the table; the enumerators, cast to int,
// are the ids they are registered under.
void DataWindowTemplates::Register() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    table.AddDialog(platform::ProgramModule(), int(kForceData), ForceDataTemplate());
    table.AddDialog(platform::ProgramModule(), int(kSummaryPage), SummaryTemplate());
    table.AddDialog(platform::ProgramModule(), int(kStrengthPage), StrengthTemplate());
    table.AddDialog(platform::ProgramModule(), int(kCommanderPage), CommanderTemplate());
    table.AddDialog(platform::ProgramModule(), int(kTaskData), TaskDataTemplate());
}
