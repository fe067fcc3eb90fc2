/*
 * Builds dialogs from templates in code and checks creation, focus, commands, number conversion,
 * editing, layout and drawing. The dialog procedures have no object to write to, so they report
 * through the file-wide dialogLog pointer, which the fixture aims at its own log and clears again
 * on the way out. Modal tests close themselves: the procedure posts itself a message that clicks
 * OK. Modeless tests create a visible dialog, act on its controls, and look at the recorded
 * commands or the control's state.
 */
#include "WindowFixture.h"

#include "platform/graphics/GdiText.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/DialogState.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::test::InputInjector;

constexpr int kNameLabelId = 100;
constexpr int kNameEditId = 101;
constexpr int kSoundCheckId = 102;
constexpr int kCountEditId = 103;

// The items' order is the Tab order, so the name field, the first tab stop, gets the initial focus
// and the Sound box follows it. `visible` is added to the style: the modeless tests mostly pass
// WS_VISIBLE, while the modal ones leave it at 0 and let the dialog box show itself.
platform::DialogTemplate OptionsDialog(DWORD visible = 0) {
    constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;
    return platform::DialogTemplate{.caption = "Options",
                                    .x = 20,
                                    .y = 20,
                                    .cx = 180,
                                    .cy = 80,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                             visible,
                                    .items = {
                                        {.id = kNameLabelId,
                                         .className = "Static",
                                         .style = kControl | SS_LEFT,
                                         .text = "Name:",
                                         .x = 7,
                                         .y = 9,
                                         .cx = 30,
                                         .cy = 8},
                                        {.id = kNameEditId,
                                         .className = "Edit",
                                         .style = kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                         .x = 40,
                                         .y = 7,
                                         .cx = 130,
                                         .cy = 12},
                                        {.id = kSoundCheckId,
                                         .className = "Button",
                                         .style = kControl | WS_TABSTOP | BS_AUTOCHECKBOX,
                                         .text = "Sound",
                                         .x = 7,
                                         .y = 26,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kCountEditId,
                                         .className = "Edit",
                                         .style = kControl | WS_BORDER | WS_TABSTOP,
                                         .x = 70,
                                         .y = 25,
                                         .cx = 40,
                                         .cy = 12},
                                        {.id = IDOK,
                                         .className = "Button",
                                         .style = kControl | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                         .text = "OK",
                                         .x = 66,
                                         .y = 60,
                                         .cx = 50,
                                         .cy = 14},
                                        {.id = IDCANCEL,
                                         .className = "Button",
                                         .style = kControl | WS_TABSTOP | BS_PUSHBUTTON,
                                         .text = "Cancel",
                                         .x = 122,
                                         .y = 60,
                                         .cx = 50,
                                         .cy = 14},
                                    }};
}

// What the dialog procedure of the tests saw, and what it is asked to do.
struct DialogLog {
    // Each entry is a whole wParam: the control's id in the low word and its notification code in
    // the high word. FontRecordingDialogProcedure stores font handles and flags here instead.
    std::vector<WPARAM> commands;
    // Begins as true so that a dialog which never got as far as its click fails the expectation
    // that the owner was disabled.
    bool ownerEnabledWhileShown = true;
    HWND owner = nullptr;
};
// Null outside a test. Whatever can run after the fixture is gone has to check it first.
DialogLog* dialogLog = nullptr;

// Lies in the range from WM_APP that is left to applications, so it cannot clash with a system
// message.
constexpr UINT kClickOk = WM_APP + 1;

// Plays the user of a modal dialog. Initialisation posts kClickOk instead of sending it, so the
// click happens once the modal loop runs and the owner is disabled. The click comes back as
// WM_COMMAND, which is recorded, and EndDialog then makes the id the result of the DialogBox call.
// Without this chain the call would never return.
INT_PTR TestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        PostMessage(dialog, kClickOk, 0, 0);
        return TRUE;
    case kClickOk:
        dialogLog->ownerEnabledWhileShown = IsWindowEnabled(dialogLog->owner) != FALSE;
        ModalDialogDriver::ClickItem(dialog, IDOK);
        return TRUE;
    case WM_COMMAND:
        dialogLog->commands.push_back(wParam);
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// Records commands only; modeless dialogs stay until destroyed.
INT_PTR RecordingDialogProcedure(HWND, UINT message, WPARAM wParam, LPARAM) {
    // The session destroys the dialogs after the test is gone.
    if (message == WM_COMMAND && dialogLog)
        dialogLog->commands.push_back(wParam);
    // Commands are recorded but reported as unhandled. TRUE for WM_INITDIALOG lets the dialog
    // manager give the first tab stop the focus, which the keyboard test relies on.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Supplies a visible owner window and a log that the dialog procedures can reach for the length of
// one test.
class DialogTest : public WindowFixture {
protected:
    DialogTest() {
        dialogLog = &log;
        log.owner = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400});
        Pump();
    }
    // Dialogs still open are destroyed later, after `log` has gone, and their procedures may yet
    // receive messages; the null pointer keeps those from writing into it.
    ~DialogTest() override { dialogLog = nullptr; }

    // Creates the dialog with the recording procedure and handles what creation queued, so focus
    // and painting have settled on return. The result can be null, which callers check where it
    // matters.
    HWND Modeless(const platform::DialogTemplate& dialog) {
        HWND window = CreateDialogIndirectParam(nullptr, &dialog, log.owner, &RecordingDialogProcedure, 0);
        Pump();
        return window;
    }

    // Looks for one notification from one control anywhere in the log, whatever came before or
    // after it.
    bool Commanded(int id, WORD code) const {
        for (WPARAM command : log.commands)
            if (LOWORD(command) == id && HIWORD(command) == code)
                return true;
        return false;
    }

    DialogLog log;
};

TEST_F(DialogTest, ModalDialogWhoseOkButtonIsClickedReturnsIdOkAndReenablesItsOwner) {
    const platform::DialogTemplate dialog = OptionsDialog();
    // The call runs its own message loop and returns once the procedure has ended the dialog, so
    // the expectations below see the state after closing.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialog, log.owner, &TestDialogProcedure, 0), IDOK);
    EXPECT_FALSE(log.ownerEnabledWhileShown);
    EXPECT_TRUE(IsWindowEnabled(log.owner));
    EXPECT_EQ(log.commands.back(), MAKEWPARAM(IDOK, BN_CLICKED));
}

TEST_F(DialogTest, ModalDialogFromTheResourceTableAndAMissingTemplate) {
    const HINSTANCE module = platform::LibraryModule("dialog-test");
    platform::ResourceTable::Instance().AddDialog(module, 300, OptionsDialog());
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(300), log.owner, &TestDialogProcedure, 0), IDOK);
    // Nothing is registered under 301. Failure is -1, distinct from any button id, and the owner
    // must not be left disabled by the attempt.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(301), log.owner, &TestDialogProcedure, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(log.owner));
    // The table is shared by the whole process, so the test's templates are taken out again.
    platform::ResourceTable::Instance().RemoveModule(module);
}

TEST_F(DialogTest, ModelessDialogControlsAreFoundByIdAndTheirTextsSet) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameLabelId), "Name:");
    EXPECT_TRUE(SetDlgItemText(dialog, kNameEditId, "Blue force"));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEditId), "Blue force");
    EXPECT_TRUE(SetDlgItemText(dialog, IDOK, "Accept"));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, IDOK), "Accept");
    // Setting the text from code notifies the parent just as typing does, with EN_UPDATE and
    // EN_CHANGE.
    EXPECT_TRUE(Commanded(kNameEditId, EN_UPDATE));
    EXPECT_TRUE(Commanded(kNameEditId, EN_CHANGE));
    // No control has the id 999: setting its text fails and reading it gives an empty string.
    EXPECT_FALSE(SetDlgItemText(dialog, 999, "none"));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, 999), "");
}

TEST_F(DialogTest, ItemNumbersConvertAsThePlatformDoes) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    BOOL translated = FALSE;
    // The value travels as an unsigned number, 4294967254 for -42; the last argument says it is to
    // be written with a sign.
    SetDlgItemInt(dialog, kCountEditId, static_cast<UINT>(-42), TRUE);
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kCountEditId), "-42");
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, kCountEditId, &translated, TRUE)), -42);
    EXPECT_TRUE(translated);
    // Read as unsigned, the text "-42" is not a number: the result is 0 and `translated` tells
    // this apart from a real 0.
    EXPECT_EQ(GetDlgItemInt(dialog, kCountEditId, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
    // Three ways to fail: characters after the digits, no digits at all, and a value beyond 32
    // bits.
    for (const char* text : {"12x", "", "99999999999"}) {
        SetDlgItemText(dialog, kCountEditId, text);
        GetDlgItemInt(dialog, kCountEditId, &translated, TRUE);
        EXPECT_FALSE(translated) << text;
    }
    // Above the signed maximum of 2147483647, so it survives the round trip only when written and
    // read as unsigned.
    SetDlgItemInt(dialog, kCountEditId, 4000000000u, FALSE);
    EXPECT_EQ(GetDlgItemInt(dialog, kCountEditId, &translated, FALSE), 4000000000u);
}

TEST_F(DialogTest, CheckBoxesFollowClicksAndCheckDlgButton) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSoundCheckId), BST_UNCHECKED);
    ModalDialogDriver::ClickItem(dialog, kSoundCheckId);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSoundCheckId), BST_CHECKED);
    EXPECT_TRUE(Commanded(kSoundCheckId, BN_CLICKED));
    // Sets the mark to a given state, where a click would toggle it. The BM_CLICK afterwards is
    // sent, not queued, so its effect can be read without pumping.
    CheckDlgButton(dialog, kSoundCheckId, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSoundCheckId), BST_UNCHECKED);
    SendDlgItemMessage(dialog, kSoundCheckId, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSoundCheckId), BST_CHECKED);
}

TEST_F(DialogTest, KeysTypeIntoTheFocusedEditTabMovesOnEnterAndEscapeCommand) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    HWND edit = GetDlgItem(dialog, kNameEditId);
    EXPECT_EQ(GetFocus(), edit);
    // The modeless dialog's keys go through IsDialogMessage as an application loop sends them.
    auto press = [&](UINT key, char character = 0) {
        // IsDialogMessage sees each message first and uses up Tab, Enter and Escape. What it
        // declines is translated and dispatched, which is how the letters reach the field.
        InputInjector::PressKey(key, character);
        MSG message{};
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
    };
    // A key press needs both the virtual key, which for a letter is its upper-case code, and the
    // character it yields: 'b' is sent as key 'B' with character 'b'.
    for (char character : std::string("Ab1"))
        press(static_cast<UINT>(std::toupper(character)), character);
    // Takes the "1" off again, leaving "Ab" with the caret at position 2, as the selection read
    // below confirms.
    press(VK_BACK, '\b');
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEditId), "Ab");
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    press(VK_TAB, '\t');
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSoundCheckId));
    // Typing has filled the log with edit notifications; emptying it lets the count of exactly two
    // below stand for Enter and Escape.
    log.commands.clear();
    // The focus is on the check box, so Enter goes to the default push button, OK. Escape yields
    // IDCANCEL.
    press(VK_RETURN, '\r');
    press(VK_ESCAPE, 27);
    ASSERT_EQ(log.commands.size(), 2u);
    EXPECT_EQ(LOWORD(log.commands[0]), IDOK);
    EXPECT_EQ(LOWORD(log.commands[1]), IDCANCEL);
}

TEST_F(DialogTest, EditSelectionLimitAndReplacement) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    HWND edit = GetDlgItem(dialog, kNameEditId);
    SetWindowText(edit, "Alpha Bravo");
    // An end of -1 means up to the end of the text: from 6 to 11 in "Alpha Bravo". With null
    // pointers EM_GETSEL returns both ends packed into one value.
    SendMessage(edit, EM_SETSEL, 6, -1);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(6, 11));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Charlie"));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEditId), "Alpha Charlie");
    // "Alpha Charlie" has 13 characters, so a limit of 15 leaves room for two. Of " Delta" the
    // space and the "D" go in, and EN_MAXTEXT reports that the rest was cut.
    SendMessage(edit, EM_LIMITTEXT, 15, 0);
    log.commands.clear();
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(" Delta"));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEditId), "Alpha Charlie D");
    EXPECT_TRUE(Commanded(kNameEditId, EN_MAXTEXT));
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    // Position and size convert separately, each rounded.
    RECT origin{66, 60, 66, 60};
    RECT extent{0, 0, 50, 14};
    ASSERT_TRUE(MapDialogRect(dialog, &origin));
    ASSERT_TRUE(MapDialogRect(dialog, &extent));
    // Adding the converted size to the converted position can differ from converting the far
    // corner. With base units of 6 x 13, top 60 is 97.5 and height 14 is 22.75, so the bottom edge
    // is 98 + 23 = 121, while 74 converted in one go gives 120.
    const RECT expected{origin.left, origin.top, origin.left + extent.right, origin.top + extent.bottom};
    RECT actual{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &actual);
    // Window rectangles are in screen coordinates. Passing the RECT as two points moves both
    // corners into the dialog's client area, where the expected values are.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
    RECT client{};
    GetClientRect(dialog, &client);
    // The template's 180 x 80 describes the client area; caption and frame come on top of it.
    RECT size{0, 0, 180, 80};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
}

// The templates were laid out for the classic dialog faces' base units: 6 x 13 at 8 points, and the
// system font's 8 x 16.
TEST_F(DialogTest, ClassicDialogFacesGiveTheirBaseUnits) {
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "MS Shell Dlg"}) {
        // The negative height asks for the size of the letters without internal leading: 8 points
        // at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11.
        const HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        const SIZE units = user::DialogBaseUnitsOf(font);
        EXPECT_EQ(units.cx, 6) << face;
        EXPECT_EQ(units.cy, 13) << face;
        DeleteObject(font);
    }
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));

    // An end-of-game letter of 361 x 333 dialog units keeps its designed size in pixels.
    platform::DialogTemplate letter = OptionsDialog(WS_VISIBLE);
    letter.fontName = "Microsoft Sans Serif";
    letter.cx = 361;
    letter.cy = 333;
    HWND dialog = Modeless(letter);
    RECT client{};
    GetClientRect(dialog, &client);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 361 * 6 / 4 = 541.5, rounded to 542, and 333 * 13 / 8 = 541.1, rounded to 541.
    EXPECT_EQ(client.right, 542);
    EXPECT_EQ(client.bottom, 541);
}

TEST_F(DialogTest, UnknownControlClassAndFontAreLeftOutWithoutHarm) {
    platform::DialogTemplate dialog = OptionsDialog(WS_VISIBLE);
    dialog.fontName = "No Such Face At All";
    dialog.items.push_back(
        {.id = 200, .className = "NoSuchControlClass", .style = WS_VISIBLE, .cx = 10, .cy = 10});
    HWND window = Modeless(dialog);
    ASSERT_NE(window, nullptr);
    // The item of unknown class is skipped while the other items are still created; neither it nor
    // the unknown font makes the dialog fail.
    EXPECT_EQ(GetDlgItem(window, 200), nullptr);
    EXPECT_NE(GetDlgItem(window, IDOK), nullptr);
}

// With no control to take it, the focus stays with the dialog, and keys come as key messages, not as
// the system keys of a window without focus.
TEST_F(DialogTest, ADialogWithoutTabStopsKeepsTheFocusItself) {
    platform::DialogTemplate dialog = OptionsDialog(WS_VISIBLE);
    // Keeps just the static label, which cannot take the focus.
    dialog.items.resize(1);
    HWND window = Modeless(dialog);
    EXPECT_EQ(GetFocus(), window);
    log.commands.clear();
    InputInjector::PressKey(VK_ESCAPE);
    MSG message{};
    // TranslateMessage can be left out here, as Escape is handled as a key and no character is
    // needed.
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(window, &message))
            DispatchMessage(&message);
    EXPECT_TRUE(Commanded(IDCANCEL, BN_CLICKED)) << "Escape reached the dialog manager as a key";
}

// Tab controls and track bars are drawn by no one here: they hold their text and style until a
// library replaces them.
TEST_F(DialogTest, TabControlsAndTrackBarsKeepTheirTextAndStyle) {
    platform::DialogTemplate dialog = OptionsDialog(WS_VISIBLE);
    dialog.items.push_back({.id = 201,
                            .className = "SysTabControl32",
                            .style = WS_VISIBLE | WS_TABSTOP | 0x40,
                            .text = "Pages",
                            .cx = 40,
                            .cy = 20});
    dialog.items.push_back({.id = 202,
                            .className = "msctls_trackbar32",
                            .style = WS_VISIBLE | 0x11,
                            .text = "Speed",
                            .cx = 40,
                            .cy = 10});
    HWND window = Modeless(dialog);
    for (const auto& [id, text, style] : {std::tuple{201, "Pages", WS_VISIBLE | WS_TABSTOP | 0x40},
                                          std::tuple{202, "Speed", WS_VISIBLE | 0x11}}) {
        const HWND control = GetDlgItem(window, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(ModalDialogDriver::ItemText(window, id), text);
        // The template items omit WS_CHILD and the dialog adds it; the other style bits must come
        // through unchanged.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)), style | WS_CHILD);
        // Even a control that draws nothing is given the dialog's font, so a library taking it
        // over later can ask for it.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)),
                  reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)));
    }
}

// The dialog procedure learns the template's font as the controls do, before WM_INITDIALOG.
INT_PTR FontRecordingDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Leaves a trace of the order: the font handle when WM_SETFONT arrives, then at initialisation
    // 1 if the dialog already answers with a font and 0 if not.
    if (message == WM_SETFONT)
        dialogLog->commands.push_back(wParam);
    if (message == WM_INITDIALOG)
        dialogLog->commands.push_back(SendMessage(dialog, WM_GETFONT, 0, 0) ? 1 : 0);
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(DialogTest, TheDialogIsSentItsTemplateFontBeforeItsInitialisation) {
    const platform::DialogTemplate dialog = OptionsDialog();
    HWND window = CreateDialogIndirectParam(nullptr, &dialog, log.owner, &FontRecordingDialogProcedure, 0);
    // Exactly two entries mean the font was sent once. Both messages are sent during creation, so
    // nothing has to be pumped first.
    ASSERT_EQ(log.commands.size(), 2u);
    EXPECT_EQ(log.commands[0], static_cast<WPARAM>(SendMessage(window, WM_GETFONT, 0, 0)));
    EXPECT_EQ(log.commands[1], 1u);
    platform::DialogTemplate systemFont = dialog;
    // The template still names a face and size, but without this style they are not used, and the
    // log holds just the 0 from initialisation.
    systemFont.style &= ~DS_SETFONT;
    log.commands.clear();
    CreateDialogIndirectParam(nullptr, &systemFont, log.owner, &FontRecordingDialogProcedure, 0);
    EXPECT_EQ(log.commands, std::vector<WPARAM>{0}) << "no font named, none sent";
}

// The client area of a control as the screen shows it, row by row.
std::vector<COLORREF> ShownPixels(HWND control) {
    // Pixel (x,y) ends up at index y * width + x. The screenshot test below recovers the column
    // from that index, so the row order must stay.
    RECT client{};
    GetClientRect(control, &client);
    std::vector<COLORREF> pixels;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            pixels.push_back(platform::test::ScreenCapture::WindowPixel(control, x, y));
    return pixels;
}

// The letters, smoothed at their edges, are the dark pixels on a field's light ground.
long DarkPixelsOf(const std::vector<COLORREF>& pixels) {
    // Dark means the three channels together are below 288, an average of 96 each, so pale
    // smoothing pixels at the letters' edges are not counted.
    return std::count_if(pixels.begin(), pixels.end(), [](COLORREF colour) {
        return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96;
    });
}

// The texts set show in the fields, and the check mark in the check box's square, not over its label.
TEST_F(DialogTest, SmallDialogScreenshot) {
    HWND dialog = Modeless(OptionsDialog(WS_VISIBLE));
    const HWND name = GetDlgItem(dialog, kNameEditId);
    const HWND sound = GetDlgItem(dialog, kSoundCheckId);
    const HWND count = GetDlgItem(dialog, kCountEditId);
    // No caret in the fields: only their texts are dark.
    SetFocus(sound);
    Pump();
    // Taken with the focus already on the check box, as in the later picture, so the focus marking
    // is the same in both and only the check mark can differ.
    const std::vector<COLORREF> unchecked = ShownPixels(sound);
    EXPECT_EQ(DarkPixelsOf(ShownPixels(name)), 0);
    EXPECT_EQ(DarkPixelsOf(ShownPixels(count)), 0);

    SetDlgItemText(dialog, kNameEditId, "Blue force");
    CheckDlgButton(dialog, kSoundCheckId, BST_CHECKED);
    SetDlgItemInt(dialog, kCountEditId, 12, FALSE);
    Pump();
    // Ten characters leave more ink than the two of "12", and the following check makes sure the
    // shorter text shows at all.
    EXPECT_GT(DarkPixelsOf(ShownPixels(name)), DarkPixelsOf(ShownPixels(count)));
    EXPECT_GT(DarkPixelsOf(ShownPixels(count)), 0);
    const std::vector<COLORREF> checked = ShownPixels(sound);
    RECT box{};
    GetClientRect(sound, &box);
    const int width = box.right;
    // The mark sits at the left in a square no wider than the control is high, so the client
    // height serves as the dividing column.
    const int squareWidth = box.bottom;
    int changedInSquare = 0;
    int changedBeside = 0;
    // The index modulo the width is the pixel's column. It selects which of the two counters
    // grows, and the comparison adds 1 for a changed pixel and 0 otherwise.
    for (std::size_t at = 0; at < checked.size(); ++at)
        (static_cast<int>(at) % width < squareWidth ? changedInSquare : changedBeside) +=
            checked[at] != unchecked[at];
    EXPECT_GT(changedInSquare, 0);
    EXPECT_EQ(changedBeside, 0);

    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    // The picture cannot be saved into a folder that does not exist; creating one that is already
    // there does no harm.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(dialog, (folder / "dialog.png").string()));
}

} // namespace
