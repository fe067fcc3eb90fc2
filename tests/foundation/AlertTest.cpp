/*
 * Drives the message boxes through their front classes and checks what the user sees and which
 * answer comes back. The fixture holds the Win32 implementations and a dialog driver; a test
 * queues a callback on the driver, then calls a front class, and the callback reads the box and
 * closes it so that the call can return. The last two tests use no fixture and cover what happens
 * without boxes and how a nested implementation hands back to the outer one.
 */
#include "MainWindowFixture.h"

#include "foundation/KSAlert.h"
#include "foundation/Win32Alert.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using platform::test::ScreenCapture;

// A point inside every icon the boxes draw and clear of its letter or cross.
constexpr int kIconX = 19;
constexpr int kIconY = 35;

class AlertTest : public MainWindowFixture {
protected:
    struct Seen {
        std::string caption;
        std::string text;
        HWND owner = nullptr;
        COLORREF icon = CLR_INVALID;
        // True when the box has an OK button and neither Cancel nor Yes.
        bool onlyOk = false;
    };

    // Shows the box through its front class and closes it with the button given.
    Seen ShowBox(const std::function<void()>& show, int button = IDOK) {
        Seen seen;
        // The callback must be queued before show runs, because show does not return until the box
        // is closed; the box is read before the click for the same reason, as the window is gone
        // afterwards.
        driver.Then([&](HWND box) {
            seen = Seen{ModalDialogDriver::Caption(box), ModalDialogDriver::BoxText(box), OwnerOf(box),
                        ScreenCapture::WindowPixel(box, kIconX, kIconY),
                        GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES)};
            ModalDialogDriver::ClickItem(box, button);
        });
        show();
        return seen;
    }

    Win32Alert alert;
    Win32Warning warning;
    Win32Info info;
    Win32AskSave askSave;
    ModalDialogDriver driver;
};

TEST_F(AlertTest, EachKindShowsAnOkBoxWithItsIconOwnedByTheMainWindow) {
    struct Case {
        const char* name;
        std::function<void()> show;
        COLORREF icon;
    };
    const Case cases[] = {
        {"alert", [] { KSAlert("The map file is damaged."); }, RGB(200, 0, 0)},
        {"warning", [] { KSWarning("The map file is damaged."); }, RGB(255, 210, 0)},
        {"info", [] { KSInfo("The map file is damaged."); }, RGB(0, 64, 192)},
    };
    for (const Case& test : cases) {
        const Seen seen = ShowBox(test.show);
        EXPECT_EQ(seen.caption, "Stormcrest") << test.name;
        EXPECT_EQ(seen.text, "The map file is damaged.") << test.name;
        EXPECT_EQ(seen.owner, mainWindow.m_hWnd) << test.name;
        EXPECT_EQ(seen.icon, test.icon) << test.name;
        EXPECT_TRUE(seen.onlyOk) << test.name;
    }
}

TEST_F(AlertTest, WithoutAMainWindowTheBoxHasNoOwner) {
    SetMainWindow(nullptr);
    EXPECT_EQ(ShowBox([] { KSInfo("Less than two points for MapLine"); }).owner, nullptr);
}

TEST_F(AlertTest, AskSaveAnswersYesTwoNoZeroAndCancelOne) {
    struct Case {
        int button;
        int answer;
    };
    for (const Case& test : {Case{IDYES, 2}, Case{IDNO, 0}, Case{IDCANCEL, 1}}) {
        // The answer starts at -1, which is none of the three results, so a box that leaves it
        // unwritten fails the check.
        int answer = -1;
        const Seen seen = ShowBox([&] { KSAskSave("Save the scenario?", answer); }, test.button);
        EXPECT_EQ(answer, test.answer) << test.button;
        EXPECT_EQ(seen.caption, "Stormcrest");
        EXPECT_EQ(seen.icon, RGB(0, 64, 192));
    }
}

// The close button sends the box the close command.
TEST_F(AlertTest, AskSaveClosedByTheCloseButtonIsCancel) {
    int answer = -1;
    driver.Then([](HWND box) { SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0); });
    KSAskSave("Save the scenario?", answer);
    EXPECT_EQ(answer, KSAskSave::kCancel);
}

TEST_F(AlertTest, BoxScreenshots) {
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    struct Picture {
        const char* file;
        std::function<void()> show;
    };
    const char* text = "The scenario has changed since it was last saved.";
    int answer = 0;
    // The braces matter for a single argument: KSAlert(text); would declare a new variable called
    // text instead of passing the string to a box.
    const Picture pictures[] = {
        {"alert_error.png", [&] { KSAlert{text}; }},
        {"alert_warning.png", [&] { KSWarning{text}; }},
        {"alert_info.png", [&] { KSInfo{text}; }},
        {"alert_ask_save.png", [&] { KSAskSave(text, answer); }},
    };
    for (const Picture& picture : pictures) {
        bool saved = false;
        driver.Then([&](HWND box) {
            saved = ScreenCapture::SaveWindow(box, (folder / picture.file).string());
            // Posting lets this callback return before the box handles the close.
            PostMessage(box, WM_CLOSE, 0, 0);
        });
        picture.show();
        EXPECT_TRUE(saved) << picture.file;
    }
}

// A plain TEST has no Win32 members, so the text goes to standard error with a line end, and the
// question answers cancel without waiting.
TEST(AlertFallbackTest, WithoutBoxesTextsGoToStandardErrorAndAskSaveCancels) {
    int answer = -1;
    testing::internal::CaptureStderr();
    KSWarning("The establishment is missing.");
    KSAskSave("Save the map?", answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The establishment is missing.\nSave the map?\n");
    EXPECT_EQ(answer, KSAskSave::kCancel);
}

TEST(AlertFallbackTest, AnInstalledImplementationStepsBackWhenItGoes) {
    AlertCapture outer(KSAlertImp::kWarning);
    {
        AlertCapture inner(KSAlertImp::kWarning);
        KSWarning("first");
        EXPECT_EQ(inner.texts, std::vector<std::string>{"first"});
    }
    // Once inner is gone, outer gets the warnings again; its list holds just "second", so "first"
    // did not reach it as well.
    KSWarning("second");
    EXPECT_EQ(outer.texts, std::vector<std::string>{"second"});
}

} // namespace
