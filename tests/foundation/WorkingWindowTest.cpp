/*
 * Tests the window that tells the player what long work is going on, both as a real dialog and as
 * a stack of nested displays. A display puts its title and text on the stack when it is built and
 * takes them off when it ends; the window then shows the display beneath, or goes away after the
 * last one. The dialog tests read titles, controls and screen pixels, while the stack test uses a
 * recorder that notes each call. The working window and the main window are shared by the whole
 * process, so the order in which they are set and displays end matters.
 */
#include "MainWindowFixture.h"

#include "foundation/KSWorkingWindow.h"
#include "foundation/KSWorkingWindowDisplay.h"
#include "foundation/Win32WorkingWindow.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class WorkingWindowTest : public MainWindowFixture {
protected:
    // Everything the player can see at one moment, with memberwise equality, so one expectation
    // checks the whole state and a stale field cannot slip by.
    struct Shown {
        std::string title;
        std::string text;
        std::string message;
        bool messageVisible;

        bool operator==(const Shown&) const = default;
    };

    // Read afresh on each use, because the dialog exists only while a display does and the handle
    // is null afterwards.
    HWND Dialog() const { return workingWindow.m_hWnd; }

    std::string ItemText(int id) const {
        char text[256];
        GetDlgItemText(Dialog(), id, text, sizeof text);
        return text;
    }

    Shown WhatShows() const {
        char title[256];
        GetWindowText(Dialog(), title, sizeof title);
        // A control counts as visible only if its parent windows are visible too, so
        // messageVisible is also false while the dialog itself is hidden.
        return Shown{title, ItemText(Win32WorkingWindow::kTextId), ItemText(Win32WorkingWindow::kMessageId),
                     IsWindowVisible(GetDlgItem(Dialog(), Win32WorkingWindow::kMessageId)) != FALSE};
    }

    Win32WorkingWindow workingWindow;
};

TEST_F(WorkingWindowTest, ShowsCentredOverTheMainWindowWhichStaysDisabledUntilTheLastDisplayEnds) {
    {
        KSWorkingWindowDisplay display("Loading", "Loading the map");
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(IsWindowVisible(Dialog()));
        EXPECT_EQ(OwnerOf(Dialog()), mainWindow.m_hWnd);
        EXPECT_FALSE(mainWindow.IsWindowEnabled());
        // Until a message is set, its control holds the initial "Working..." but stays hidden.
        EXPECT_EQ(WhatShows(), (Shown{"Loading", "Loading the map", "Working...", false}));
        RECT dialog{};
        RECT owner{};
        GetWindowRect(Dialog(), &dialog);
        mainWindow.GetWindowRect(&owner);
        // The sum of two opposite edges is twice the centre, so a difference of 1 allows the half
        // pixel lost when an odd space is halved.
        EXPECT_LE(std::abs((dialog.left + dialog.right) - (owner.left + owner.right)), 1);
        EXPECT_LE(std::abs((dialog.top + dialog.bottom) - (owner.top + owner.bottom)), 1);
    }
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(mainWindow.IsWindowEnabled());
}

TEST_F(WorkingWindowTest, AnInnerDisplayGivesBackTheOuterTitleTextAndLastMessage) {
    KSWorkingWindowDisplay outer("Saving", "Saving the game");
    {
        WorkingWindowDisplay inner("Loading", "Loading the map");
        inner.SetText("Reading terrain");
        EXPECT_EQ(WhatShows(), (Shown{"Loading", "Loading the map", "Reading terrain", true}));
    }
    // The outer display never set a message of its own.
    EXPECT_EQ(WhatShows(), (Shown{"Saving", "Saving the game", "Working...", true}));

    outer.SetText("Writing forces");
    {
        KSWorkingWindowDisplay inner("Loading", "Loading the map");
        EXPECT_EQ(WhatShows().title, "Loading");
    }
    EXPECT_EQ(WhatShows(), (Shown{"Saving", "Saving the game", "Writing forces", true}));
    // The outer display is still there, so the end of the inner ones must not have enabled the
    // main window.
    EXPECT_FALSE(mainWindow.IsWindowEnabled());
}

TEST_F(WorkingWindowTest, WithoutAMainWindowTheWindowShowsWithoutOwner) {
    // Takes away the main window before the display is built, leaving the dialog no window to
    // belong to.
    SetMainWindow(nullptr);
    KSWorkingWindowDisplay display("Loading", "Loading the map");
    EXPECT_TRUE(IsWindowVisible(Dialog()));
    EXPECT_EQ(OwnerOf(Dialog()), nullptr);
}

TEST_F(WorkingWindowTest, MessagePercentAppendsTheWholePercent) {
    struct Case {
        CKepFloat fraction;
        const char* shown;
    };
    const Case cases[] = {
        {CKepFloat::FromRaw(2048), "Saving (50%)"},
        {CKepFloat(0), "Saving (0%)"},
        {CKepFloat(1), "Saving (100%)"},
        // 100 x 1365 / 4096 = 33.33 and 100 x 4095 / 4096 = 99.98: the fraction is cut off.
        {CKepFloat::FromRaw(1365), "Saving (33%)"},
        {CKepFloat::FromRaw(4095), "Saving (99%)"},
    };
    KSWorkingWindowDisplay display("Saving", "Saving the game");
    for (const Case& test : cases) {
        workingWindow.SetMessagePercent("Saving", test.fraction);
        EXPECT_EQ(ItemText(Win32WorkingWindow::kMessageId), test.shown);
    }
}

// Long work keeps the interface thread busy between messages: each message must reach the screen as
// it is set, not when the work ends.
TEST_F(WorkingWindowTest, EachMessageReachesTheScreenAsItIsSet) {
    KSWorkingWindowDisplay display("Loading", "Loading the map");
    RECT message{};
    // Screen coordinates, as PresentedPixel expects. They are taken once, so the dialog must stay
    // where it is for the rest of the test.
    GetWindowRect(GetDlgItem(Dialog(), Win32WorkingWindow::kMessageId), &message);
    const auto presentedMessage = [&message] {
        std::vector<COLORREF> pixels;
        for (LONG y = message.top; y < message.bottom; ++y)
            for (LONG x = message.left; x < message.right; ++x)
                pixels.push_back(platform::test::ScreenCapture::PresentedPixel(x, y));
        return pixels;
    };
    std::vector<std::vector<COLORREF>> pictures;
    // Steps through 0, 25, 50, 75 and 100 percent. No messages are pumped between setting the text
    // and reading the pixels; pumping here would let a delayed repaint pass unnoticed.
    for (int step = 0; step <= 4; ++step) {
        workingWindow.SetMessagePercent("Reading terrain", CKepFloat(step) / CKepFloat(4));
        pictures.push_back(presentedMessage());
    }
    for (std::size_t step = 1; step < pictures.size(); ++step)
        EXPECT_NE(pictures[step], pictures[step - 1]) << step;
    // The last message goes through the display instead of straight to the window, to show that
    // this way repaints at once as well.
    display.SetText(MessageWithPercent("Building grids", CKepFloat(1)));
    EXPECT_EQ(ItemText(Win32WorkingWindow::kMessageId), "Building grids (100%)");
    EXPECT_NE(presentedMessage(), pictures.back());
}

TEST_F(WorkingWindowTest, EscapeLeavesTheWindowShowing) {
    KSWorkingWindowDisplay display("Loading", "Loading the map");
    // This is the command a dialog receives when Escape is pressed. Pumping until idle afterwards
    // gives a posted close the chance to take effect before the check.
    SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::test::MessagePump::UntilIdle();
    EXPECT_TRUE(IsWindowVisible(Dialog()));
}

// The text's letters, smoothed at their edges, are the dark pixels on the dialog's light face.
bool IsDark(COLORREF colour) {
    // Dark means that the three channels average below 96.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96;
}

// The text and the message show on the dialog's face, and an inner display's other text shows
// in their place until it ends.
TEST_F(WorkingWindowTest, WorkingWindowScreenshot) {
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const auto shown = [this](int id) {
        const HWND item = GetDlgItem(Dialog(), id);
        RECT client{};
        GetClientRect(item, &client);
        std::vector<COLORREF> pixels;
        for (LONG y = 0; y < client.bottom; ++y)
            for (LONG x = 0; x < client.right; ++x)
                pixels.push_back(platform::test::ScreenCapture::WindowPixel(item, x, y));
        return pixels;
    };
    const auto darkPixels = [](const std::vector<COLORREF>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), IsDark);
    };
    KSWorkingWindowDisplay display("Loading", "Loading the map");
    display.SetText("Reading terrain (40%)");
    // Lets outstanding paint messages run, so that the pictures show finished text.
    platform::test::MessagePump::UntilIdle();
    const std::vector<COLORREF> text = shown(Win32WorkingWindow::kTextId);
    const std::vector<COLORREF> message = shown(Win32WorkingWindow::kMessageId);
    EXPECT_GT(darkPixels(text), 0);
    EXPECT_GT(darkPixels(message), 0);
    // The corner pixel is plain background, which confirms that the dialog is painted in the
    // system's face colour.
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(Dialog(), 0, 0), GetSysColor(COLOR_BTNFACE));
    {
        KSWorkingWindowDisplay inner("Saving", "Saving the game");
        inner.SetText("Writing forces");
        platform::test::MessagePump::UntilIdle();
        EXPECT_NE(shown(Win32WorkingWindow::kTextId), text);
        EXPECT_NE(shown(Win32WorkingWindow::kMessageId), message);
    }
    platform::test::MessagePump::UntilIdle();
    // Compares pixel by pixel: the outer text and message must come back exactly, with nothing
    // left over from the inner ones.
    EXPECT_EQ(shown(Win32WorkingWindow::kTextId), text);
    EXPECT_EQ(shown(Win32WorkingWindow::kMessageId), message);
    EXPECT_TRUE(
        platform::test::ScreenCapture::SaveWindow(Dialog(), (folder / "working_window.png").string()));
}

// Writes down what the stack asks of it.
class RecordingWorkingWindow : public KSWorkingWindow {
public:
    void Hide() override { calls.push_back("hide"); }
    void Show() override { calls.push_back("show"); }
    void SetTitle(const std::string& title, const std::string& text) override {
        calls.push_back("title " + title + ": " + text);
    }
    void SetMessage(const std::string& message) override { calls.push_back("message " + message); }

    std::vector<std::string> calls;
};

// A console tool has no working window: the displays keep their stack and show nothing. A window set
// later finds the stack as the displays left it.
TEST(WorkingStackTest, WithoutAWorkingWindowDisplaysShowNothing) {
    // Declared ahead of the displays so that it outlives them; the outer one still calls it as it
    // ends.
    RecordingWorkingWindow window;
    SetWorkingWindow(nullptr);
    {
        KSWorkingWindowDisplay outer("Saving", "Saving the game");
        outer.SetText("Writing forces");
        {
            KSWorkingWindowDisplay inner("Loading", "Loading the map");
            inner.SetText("Reading terrain");
            EXPECT_EQ(window.calls, std::vector<std::string>{});
            // Set while both displays are on the stack. Setting it makes no call of its own; the
            // end of the inner display then sends the outer title and message, including the text
            // set while there was no window.
            SetWorkingWindow(&window);
        }
        EXPECT_EQ(window.calls,
                  (std::vector<std::string>{"title Saving: Saving the game", "message Writing forces"}));
    }
    EXPECT_EQ(window.calls.back(), "hide");
    // Clears the shared pointer before the local recorder goes out of scope.
    SetWorkingWindow(nullptr);
}

} // namespace
