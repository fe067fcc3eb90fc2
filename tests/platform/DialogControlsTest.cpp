/*
 * Drives one dialog's buttons, check boxes, radio buttons and edit field with injected keys and
 * mouse input, then checks focus, check marks, selection and drawn pixels. The fixture opens the
 * same dialog for every test. Input is injected first and then worked off by RunDialog, so
 * expectations about its effect have to come after that call; changes of appearance made directly
 * are followed by Pump before pixels are read. The colour checks compare screen pixels with the
 * system colours at fixed offsets inside each control, which makes them depend on the marks'
 * sizes.
 */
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

constexpr int kSideGroupItem = 100;
constexpr int kBlueRadioItem = 101;
constexpr int kRedRadioItem = 102;
constexpr int kNeutralRadioItem = 103;
constexpr int kSoundCheckItem = 104;
constexpr int kMusicCheckItem = 105;
constexpr int kNameLabelItem = 106;
constexpr int kNameEditItem = 107;
constexpr int kHelpButtonItem = 108;

// Shared by all items below; what differs is the control kind, WS_TABSTOP for the Tab order and
// WS_GROUP for the arrow-key groups.
constexpr DWORD kItemStyle = WS_CHILD | WS_VISIBLE;

// Orders for a side: a group box around three radio buttons and two check boxes, a labelled name
// field and three push buttons, each with a mnemonic.
platform::DialogTemplate OrdersDialog() {
    // The order of the items carries meaning. WS_GROUP opens a group that lasts until the next
    // item with that style, so the three radio buttons form one, the two check boxes another, and
    // the label and field a third. A label's or group box's mnemonic passes on to the control that
    // follows it. Moving an item, or dropping a WS_GROUP, changes what the keyboard tests below
    // expect.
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
                                        {.id = kSideGroupItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_GROUPBOX | WS_GROUP,
                                         .text = "Si&de",
                                         .x = 7,
                                         .y = 7,
                                         .cx = 110,
                                         .cy = 70},
                                        {.id = kBlueRadioItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                                         .text = "&Blue",
                                         .x = 14,
                                         .y = 19,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kRedRadioItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_AUTORADIOBUTTON,
                                         .text = "&Red",
                                         .x = 14,
                                         .y = 31,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kNeutralRadioItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_AUTORADIOBUTTON,
                                         .text = "Neu&tral",
                                         .x = 14,
                                         .y = 43,
                                         .cx = 60,
                                         .cy = 10},
                                        {.id = kSoundCheckItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
                                         .text = "&Sound",
                                         .x = 14,
                                         .y = 58,
                                         .cx = 45,
                                         .cy = 10},
                                        {.id = kMusicCheckItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_AUTOCHECKBOX | WS_TABSTOP,
                                         .text = "&Music",
                                         .x = 62,
                                         .y = 58,
                                         .cx = 45,
                                         .cy = 10},
                                        {.id = kNameLabelItem,
                                         .className = "Static",
                                         .style = kItemStyle | SS_LEFT | WS_GROUP,
                                         .text = "&Name:",
                                         .x = 7,
                                         .y = 85,
                                         .cx = 30,
                                         .cy = 8},
                                        {.id = kNameEditItem,
                                         .className = "Edit",
                                         .style = kItemStyle | WS_BORDER | WS_TABSTOP,
                                         .x = 40,
                                         .y = 83,
                                         .cx = 77,
                                         .cy = 12},
                                        {.id = IDOK,
                                         .className = "Button",
                                         .style = kItemStyle | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                                         .text = "OK",
                                         .x = 140,
                                         .y = 7,
                                         .cx = 50,
                                         .cy = 14},
                                        {.id = IDCANCEL,
                                         .className = "Button",
                                         .style = kItemStyle | BS_PUSHBUTTON | WS_TABSTOP,
                                         .text = "Cancel",
                                         .x = 140,
                                         .y = 24,
                                         .cx = 50,
                                         .cy = 14},
                                        {.id = kHelpButtonItem,
                                         .className = "Button",
                                         .style = kItemStyle | BS_PUSHBUTTON | WS_TABSTOP,
                                         .text = "&Help",
                                         .x = 140,
                                         .y = 41,
                                         .cx = 50,
                                         .cy = 14},
                                    }};
}

// Opens the orders dialog before each test body and adds helpers for typing into it and reading
// its check marks.
class DialogControlsTest : public ModelessDialogFixture {
protected:
    // Blue is checked from the start, so the radio group already has a chosen member when a test
    // begins. The arrow-key test relies on it to see the mark leave Blue, and the drawing test to
    // find a dot.
    DialogControlsTest() {
        Open(OrdersDialog());
        CheckDlgButton(dialog, kBlueRadioItem, BST_CHECKED);
        RunDialog();
    }

    // Presses and releases one key, with Alt held around it if asked. Alt goes down before the key
    // and up after it, since the key counts as an Alt combination only while Alt is held; leaving
    // it down would turn the next plain letter into one too. RunDialog comes last so that the
    // whole sequence is handled before the caller checks anything.
    void Type(UINT key, bool alt = false) {
        if (alt)
            InputInjector::KeyDown(VK_MENU);
        InputInjector::PressKey(key);
        if (alt)
            InputInjector::KeyUp(VK_MENU);
        RunDialog();
    }

    // IsDlgButtonChecked can also report an indeterminate state, which counts as not checked here.
    bool Checked(int id) const { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
};

// The group box is first in the template, so it lies on top of the controls inside it: it must leave
// them showing.
TEST_F(DialogControlsTest, GroupBoxPaintsOnlyItsFrameAndLabel) {
    // Forces a full repaint, background included, so the pixels read afterwards show how the
    // overlapping controls settle among themselves.
    InvalidateRect(dialog, nullptr, TRUE);
    Pump();
    RECT box{};
    GetClientRect(Item(kSoundCheckItem), &box);
    const int middle = box.bottom / 2;
    // Column 6 is the middle of the 13 pixel wide square. Sound is unchecked, so no mark covers
    // its white ground; a group box that filled its inside would have painted over it.
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheckItem), 6, middle), GetSysColor(COLOR_WINDOW))
        << "the check box's white square shows";
    RECT group{};
    GetClientRect(Item(kSideGroupItem), &group);
    // The lower left corner belongs to the frame and lies well away from the label in the top
    // edge.
    EXPECT_NE(ScreenCapture::WindowPixel(Item(kSideGroupItem), 0, group.bottom - 1),
              GetSysColor(COLOR_BTNFACE))
        << "the frame is drawn";
}

TEST_F(DialogControlsTest, MnemonicsGoToTheirControlsWithAndWithoutAlt) {
    // One key press: where the focus is put before it, the key with or without Alt, and where the
    // focus has to be afterwards.
    struct Case {
        int focusFirst;
        UINT key;
        bool alt;
        int focusAfter;
    };
    // The cases run in order on one dialog. The focus is set anew for each, but check marks carry
    // over, and the expectations after the loop depend on that: 'R' checks Red, then 'T' moves the
    // mark to Neutral. 'S' occurs once; a second one would clear the Sound box again.
    const Case cases[] = {
        {IDOK, 'R', false, kRedRadioItem},           // a button takes no characters: the letter is a mnemonic
        {IDOK, 'N', false, kNameEditItem},           // a label hands its mnemonic to the control after it
        {kNameEditItem, 'S', true, kSoundCheckItem}, // with Alt, even from a field that takes characters
        {kNameEditItem, 'D', true, kBlueRadioItem},  // the group box's label also passes on
        {IDOK, 'T', false, kNeutralRadioItem},       // the mark may stand inside the word
    };
    for (const Case& test : cases) {
        SetFocus(Item(test.focusFirst));
        Type(test.key, test.alt);
        EXPECT_EQ(GetFocus(), Item(test.focusAfter)) << static_cast<char>(test.key);
    }
    // Reaching a radio button by its mnemonic checks it and clears the others of its group, so
    // Neutral, the target of the last case, is the one left.
    EXPECT_TRUE(Checked(kNeutralRadioItem));
    EXPECT_FALSE(Checked(kRedRadioItem));
    EXPECT_TRUE(Checked(kSoundCheckItem)) << "Alt+S clicked the check box";

    // A field that takes characters keeps plain letters; a push button's mnemonic clicks it.
    SetFocus(Item(kNameEditItem));
    // Without Alt the letter belongs to the field, although Sound has the same mnemonic. No Shift
    // is held, so key 'S' arrives as a lower-case "s".
    Type('S');
    EXPECT_EQ(GetFocus(), Item(kNameEditItem));
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kNameEditItem), "s");
    // Help is a push button, so its mnemonic shows up as a click, read through LastClicked, and
    // not as a focus change.
    Type('H', true);
    EXPECT_EQ(LastClicked(), kHelpButtonItem);
}

TEST_F(DialogControlsTest, ArrowKeysMoveAndCheckWithinARadioGroup) {
    // Walks the group as Blue, Red, Neutral, Blue and back to Neutral. Down and Right step
    // forward, Up steps back, and the mark follows the focus. The step from Neutral returns to
    // Blue instead of going on to Sound because Sound opens a new group.
    SetFocus(Item(kBlueRadioItem));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kRedRadioItem));
    EXPECT_TRUE(Checked(kRedRadioItem));
    EXPECT_FALSE(Checked(kBlueRadioItem));
    Type(VK_RIGHT);
    EXPECT_TRUE(Checked(kNeutralRadioItem));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kBlueRadioItem)) << "the group wraps round";
    Type(VK_UP);
    EXPECT_EQ(GetFocus(), Item(kNeutralRadioItem));

    // Check boxes move within their own group without changing.
    SetFocus(Item(kSoundCheckItem));
    // For check boxes an arrow key moves the focus alone; Music must not become checked by being
    // reached.
    Type(VK_RIGHT);
    EXPECT_EQ(GetFocus(), Item(kMusicCheckItem));
    EXPECT_FALSE(Checked(kMusicCheckItem));
    // A disabled member is passed over.
    EnableWindow(Item(kRedRadioItem), FALSE);
    // Red, the next in line, is disabled at this point, so Down has to carry on to Neutral.
    SetFocus(Item(kBlueRadioItem));
    Type(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(kNeutralRadioItem));
}

// The colours found in a control's client area.
std::set<COLORREF> ColoursIn(HWND control, RECT area) {
    // A set suffices, as callers ask whether a colour occurs and not where or how often. The area
    // is in the control's client coordinates, with right and bottom excluded.
    std::set<COLORREF> colours;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            colours.insert(ScreenCapture::WindowPixel(control, x, y));
    return colours;
}

TEST_F(DialogControlsTest, DisabledAndReadOnlyControlsLookSo) {
    RECT label{};
    GetClientRect(Item(kSoundCheckItem), &label);
    // Skips the 13 pixel square and the gap beside it, leaving the label. The sunken square is
    // itself drawn with the shadow and highlight colours, so including it would let the embossing
    // checks below pass for a label that is not embossed.
    label.left = 17;
    // Establishes that an enabled label does use the button text colour; otherwise its absence
    // after disabling would prove nothing.
    EXPECT_TRUE(ColoursIn(Item(kSoundCheckItem), label).contains(GetSysColor(COLOR_BTNTEXT)));
    EnableWindow(Item(kSoundCheckItem), FALSE);
    EnableWindow(Item(kNameLabelItem), FALSE);
    Pump();
    // The static label has no square in front of it, so its whole client area is examined.
    for (int id : {kSoundCheckItem, kNameLabelItem}) {
        RECT text{};
        GetClientRect(Item(id), &text);
        if (id == kSoundCheckItem)
            text.left = 17;
        const std::set<COLORREF> colours = ColoursIn(Item(id), text);
        EXPECT_FALSE(colours.contains(GetSysColor(COLOR_BTNTEXT))) << id;
        EXPECT_TRUE(colours.contains(GetSysColor(COLOR_3DSHADOW))) << id << ": the text is embossed";
        EXPECT_TRUE(colours.contains(GetSysColor(COLOR_3DHILIGHT))) << id;
    }
    // A field that cannot be changed lies on the dialog's colour.
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEditItem), 2, 2), GetSysColor(COLOR_WINDOW));
    // The field is empty, so the pixel at (2,2) shows its ground and not a letter.
    SendMessage(Item(kNameEditItem), EM_SETREADONLY, TRUE, 0);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEditItem), 2, 2), GetSysColor(COLOR_BTNFACE));
    // Read-only is taken back before the field is disabled, so that the grey ground seen next
    // comes from the disabled state alone.
    SendMessage(Item(kNameEditItem), EM_SETREADONLY, FALSE, 0);
    EnableWindow(Item(kNameEditItem), FALSE);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kNameEditItem), 2, 2), GetSysColor(COLOR_BTNFACE));
}

// A field that cannot be changed shows a name too long for it cut at a whole letter and ending in
// "...", its last dark stroke short of the field's edge, where the plain line would stop in the middle of
// a letter. Given the focus, the field shows the line itself again, for the caret to scroll through.
TEST_F(DialogControlsTest, AReadOnlyFieldEndsATooLongTextInAnEllipsisUntilItHasTheFocus) {
    const HWND field = Item(kNameEditItem);
    SetWindowText(field, "5th Company, 14th Drovanian Rifles of the Lanne Valley");
    SendMessage(field, EM_SETREADONLY, TRUE, 0);
    // The focus must be elsewhere for the shortened text to appear, so it is parked on Help.
    SetFocus(Item(kHelpButtonItem));
    Pump();
    RECT client{};
    GetClientRect(field, &client);
    // Finds the last column holding a dark pixel, one with red, green and blue all under 100, or
    // -1 if there is none. The limit lets the light edges of smoothed letters go uncounted.
    const auto rightmostInk = [&] {
        int rightmost = -1;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const COLORREF pixel = ScreenCapture::WindowPixel(field, x, y);
                if (GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100)
                    rightmost = std::max(rightmost, x);
            }
        return rightmost;
    };
    // Short of the last column means the text was ended before the edge. The check against the
    // middle then guards the other side: a field that shows nothing, giving -1, or cuts far too
    // early fails it.
    EXPECT_LT(rightmostInk(), client.right - 1);
    EXPECT_GT(rightmostInk(), client.right / 2);
    EXPECT_TRUE(
        ScreenCapture::SaveWindow(dialog, std::string(CORVANE_SCREENSHOT_DIR) + "/read_only_field.png"));
    SetFocus(field);
    Pump();
    // The whole line now runs on past the field and is clipped there, so ink reaches the last
    // column. This needs a letter of this very text to cross that column; with another text or
    // font a gap between letters could fall there.
    EXPECT_EQ(rightmostInk(), client.right - 1);
}

// Sunken three-dimensional marks and the dotted focus rectangle of the classic look.
TEST_F(DialogControlsTest, MarksAreSunkenAndTheFocusIsDotted) {
    RECT client{};
    GetClientRect(Item(kSoundCheckItem), &client);
    // The 13 pixel square is centred in the control's height: in a client area 16 high it starts
    // at (16 - 13) / 2 = 1. The three points below are its outer top left corner, the inner line
    // one pixel further in, and the bottom right corner at offset 12.
    const int boxTop = (client.bottom - 13) / 2;
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheckItem), 0, boxTop), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheckItem), 1, boxTop + 1),
              GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kSoundCheckItem), 12, boxTop + 12),
              GetSysColor(COLOR_3DHILIGHT));
    GetClientRect(Item(kBlueRadioItem), &client);
    // The round mark is 12 pixels across and centred the same way, (16 - 12) / 2 = 2 in a height
    // of 16. Offsets 4 and 11 touch its upper and right edges, and (5,5) is near its centre, where
    // the fixture's check on Blue puts the dot.
    const int radioTop = (client.bottom - 12) / 2;
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadioItem), 4, radioTop), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadioItem), 11, radioTop + 6),
              GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(kBlueRadioItem), 5, radioTop + 5),
              GetSysColor(COLOR_WINDOWTEXT))
        << "the checked dot";

    SetFocus(Item(IDCANCEL));
    Pump();
    GetClientRect(Item(IDCANCEL), &client);
    // The focus rectangle lies 4 pixels inside the button: its dots alternate along the top.
    const int y = 4;
    // The dots are compared with one another and not with fixed colours: columns 10 and 12 must
    // match and 11 must differ, whichever colour the pattern starts with. A solid line fails the
    // first comparison.
    const COLORREF first = ScreenCapture::WindowPixel(Item(IDCANCEL), 10, y);
    const COLORREF second = ScreenCapture::WindowPixel(Item(IDCANCEL), 11, y);
    EXPECT_NE(first, second);
    EXPECT_EQ(ScreenCapture::WindowPixel(Item(IDCANCEL), 12, y), first);
}

// A field selects by dragging and by double-clicking a word, and its caret blinks.
TEST_F(DialogControlsTest, TheFieldSelectsWithTheMouseAndItsCaretBlinks) {
    SetDlgItemText(dialog, kNameEditItem, "Blue force north");
    RECT field{};
    GetWindowRect(Item(kNameEditItem), &field);
    const int middle = (field.top + field.bottom) / 2;
    // Positions are on the screen, taken from the window rectangle. The drag starts 2 pixels
    // inside the left edge, before the first letter, and ends 40 pixels beyond the right edge, so
    // the field must go on following the mouse outside itself.
    InputInjector::PressButton(POINT{field.left + 2, middle});
    InputInjector::MoveMouse(POINT{field.right + 40, middle});
    InputInjector::ReleaseButton(POINT{field.right + 40, middle});
    RunDialog();
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(Item(kNameEditItem), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // "Blue force north" has 16 characters, so the drag selected all of it.
    EXPECT_EQ(end, 16u);
    // The mouse capture that keeps the drag alive outside the field must be given up when the
    // button is released.
    EXPECT_EQ(GetCapture(), nullptr);

    // "force" lies after "Blue ": double-click its middle.
    const HDC dc = GetDC(Item(kNameEditItem));
    // The field's own font has to be selected before measuring; a fresh DC holds another one and
    // its widths would put the click elsewhere.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(Item(kNameEditItem), WM_GETFONT, 0, 0)));
    SIZE before{};
    GetTextExtentPoint32(dc, "Blue fo", 7, &before);
    ReleaseDC(Item(kNameEditItem), dc);
    // The width of "Blue fo" plus the 2 pixel inset lands inside "force". The word covers
    // positions 5 to 10, so the space after it is not part of the selection.
    InputInjector::DoubleClick(POINT{field.left + 2 + before.cx, middle});
    RunDialog();
    SendMessage(Item(kNameEditItem), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 10u);

    // The caret at the end of the text shows, hides after the blink time and shows again.
    SendMessage(Item(kNameEditItem), EM_SETSEL, 16, 16);
    RunDialog();
    // Looks for the caret by its colour: the full text is measured in the field's font, and the
    // pixel just past its width is read at half height, where nothing but the caret is dark. The
    // measurement holds for this one text, so the field must still contain it unscrolled.
    const auto shows = [&] {
        const HDC measure = GetDC(Item(kNameEditItem));
        SelectObject(measure, reinterpret_cast<HFONT>(SendMessage(Item(kNameEditItem), WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32(measure, "Blue force north", 16, &text);
        ReleaseDC(Item(kNameEditItem), measure);
        RECT client{};
        GetClientRect(Item(kNameEditItem), &client);
        return ScreenCapture::WindowPixel(Item(kNameEditItem), 1 + text.cx, client.bottom / 2) ==
               GetSysColor(COLOR_WINDOWTEXT);
    };
    EXPECT_TRUE(shows());
    // Time is advanced on the session's clock, so nothing waits in reality. Each step of 530 flips
    // the caret once: shown, hidden, shown.
    platform::test::MessagePump::AdvanceClock(session.Clock(), 530);
    EXPECT_FALSE(shows());
    platform::test::MessagePump::AdvanceClock(session.Clock(), 530);
    EXPECT_TRUE(shows());
}

} // namespace
