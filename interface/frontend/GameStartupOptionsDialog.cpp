/*
 * Lets the player pick a screen resolution and writes it to the profile. The dialog starts with
 * its resolution buttons disabled; OnInitDialog walks the display's modes, and each one that
 * matches the table enables its button through Visit, ModeFound and EnableMode. A click then goes
 * through OnCommand to Choose, which records the size and frees the OK button. A resolution chosen
 * beforehand skips the dialog but is stored in the same way.
 */
#include "interface/frontend/GameStartupOptionsDialog.h"

#include "foundation/KSApplication.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

#include <iterator>
#include <string>

namespace {

constexpr const char* kVideoSection = "Video";
constexpr const char* kWidthEntry = "ScreenWidth";
constexpr const char* kHeightEntry = "ScreenHeight";
constexpr const char* kGamePlaceholder = "%game%";

// Adds WS_CHILD alone; whether the button is visible, enabled or a tab stop is up to the caller's
// style.
platform::DialogItemTemplate OptionsButton(int id, const char* text, DWORD style, short x, short y, short cx,
                                           short cy) {
    return {.id = WORD(id),
            .className = "Button",
            .style = WS_CHILD | style,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// Starts disabled, so a resolution the display never reports cannot be picked.
platform::DialogItemTemplate ResolutionRadioButton(const GameStartupOptionsDialog::TableEntry& entry,
                                                   short y) {
    return OptionsButton(entry.radioButtonId, entry.name,
                         WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_AUTORADIOBUTTON, 20, y, 90, 10);
}

platform::DialogTemplate StartupOptionsTemplate() {
    platform::DialogTemplate dialog{
        .caption = "Startup Options",
        .cx = 200,
        .cy = 112,
        .fontName = "MS Sans Serif",
        .pointSize = 8,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        .items = {{.id = GameStartupOptionsDialog::kPromptId,
                   .className = "Static",
                   .style = WS_CHILD | WS_VISIBLE,
                   .text = "Before you run %game%, you must choose what resolution to run the game at:",
                   .x = 8,
                   .y = 8,
                   .cx = 184,
                   .cy = 18}}};
    const auto& table = GameStartupOptionsDialog::kResolutions;
    // The rows fall at 32, 46 and 60. A fourth table entry would land on 74, where the windowed
    // button sits, so the fixed positions below would have to move with it.
    for (std::size_t index = 0; index < std::size(table); ++index)
        dialog.items.push_back(ResolutionRadioButton(table[index], short(32 + 14 * index)));
    // Made without WS_VISIBLE, so it does not show when the dialog opens, though OnCommand handles
    // its id.
    dialog.items.push_back(OptionsButton(GameStartupOptionsDialog::kWindowedId, "DEBUG (recommended)",
                                         BS_AUTORADIOBUTTON, 20, 74, 90, 10));
    dialog.items.push_back(
        OptionsButton(IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 84, 92, 50, 14));
    dialog.items.push_back(
        OptionsButton(IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 142, 92, 50, 14));
    return dialog;
}

// The search goes on behind the inserted title, so a title that itself held the placeholder could
// not make the loop endless. In the prompt the placeholder is at 15; with the 13 letters of
// "Corvane Ridge" put in, the search resumes at 28.
void ReplaceGamePlaceholder(std::string& text, const std::string& title) {
    for (std::size_t at = text.find(kGamePlaceholder); at != std::string::npos;
         at = text.find(kGamePlaceholder, at + title.size()))
        text.replace(at, std::char_traits<char>::length(kGamePlaceholder), title);
}

} // namespace

void GameStartupOptionsDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId,
                                                  StartupOptionsTemplate());
}

ScreenResolution GameStartupOptionsDialog::ReadStoredResolution() {
    CWinApp* application = AfxGetApp();
    if (!application)
        return {};
    // The profile's answer is unsigned, and the casts bring a missing entry back to -1.
    return ScreenResolution{int(application->GetProfileInt(kVideoSection, kWidthEntry, -1)),
                            int(application->GetProfileInt(kVideoSection, kHeightEntry, -1))};
}

GameStartupOptionsDialog::GameStartupOptionsDialog(CWnd* parent) : CDialog(kDialogId, parent) {}

// An answer other than OK leaves the profile untouched and is passed to the caller as it came.
INT_PTR GameStartupOptionsDialog::DoModal() {
    if (!ChosenScreenResolution().IsChosen()) {
        const INT_PTR result = CDialog::DoModal();
        if (result != IDOK)
            return result;
    } else {
        // Copied so that GetResolution gives the right answer even though the dialog never opened.
        m_resolution = ChosenScreenResolution();
    }
    if (CWinApp* application = AfxGetApp()) {
        application->WriteProfileInt(kVideoSection, kWidthEntry, m_resolution.width);
        application->WriteProfileInt(kVideoSection, kHeightEntry, m_resolution.height);
    }
    return IDOK;
}

BOOL GameStartupOptionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The base call comes first, so the controls are ready when the enabler looks them up. The
    // enabler only lives for this call and is used by the enumeration on the next line.
    StartupOptionsVideoModeEnabler enabler(*this);
    GetDirectDraw().EnumDisplayModes(enabler);
    if (CWnd* prompt = GetDlgItem(kPromptId)) {
        CString text;
        prompt->GetWindowText(text);
        std::string prompted = text.GetString();
        const KSApplication* application = KSApplication::Instance();
        ReplaceGamePlaceholder(prompted, application ? application->GetTitle() : "");
        prompt->SetWindowText(prompted.c_str());
    }
    // A width of -1 means that nothing is chosen yet; OK then stays disabled until Choose is
    // called, so the dialog cannot be confirmed without a resolution.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_resolution.width != -1);
    return TRUE;
}

void GameStartupOptionsDialog::EnableMode(int tableIndex) {
    if (CWnd* button = GetDlgItem(kResolutions[tableIndex].radioButtonId))
        button->EnableWindow(TRUE);
}

void GameStartupOptionsDialog::Choose(int width, int height) {
    m_resolution = ScreenResolution{width, height};
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
}

BOOL GameStartupOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == kWindowedId) {
        // Windowed is stored as 0 by 0, which stays distinct from the -1 of no choice.
        Choose(0, 0);
        return TRUE;
    }
    // Ids outside the table, OK and Cancel among them, fall through to the base class, which ends
    // the dialog.
    for (const TableEntry& entry : kResolutions) {
        if (id == entry.radioButtonId) {
            Choose(entry.width, entry.height);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Size and depth must all match: 1024 by 768 at 16 bits gives index 1 and enables button 1060,
// while the same size at 32 bits is passed over. A mode listed more than once just enables its
// button again.
bool StartupOptionsVideoModeVisitor::Visit(const DDSURFACEDESC& mode) {
    const auto& table = GameStartupOptionsDialog::kResolutions;
    for (std::size_t index = 0; index < std::size(table); ++index) {
        if (int(mode.dwWidth) == table[index].width && int(mode.dwHeight) == table[index].height &&
            int(mode.ddpfPixelFormat.dwRGBBitCount) == table[index].depth)
            ModeFound(int(index));
    }
    return true;
}
