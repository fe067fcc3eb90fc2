/*
 * Builds the survey program's dialog templates in code and enters them in the shared resource
 * table, together with the about item's text and the program icon. Control makes one item, Text
 * makes a label through it, and Dialog wraps a list of items in the common style and font.
 * Register has to run before PaintProgramIcon, which loads its picture by number from the
 * resources registered for the same module.
 */
#include "feedback/FeedbackResources.h"

#include "platform/base/FileSystem.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/VisibleDialogItem.h"

#include <filesystem>
#include <string>

namespace FeedbackResources {

namespace {

// DS_SETFONT belongs with the font name and size that Dialog fills in: a template's font counts
// only when this bit is set.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

platform::DialogItemTemplate Control(int id, const char* className, DWORD style, const char* text, short x,
                                     short y, short cx, short cy) {
    // The id narrows to 16 bits, so the -1 given to plain labels becomes 65535. Several labels
    // share it, so none of them can be told apart by id.
    return platform::VisibleDialogItem(static_cast<WORD>(id), className, style, text, x, y, cx, cy);
}

platform::DialogItemTemplate Text(int id, const char* text, short x, short y, short cx, short cy,
                                  DWORD style = SS_LEFT) {
    return Control(id, "Static", style, text, x, y, cx, cy);
}

platform::DialogTemplate Dialog(const char* caption, short cx, short cy, DWORD style,
                                std::vector<platform::DialogItemTemplate> items) {
    return {.caption = caption,
            .cx = cx,
            .cy = cy,
            .fontName = "MS Sans Serif",
            .pointSize = 8,
            .style = kDialogStyle | style,
            .items = std::move(items)};
}

// The reasons stand in one column under their label, 12 units apart.
std::vector<platform::DialogItemTemplate> SurveyControls() {
    // These ids stand in the same order as kReasons in the header, whose last entry is the "Other:
    // " box added below. A reason added, removed or moved here needs the same change there.
    const std::pair<int, const char*> reasons[] = {
        {1010, "The game is not what I expected"},
        {1011, "Subject matter (Veldmark) doesn't interest me"},
        {1012, "Not enough battles/maps"},
        {1019, "I don't like the operational scale"},
        {1013, "I don't like the graphics"},
        {1015, "There are no 3D graphics"},
        {1014, "I don't like the sound"},
        {1016, "It is not involving enough"},
        {1017, "The game is too hard to understand and play"},
    };
    // WS_GROUP on the first radio button opens a group and on the "Why not?" label closes it, so
    // the two automatic buttons clear only each other.
    std::vector<platform::DialogItemTemplate> items = {
        Text(kIntroText,
             "Thanks for trying Corvane Ridge. Please help us to develop better games by completing the "
             "following short survey.",
             36, 9, 256, 18),
        Text(-1, "Have you already, or do you intend to purchase Corvane Ridge?", 7, 36, 285, 8),
        Control(kBuying, "Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                "Already bought it/Going to buy it", 17, 48, 200, 10),
        Control(kNotBuying, "Button", BS_AUTORADIOBUTTON, "Not going to buy it", 17, 60, 200, 10),
        Text(kWhyNotLabel, "Why not? (tick all that apply)", 17, 76, 200, 8, SS_LEFT | WS_GROUP),
    };
    // Nine reasons take y from 88 to 196, and everything below is placed from there: the comments
    // box from 227 to 273, the buttons at 280 and the last text from 302 to 320. That fits the
    // height of 324 given in Register; a tenth reason would end at 332, so the height must grow
    // with the list.
    short y = 88;
    for (const auto& [id, caption] : reasons) {
        items.push_back(Control(id, "Button", kCheckBox, caption, 27, y, 240, 10));
        y += 12;
    }
    // The box is 10 units high from 198 and the edit field 12 high from 197, so both are centred
    // on 203.
    items.push_back(Control(kOtherReason, "Button", kCheckBox, "Other: ", 27, y + 2, 38, 10));
    items.push_back(
        Control(kOtherReasonText, "Edit", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, "", 67, y + 1, 225, 12));
    items.push_back(Text(-1, "Other Comments", 7, y + 20, 100, 8));
    // ES_WANTRETURN makes Enter start a new line here instead of pressing the default button,
    // which would send the form.
    items.push_back(
        Control(kComments, "Edit",
                WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, "", 7,
                y + 31, 285, 46));
    items.push_back(
        Control(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "Send to Quillon Works", 76, y + 84, 90, 14));
    items.push_back(
        Control(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "No Thanks", 172, y + 84, 60, 14));
    items.push_back(
        Text(kAnonymityText,
             "Your responses are completely anonymous, and cannot be tracked back to you.  They will "
             "not be be provided to any other organization or person.",
             7, y + 106, 285, 18, SS_CENTER));
    return items;
}

std::string ProgramIconPath() {
    char program[MAX_PATH] = {};
    // If this call fails the buffer stays empty, and the path becomes relative to the current
    // directory.
    GetModuleFileName(nullptr, program, MAX_PATH);
    return (std::filesystem::path(program).parent_path() / kProgramIconFile).string();
}

} // namespace

void Register() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    const HINSTANCE module = platform::ProgramModule();
    table.AddDialog(
        module, static_cast<int>(kSurveyDialog),
        Dialog("Corvane Ridge Trial Survey", 299, 324, WS_SYSMENU | WS_MINIMIZEBOX, SurveyControls()));
    table.AddDialog(
        module, static_cast<int>(kSendDialog),
        Dialog(
            "Send Feedback", 230, 44, 0,
            {Text(-1,
                  "Your responses are now being sent to Quillon Works.  This should only take a few seconds.",
                  36, 12, 186, 20)}));
    table.AddDialog(
        module, static_cast<int>(kAboutBox),
        Dialog("About TrialSurvey", 170, 44, WS_SYSMENU,
               {Text(-1, "TrialSurvey Version 1.0", 36, 12, 80, 8, SS_LEFT | SS_NOPREFIX),
                Control(IDOK, "Button", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK", 120, 24, 43, 14)}));
    table.AddString(module, kAboutItemText, "&About TrialSurvey...");
    const std::string icon = ProgramIconPath();
    // The icon and the bitmap share one number and one picture file; PaintProgramIcon needs the
    // bitmap entry.
    table.AddIcon(module, static_cast<int>(kProgramIcon), platform::ImageResource{.path = icon});
    table.AddBitmap(module, static_cast<int>(kProgramIcon), icon);
}

void PaintProgramIcon(HDC dc, int x, int y) {
    const HBITMAP picture = LoadBitmap(platform::ProgramModule(), MAKEINTRESOURCE(kProgramIcon));
    if (!picture)
        return;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, picture);
    TransparentBlt(dc, x, y, kProgramIconSize, kProgramIconSize, source, 0, 0, kProgramIconSize,
                   kProgramIconSize, RGB(255, 0, 255));
    // The picture must leave the memory DC before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(picture);
}

} // namespace FeedbackResources
