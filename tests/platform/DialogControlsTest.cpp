#include "ModelessDialogFixture.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using platform::test::InputInjector;
using platform::test::ScreenCapture;

constexpr int kSideGroup = 100;
constexpr int kBlueRadio = 101;
constexpr int kRedRadio = 102;
constexpr int kNeutralRadio = 103;
constexpr int kSoundCheck = 104;
constexpr int kMusicCheck = 105;
constexpr int kNameLabel = 106;
constexpr int kNameEdit = 107;
constexpr int kHelpButton = 108;

constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;

// Orders for a side: a group box around three radio buttons and two check boxes, a labelled name
// field and three push buttons, each with a mnemonic.
platform::DialogTemplate OrdersDialog() {
    return platform::DialogTemplate{.caption = "Orders",
                                    .x = 10,
                                    .y = 10,
                                    .cx = 200,
                                    .cy = 120,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                             WS_VISIBLE,
                                    .items = {
                                        {.id = kSideGroup,
                                         .className = "Button",
                                         .style = kControl | BS_GROUPBOX | WS_GROUP,
                                         .text = "Si&de",
                                         .x = 7,
                                         .y = 7,
                                         .cx = 110,
                                         .cy = 70},
                                        {.id = kBlueRadio,
                                         .className = "Button",
                                         .style = kControl | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                                         .text = "&Blue",
                                         .x = 14,
                                         .y = 19,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kRedRadio,
                                         .className = "Button",
                                         .style = kControl | BS_AUTORADIOBUTTON,
                                         .text = "&Red",
                                         .x = 14,
                                         .y = 31,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kNeutralRadio,
                                         .className = "Button",
                                         .style = kControl | BS_AUTORADIOBUTTON,
                                         .text = "Neu&tral",
                                         .x = 14,
                                         .y = 43,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kSoundCheck,
                                         .className = "Button",
                                         .style = kControl | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
                                         .text = "&Sound",
                                         .x = 14,
                                         .y = 58,
                                         .cx = 45,
                                         .cy = 10},
                                        {.id = kMusicCheck,
                                         .className = "Button",
                                         .style = kControl | BS_AUTOCHECKBOX | WS_TABSTOP,
                                         .text = "&Music",
                                         .x = 62,
                                         .y = 58,
                                         .cx = 45,
                                         .cy = 10},
                                        {.id = kNameLabel,
                                         .className = "Static",
                                         .style = kControl | SS_LEFT | WS_GROUP,
                                         .text = "&Name:",
                                         .x = 7,
                                         .y = 85,
                                         .cx = 30,
                                         .cy = 8},
                                        {.id = kNameEdit,
                                         .className = "Edit",
                                         .style = kControl | WS_BORDER | WS_TABSTOP,
                                         .x = 40,
                                         .y = 83,
                                         .cx = 77,
                                         .cy = 12},
                                        {.id = IDOK,
                                         .className = "Button",
                                         .style = kControl | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                                         .text = "OK",
                                         .x = 140,
                                         .y = 7,
                                         .cx = 50,
                                         .cy = 14},
                                        {.id = IDCANCEL,
                                         .className = "Button",
                                         .style = kControl | BS_PUSHBUTTON | WS_TABSTOP,
                                         .text = "Cancel",
                                         .x = 140,
                                         .y = 24,
                                         .cx = 50,
                                         .cy = 14},
                                        {.id = kHelpButton,
                                         .className = "Button",
                                         .style = kControl | BS_PUSHBUTTON | WS_TABSTOP,
                                         .text = "&Help",
                                         .x = 140,
                                         .y = 41,
                                         .cx = 50,
                                         .cy = 14},
                                    }};
}

class DialogControlsTest : public ModelessDialogFixture {
protected:
    DialogControlsTest() {
        Open(OrdersDialog());
        CheckDlgButton(dialog, kBlueRadio, BST_CHECKED);
        RunDialog();
    }

    void Type(UINT key, bool alt = false) {
        if (alt)
            InputInjector::KeyDown(VK_MENU);
        InputInjector::PressKey(key);
        if (alt)
            InputInjector::KeyUp(VK_MENU);
        RunDialog();
    }

    bool Checked(int id) const { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
};

// The group box is first in the template, so it lies on top of the controls inside it: it must leave
// them showing.
TEST_F(DialogControlsTest, GroupBoxPaintsOnlyItsFrameAndLabel) {
    InvalidateRect(dialog, nullptr, TRUE);
    Pump();
    RECT box{};
    GetClientRect(Item(kSoundCheck), &box);
    const int middle = box.bottom / 2;
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheck), 6, middle), GetSysColor(COLOR_WINDOW))
        << "the check box's white square shows";
    RECT group{};
    GetClientRect(Item(kSideGroup), &group);
    EXPECT_NE(ScreenCapture::WindowPixel(Item(kSideGroup), 0, group.bottom - 1), GetSysColor(COLOR_BTNFACE))
        << "the frame is drawn";
}

TEST_F(DialogControlsTest, MnemonicsGoToTheirControlsWithAndWithoutAlt) {
    struct Case {
        int focusFirst;
        UINT key;
        bool alt;
        int focusAfter;
    };
    const Case cases[] = {
        {IDOK, 'R', false, kRedRadio},       // a button takes no characters: the letter is a mnemonic
        {IDOK, 'N', false, kNameEdit},       // a label hands its mnemonic to the control after it
        {kNameEdit, 'S', true, kSoundCheck}, // with Alt, even from a field that takes characters
        {kNameEdit, 'D', true, kBlueRadio},  // the group box's label also passes on
        {IDOK, 'T', false, kNeutralRadio},   // the mark may stand inside the word
    };
    for (const Case& test : cases) {
        SetFocus(Item(test.focusFirst));
        Type(test.key, test.alt);
        EXPECT_EQ(GetFocus(), Item(test.focusAfter)) << static_cast<char>(test.key);
    }
    EXPECT_TRUE(Checked(kNeutralRadio));
    EXPECT_FALSE(Checked(kRedRadio));
    EXPECT_TRUE(Checked(kSoundCheck)) << "Alt+S clicked the check box";

    // A field that takes characters keeps plain letters; a push button's mnemonic clicks it.
    SetFocus(Item(kNameEdit));
    Type('S');
    EXPECT_EQ(GetFocus(), Item(kNameEdit));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEdit), "s");
    Type('H', true);
    EXPECT_EQ(LastClicked(), kHelpButton);
}

TEST_F(DialogControlsTest, ArrowKeysMoveAndCheckWithinARadioGroup) {
    SetFocus(Item(kBlueRadio));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kRedRadio));
    EXPECT_TRUE(Checked(kRedRadio));
    EXPECT_FALSE(Checked(kBlueRadio));
    Type(VK_RIGHT);
    EXPECT_TRUE(Checked(kNeutralRadio));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kBlueRadio)) << "the group wraps round";
    Type(VK_UP);
    EXPECT_EQ(GetFocus(), Item(kNeutralRadio));

    // Check boxes move within their own group without changing.
    SetFocus(Item(kSoundCheck));
    Type(VK_RIGHT);
    EXPECT_EQ(GetFocus(), Item(kMusicCheck));
    EXPECT_FALSE(Checked(kMusicCheck));
    // A disabled member is passed over.
    EnableWindow(Item(kRedRadio), FALSE);
    SetFocus(Item(kBlueRadio));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kNeutralRadio));
}

// The colours found in a control's client area.
std::set<COLORREF> ColoursIn(HWND control, RECT area) {
    std::set<COLORREF> colours;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            colours.insert(ScreenCapture::WindowPixel(control, x, y));
    return colours;
}

TEST_F(DialogControlsTest, DisabledAndReadOnlyControlsLookSo) {
    RECT label{};
    GetClientRect(Item(kSoundCheck), &label);
    label.left = 17;
    EXPECT_TRUE(ColoursIn(Item(kSoundCheck), label).contains(GetSysColor(COLOR_BTNTEXT)));
    EnableWindow(Item(kSoundCheck), FALSE);
    EnableWindow(Item(kNameLabel), FALSE);
    Pump();
    for (int id : {kSoundCheck, kNameLabel}) {
        RECT text{};
        GetClientRect(Item(id), &text);
        if (id == kSoundCheck)
            text.left = 17;
        const std::set<COLORREF> colours = ColoursIn(Item(id), text);
        EXPECT_FALSE(colours.contains(GetSysColor(COLOR_BTNTEXT))) << id;
        EXPECT_TRUE(colours.contains(GetSysColor(COLOR_3DSHADOW))) << id << ": the text is embossed";
        EXPECT_TRUE(colours.contains(GetSysColor(COLOR_3DHILIGHT))) << id;
    }
    // A field that cannot be changed lies on the dialog's colour.
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEdit), 2, 2), GetSysColor(COLOR_WINDOW));
    SendMessage(Item(kNameEdit), EM_SETREADONLY, TRUE, 0);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEdit), 2, 2), GetSysColor(COLOR_BTNFACE));
    SendMessage(Item(kNameEdit), EM_SETREADONLY, FALSE, 0);
    EnableWindow(Item(kNameEdit), FALSE);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEdit), 2, 2), GetSysColor(COLOR_BTNFACE));
}

// Sunken three-dimensional marks and the dotted focus rectangle of the classic look.
TEST_F(DialogControlsTest, MarksAreSunkenAndTheFocusIsDotted) {
    RECT client{};
    GetClientRect(Item(kSoundCheck), &client);
    const int boxTop = (client.bottom - 13) / 2;
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheck), 0, boxTop), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheck), 1, boxTop + 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheck), 12, boxTop + 12), GetSysColor(COLOR_3DHILIGHT));
    GetClientRect(Item(kBlueRadio), &client);
    const int radioTop = (client.bottom - 12) / 2;
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadio), 4, radioTop), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadio), 11, radioTop + 6), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadio), 5, radioTop + 5), GetSysColor(COLOR_WINDOWTEXT))
        << "the checked dot";

    SetFocus(Item(IDCANCEL));
    Pump();
    GetClientRect(Item(IDCANCEL), &client);
    // The focus rectangle lies 4 pixels inside the button: its dots alternate along the top.
    const int y = 4;
    const COLORREF first = ScreenCapture::WindowPixel(Item(IDCANCEL), 10, y);
    const COLORREF second = ScreenCapture::WindowPixel(Item(IDCANCEL), 11, y);
    EXPECT_NE(first, second);
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(IDCANCEL), 12, y), first);
}

// A field selects by dragging and by double-clicking a word, and its caret blinks.
TEST_F(DialogControlsTest, TheFieldSelectsWithTheMouseAndItsCaretBlinks) {
    SetDlgItemText(dialog, kNameEdit, "Blue force north");
    RECT field{};
    GetWindowRect(Item(kNameEdit), &field);
    const int middle = (field.top + field.bottom) / 2;
    InputInjector::PressButton(POINT{field.left + 2, middle});
    InputInjector::MoveMouse(POINT{field.right + 40, middle});
    InputInjector::ReleaseButton(POINT{field.right + 40, middle});
    RunDialog();
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(Item(kNameEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 16u);
    EXPECT_EQ(GetCapture(), nullptr);

    // "force" lies after "Blue ": double-click its middle.
    const HDC dc = GetDC(Item(kNameEdit));
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(Item(kNameEdit), WM_GETFONT, 0, 0)));
    SIZE before{};
    GetTextExtentPoint32(dc, "Blue fo", 7, &before);
    ReleaseDC(Item(kNameEdit), dc);
    InputInjector::DoubleClick(POINT{field.left + 2 + before.cx, middle});
    RunDialog();
    SendMessage(Item(kNameEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 10u);

    // The caret at the end of the text shows, hides after the blink time and shows again.
    SendMessage(Item(kNameEdit), EM_SETSEL, 16, 16);
    RunDialog();
    const auto shows = [&] {
        const HDC measure = GetDC(Item(kNameEdit));
        SelectObject(measure, reinterpret_cast<HFONT>(SendMessage(Item(kNameEdit), WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32(measure, "Blue force north", 16, &text);
        ReleaseDC(Item(kNameEdit), measure);
        RECT client{};
        GetClientRect(Item(kNameEdit), &client);
        return ScreenCapture::WindowPixel(Item(kNameEdit), 1 + text.cx, client.bottom / 2) ==
               GetSysColor(COLOR_WINDOWTEXT);
    };
    EXPECT_TRUE(shows());
    platform::test::MessagePump::AdvanceClock(session.Clock(), 530);
    EXPECT_FALSE(shows());
    platform::test::MessagePump::AdvanceClock(session.Clock(), 530);
    EXPECT_TRUE(shows());
}

} // namespace
