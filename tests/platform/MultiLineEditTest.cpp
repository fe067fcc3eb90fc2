/*
 * Checks the multi-line edit control inside a modeless dialog: typing, caret movement, wrapping
 * and scrolling. The fixture opens a fresh dialog for each test, and input goes in as keystrokes
 * that run through the dialog's message loop, so the dialog's own handling of Enter takes part.
 * Results are read back through the control's messages and scroll bar. The last test leaves the
 * window procedure aside and calls the line-breaking functions directly, with widths measured in
 * the control's font.
 */
#include "ModelessDialogFixture.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/EditLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;
using user::EditLine;

// Both ids differ from IDOK, so LastClicked can tell the button from the edits; it stays 0 until a
// button is clicked.
constexpr int kNotes = 100;
constexpr int kTitle = 101;
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// A notes box of three lines with its scroll bar, a one-line title and a default button.
platform::DialogTemplate NotesDialog() {
    // ES_WANTRETURN lets the notes keep Enter, which the dialog would otherwise turn into a press
    // of the default button. The notes lack ES_AUTOHSCROLL, so long lines wrap, while the title
    // has it and scrolls sideways.
    return platform::DialogTemplate{
        .caption = "Notes",
        .cx = 160,
        .cy = 80,
        .fontName = "MS Sans Serif",
        .pointSize = 8,
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
        .items = {
            {.id = kTitle,
             .className = "Edit",
             .style = kControl | WS_BORDER | ES_AUTOHSCROLL,
             .x = 7,
             .y = 7,
             .cx = 100,
             .cy = 12},
            {.id = kNotes,
             .className = "Edit",
             .style = kControl | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
             .x = 7,
             .y = 24,
             .cx = 100,
             .cy = 28},
            {.id = IDOK,
             .className = "Button",
             .style = kControl | BS_DEFPUSHBUTTON,
             .text = "OK",
             .x = 110,
             .y = 60,
             .cx = 43,
             .cy = 14},
        }};
}

class MultiLineEditTest : public ModelessDialogFixture {
protected:
    MultiLineEditTest() {
        Open(NotesDialog());
        RunDialog();
    }

    // Runs the dialog loop after the key, so its effect is complete on return. Keys that type
    // nothing, such as the arrows, leave the character at 0; Enter and Backspace pass theirs.
    void Press(UINT key, char character = 0) {
        InputInjector::PressKey(key, character);
        RunDialog();
    }
    void Type(const char* text) {
        InputInjector::TypeText(text);
        RunDialog();
    }
    std::string Text(int id) const {
        // Text beyond 511 characters would be cut off, so the texts compared must stay shorter.
        char text[512] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // Returns the end of the selection, which is the caret's place while nothing is selected. The
    // positions come back through pointers because the packed return value has just 16 bits for
    // each.
    DWORD Caret() const {
        DWORD start = 0;
        DWORD end = 0;
        SendDlgItemMessage(dialog, kNotes, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end));
        return end;
    }
    int FirstLineShown() const {
        // With SIF_POS, nPos is the one field filled in; it counts lines, so it is also the index
        // of the top line.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(Item(kNotes), SB_VERT, &info);
        return info.nPos;
    }
};

TEST_F(MultiLineEditTest, EnterBreaksTheLineInTheNotesButPressesTheDefaultButtonElsewhere) {
    SetFocus(Item(kNotes));
    Type("Line one");
    Press(VK_RETURN, '\r');
    Type("Line two");
    EXPECT_EQ(Text(kNotes), "Line one\r\nLine two");
    EXPECT_EQ(LastClicked(), 0);
    SetFocus(Item(kTitle));
    Press(VK_RETURN, '\r');
    EXPECT_EQ(LastClicked(), IDOK);
    EXPECT_EQ(Text(kTitle), "");
}

// The text is "abcdef\r\nab": the first line covers 0 to 6, the break takes 6 and 7, and the
// second line runs from 8 to 10. Up goes from 10 to 2, the same column. End gives 6, and Down
// stops at 10 because the second line is shorter. Left from 8 lands on 6, never on 7, between the
// two characters of the break. Backspace and Delete likewise remove both at once.
TEST_F(MultiLineEditTest, TheCaretStepsOverLineBreaksAndMovesByLines) {
    SetFocus(Item(kNotes));
    Type("abcdef");
    Press(VK_RETURN, '\r');
    Type("ab");
    Press(VK_UP);
    EXPECT_EQ(Caret(), 2u);
    Press(VK_END);
    EXPECT_EQ(Caret(), 6u);
    Press(VK_DOWN);
    EXPECT_EQ(Caret(), 10u);
    Press(VK_HOME);
    EXPECT_EQ(Caret(), 8u);
    Press(VK_LEFT);
    EXPECT_EQ(Caret(), 6u);
    Press(VK_RIGHT);
    EXPECT_EQ(Caret(), 8u);
    Press(VK_BACK, '\b');
    EXPECT_EQ(Text(kNotes), "abcdefab");
    Press(VK_RETURN, '\r');
    Press(VK_LEFT);
    Press(VK_DELETE);
    EXPECT_EQ(Text(kNotes), "abcdefab");
}

TEST_F(MultiLineEditTest, ALongTextWrapsAndTheViewFollowsTheCaretAndTheScrollBar) {
    const std::string text = "Orders for the second day: hold the ridge, screen the river crossings and "
                             "send the reserve north once the bridges are taken.";
    SetDlgItemText(dialog, kNotes, text.c_str());
    SendDlgItemMessage(dialog, kNotes, EM_SETSEL, text.size(), text.size());
    RunDialog();
    // With the caret at the end of the text this is the top line of the last page, the place to
    // which SB_BOTTOM must return.
    const int lastFirst = FirstLineShown();
    EXPECT_GT(lastFirst, 0);
    SendDlgItemMessage(dialog, kNotes, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(FirstLineShown(), 0);
    SendDlgItemMessage(dialog, kNotes, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(FirstLineShown(), 1);
    SendDlgItemMessage(dialog, kNotes, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(FirstLineShown(), lastFirst);
}

// Widths measured in the dialog font, so each case states where its lines must break.
TEST_F(MultiLineEditTest, LinesBreakAtLineBreaksAndBeforeTheWordThatPassesTheEdge) {
    const HDC dc = GetDC(Item(kNotes));
    // A fresh DC holds the default font, so without this the widths would not be those of the
    // dialog font.
    SelectObject(dc, reinterpret_cast<HFONT>(SendDlgItemMessage(dialog, kNotes, WM_GETFONT, 0, 0)));
    const auto width = [dc](const char* text) {
        SIZE extent{};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
        return static_cast<int>(extent.cx);
    };
    struct Case {
        std::string text;
        int width;
        bool wrap;
        std::vector<EditLine> lines;
    };
    // Each pair is a line's start and its end, the end exclusive. In the second case the breaks
    // lie at 3, 8 and 14, outside the lines, and the final one opens an empty line at 16. Spaces
    // stay on the line they follow even past the edge, so "alpha   beta" breaks at 8. A word wider
    // than the line is split, "abcdefgh" at 4, and a width of 0 still takes one character a line.
    // Without wrapping the width is ignored.
    const Case cases[] = {
        {"", 100, true, {{0, 0}}},
        {"one\r\ntwo\nthree\r\n", 1000, true, {{0, 3}, {5, 8}, {9, 14}, {16, 16}}},
        {"alpha beta gamma", width("alpha beta g"), true, {{0, 11}, {11, 16}}},
        {"alpha   beta", width("alpha"), true, {{0, 8}, {8, 12}}},
        {"abcdefgh", width("abcd"), true, {{0, 4}, {4, 8}}},
        {"abc", 0, true, {{0, 1}, {1, 2}, {2, 3}}},
        {"alpha beta gamma", width("alpha"), false, {{0, 16}}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(user::BreakEditLines(dc, test.text, test.width, test.wrap), test.lines) << test.text;
        // The position after the last character belongs to the last line, also when that line is
        // empty, as 16 does in the second case.
        EXPECT_EQ(user::EditLineOf(test.lines, static_cast<int>(test.text.size())),
                  static_cast<int>(test.lines.size()) - 1)
            << test.text;
    }
    ReleaseDC(Item(kNotes), dc);
}

} // namespace
