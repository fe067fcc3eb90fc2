/*
 * Runs the whole survey program headlessly: its dialog, the boxes it puts up, the wait dialog and
 * the post to a loopback server. A test queues its actions on the driver first and then calls
 * RunProgram; an action that opens another modal window has to queue that window's action before
 * it presses the button. Results are read from the request the server got, the texts noted from
 * the boxes, the exit code and the settings. Two tests do without RunProgram, to try the wait
 * dialog and the survey id alone.
 */
#include "feedback/FeedbackResources.h"
#include "feedback/SendDialog.h"
#include "feedback/SendFeedbackThread.h"
#include "feedback/TrialSurveyApp.h"
#include "platform/settings/ProfileStore.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/feedback/LoopbackHttpServer.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/ScopedEnvironment.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace FeedbackResources;
using platform::test::InputInjector;
using platform::test::MessagePump;

constexpr const char* kSurveyCaption = "Corvane Ridge Trial Survey";
constexpr int kReasonControls[] = {kWhyNotLabel, 1010, 1011, 1012, 1019,         1013,
                                   1015,         1014, 1016, 1017, kOtherReason, kOtherReasonText};

using Box = ModalDialogDriver::ShownBox;

std::filesystem::path Screenshots() {
    const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "feedback";
    std::filesystem::create_directories(folder);
    return folder;
}

class SurveyDialogTest : public testing::Test {
protected:
    // The settings live in a folder of each test's own, so the store is closed at both ends to
    // keep one test's from reaching the next. The destructor's body runs while the folder and the
    // environment still stand.
    SurveyDialogTest() { ProfileStore::CloseCurrent(); }
    ~SurveyDialogTest() override { ProfileStore::CloseCurrent(); }

    // The program's settings file, as the game sees it.
    static ProfileStore& Settings() { return ProfileStore::Open("Quillon Works", "Corvane Ridge"); }

    // Runs the program through its dialog, driven by the actions queued; its exit code.
    int RunProgram() {
        EXPECT_TRUE(app.InitInstance());
        return app.Run();
    }

    // A click at the control's centre on the screen, handled before the next step.
    static void ClickAt(HWND dialog, int id) {
        ModalDialogDriver::ClickItem(dialog, id);
        MessagePump::UntilIdle();
    }
    static void Type(const char* text) {
        InputInjector::TypeText(text);
        MessagePump::UntilIdle();
    }
    static bool Ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    static std::vector<bool> ReasonsEnabled(HWND dialog) {
        std::vector<bool> enabled;
        for (const int id : kReasonControls)
            enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
        return enabled;
    }

    // Presses Send and answers the message box that follows with the button given, noting what it said.
    void SendAndAnswer(HWND dialog, int answer, Box& box) {
        // The answer is queued first, since the press is what brings up the box. What the box said
        // is written when it is answered, so the caller's Box must outlive the queued action.
        driver.Answer(box, answer);
        ModalDialogDriver::Press(dialog, IDOK);
    }

    // The action once a message box is on top: the wait dialog closes on the sender thread's word,
    // which comes in its own time.
    void WhenBoxShows(std::function<void(HWND)> action, int triesLeft = 100000) {
        driver.Then([this, action, triesLeft](HWND shown) {
            const bool box = GetDlgItem(shown, kNotBuying) == nullptr &&
                             ModalDialogDriver::Caption(shown) != "Send Feedback";
            if (box || triesLeft == 0)
                action(shown);
            else
                WhenBoxShows(action, triesLeft - 1);
        });
    }

    static void ChooseNotBuyingForTooFewBattles(HWND dialog) {
        // The choice comes first, as the reasons are disabled until it is made.
        ClickAt(dialog, kNotBuying);
        ClickAt(dialog, 1012);
    }

    // Presses Send and answers the confirmation; the wait dialog's picture is taken while it shows. The
    // result box is answered and noted.
    void SendAndConfirm(HWND dialog, int confirmAnswer, Box& confirmation, Box& result) {
        driver.Then([this, confirmAnswer, &confirmation, &result](HWND shown) {
            confirmation = {ModalDialogDriver::Caption(shown), ModalDialogDriver::BoxText(shown)};
            // Confirming with OK opens the wait dialog, so the actions for it and for the result
            // are queued before that press. With another answer nothing more is queued and the
            // result stays as it was.
            if (confirmAnswer == IDOK)
                WaitForResult(result);
            ModalDialogDriver::Press(shown, confirmAnswer);
        });
        ModalDialogDriver::Press(dialog, IDOK);
    }

    void WaitForResult(Box& result) {
        driver.Then([](HWND waiting) {
            waitCaption = ModalDialogDriver::Caption(waiting);
            waitText = ModalDialogDriver::ItemText(waiting, 0xFFFF);
            EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(
                waiting, (Screenshots() / "send_dialog.png").string()));
        });
        WhenBoxShows([&result](HWND box) {
            result = {ModalDialogDriver::Caption(box), ModalDialogDriver::BoxText(box)};
            ModalDialogDriver::Press(box, IDOK);
        });
    }

    // Goes through the settings, so it has to come before the run that sends. The host given
    // includes the server's port.
    static void UseServer(const std::string& host) {
        Settings().WriteProfileString("Feedback", "Server", host.c_str());
    }

    // Static, so the wait dialog's action needs no capture. They keep their text from one test to
    // the next, so they mean something only after a run that showed the dialog.
    static inline std::string waitCaption;
    static inline std::string waitText;

    // The order matters: the folder must exist before the environment names it, and both before
    // the app, so that the settings go to the test's own folder. Destruction runs in reverse.
    TempDir folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    platform::test::HeadlessSession session;
    ModalDialogDriver driver;
    TrialSurveyApp app;
};

TEST_F(SurveyDialogTest, TheReasonsTakeInputOnlyWhileNotGoingToBuyIsChosen) {
    const std::vector<bool> allOn(std::size(kReasonControls), true);
    const std::vector<bool> allOff(std::size(kReasonControls), false);
    std::vector<std::vector<bool>> seen;
    bool otherTickedAtStart = true;
    driver.Then([&](HWND dialog) {
        seen.push_back(ReasonsEnabled(dialog));
        otherTickedAtStart = Ticked(dialog, kOtherReason);
        ClickAt(dialog, kNotBuying);
        seen.push_back(ReasonsEnabled(dialog));
        ClickAt(dialog, kBuying);
        seen.push_back(ReasonsEnabled(dialog));
        ClickAt(dialog, kNotBuying);
        ClickAt(dialog, 1012);
        // The box for the other reason is not clicked: typing in its text field has to tick it.
        ClickAt(dialog, kOtherReasonText);
        Type("Too few campaigns");
        EXPECT_TRUE(Ticked(dialog, kOtherReason));
        ClickAt(dialog, kComments);
        Type("The river crossings are a fine puzzle, but the second day drags.");
        InputInjector::PressKey(VK_RETURN, '\r');
        Type("More night actions, please.");
        EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(
            dialog, (Screenshots() / "survey_dialog.png").string()));
        ClickAt(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(otherTickedAtStart);
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{allOff, allOn, allOff}));
    // The default of -1 comes back, so nothing was stored; the cast is there because GetProfileInt
    // gives an unsigned number.
    EXPECT_EQ(Settings().GetProfileInt("Feedback", "Sent", -1), static_cast<UINT>(-1));
}

TEST_F(SurveyDialogTest, EachMissingAnswerIsNamedAndTheDialogStays) {
    Box unchosen, noReason, noDescription;
    HWND focusAfterwards = nullptr;
    HWND otherReason = nullptr;
    driver.Then([&](HWND dialog) {
        // Each press meets the next gap: no choice, then no reason, then a reason without its
        // text. The dialog has to stay open for the next step to work.
        SendAndAnswer(dialog, IDOK, unchosen);
        ClickAt(dialog, kNotBuying);
        SendAndAnswer(dialog, IDOK, noReason);
        // "Other:" ticked by typing its reason, then the reason deleted again.
        ClickAt(dialog, kOtherReasonText);
        Type("x");
        InputInjector::PressKey(VK_BACK, '\b');
        MessagePump::UntilIdle();
        SendAndAnswer(dialog, IDOK, noDescription);
        // Read after the last box is answered: the focus has to be on the tick box, not on the
        // empty text field.
        focusAfterwards = GetFocus();
        otherReason = GetDlgItem(dialog, kOtherReason);
        ClickAt(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunProgram(), 0);
    const std::string caption = "Corvane Ridge Feedback";
    EXPECT_EQ(unchosen.caption, caption);
    EXPECT_EQ(unchosen.text, "Please indicate whether or not you intend to buy Corvane Ridge");
    EXPECT_EQ(noReason.caption, caption);
    EXPECT_EQ(noReason.text, "Please choose at least one reason that you don't want to buy Corvane Ridge");
    EXPECT_EQ(noDescription.caption, caption);
    EXPECT_EQ(noDescription.text,
              "Please describe the other reason that you don't want to buy Corvane Ridge");
    EXPECT_EQ(focusAfterwards, otherReason);
}

TEST_F(SurveyDialogTest, ASentSurveyPostsItsAnswersRecordsItsIdAndEndsWithFortyTwo) {
    // The survey was sent before, and the program is started again by hand: it keeps its id.
    Settings().WriteProfileInt("Feedback", "Sent", 42);
    LoopbackHttpServer server({.answer = "HTTP/1.0 200 OK\r\n\r\n"});
    UseServer(server.Host());
    Box confirmation, result;
    driver.Then([&](HWND dialog) {
        ChooseNotBuyingForTooFewBattles(dialog);
        SendAndConfirm(dialog, IDOK, confirmation, result);
    });
    const std::uint64_t start = session.Clock().Milliseconds();
    EXPECT_EQ(RunProgram(), TrialSurveyApp::kSentExitCode);
    EXPECT_GE(session.Clock().Milliseconds() - start, kMinimumSendTime);
    // Form encoding turns the spaces of the reason into plus signs and its slash into %2f; fields
    // left blank are sent empty.
    const std::string body = "feedbackid=0x2a&buy=no&why=Not+enough+battles%2fmaps&other=&comments=";
    const std::string& request = server.Request();
    EXPECT_EQ(request.substr(0, request.find("\r\n")),
              "POST /cgi-bin/cgiemail/Form_TrialSurvey.txt HTTP/1.0");
    EXPECT_EQ(request.substr(request.size() - body.size() - 4), "\r\n\r\n" + body);
    EXPECT_EQ(confirmation.caption, "Confirm Send Feedback");
    EXPECT_EQ(confirmation.text, "Make sure you are connected to the internet and click OK to continue.");
    EXPECT_EQ(waitCaption, "Send Feedback");
    EXPECT_EQ(waitText,
              "Your responses are now being sent to Quillon Works.  This should only take a few seconds.");
    EXPECT_EQ(result.caption, kSurveyCaption);
    EXPECT_EQ(result.text,
              "Your feedback has been successfully sent to Quillon Works.  Thank you for helping us "
              "improve our products!");
    EXPECT_EQ(Settings().GetProfileInt("Feedback", "Sent", 0), 42u);
}

TEST_F(SurveyDialogTest, AFreshSurveyRecordsTheIdItPosted) {
    LoopbackHttpServer server({.answer = "HTTP/1.1 204 No Content\r\n\r\n"});
    UseServer(server.Host());
    Box confirmation, result;
    driver.Then([&](HWND dialog) {
        ClickAt(dialog, kBuying);
        // A line break in the comments goes as its carriage return and line feed.
        ClickAt(dialog, kComments);
        Type("Good");
        InputInjector::PressKey(VK_RETURN, '\r');
        Type("game");
        SendAndConfirm(dialog, IDOK, confirmation, result);
    });
    EXPECT_EQ(RunProgram(), TrialSurveyApp::kSentExitCode);
    // The program draws the id itself, so the test reads it from the settings and looks for the
    // same one in the post.
    const auto id = static_cast<int>(Settings().GetProfileInt("Feedback", "Sent", 0));
    EXPECT_GT(id, 0);
    EXPECT_LT(id, 32768);
    char expected[128];
    // A doubled percent sign prints one, so an id of 42 gives 0x2a and the line break %0d%0a. With
    // the largest id, 32767, the text has 61 characters and fits the buffer.
    std::snprintf(expected, sizeof expected, "feedbackid=0x%x&buy=yes&why=&other=&comments=Good%%0d%%0agame",
                  id);
    const std::string& request = server.Request();
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), expected);
}

TEST_F(SurveyDialogTest, AFailedOrCancelledSendKeepsTheDialogAndLeavesSentAlone) {
    LoopbackHttpServer server({.answer = "HTTP/1.0 500 Internal Server Error\r\n\r\n"});
    UseServer(server.Host());
    Box cancelled, confirmation, result;
    bool stayed = false;
    driver.Then([&](HWND dialog) {
        ChooseNotBuyingForTooFewBattles(dialog);
        // The cancelled attempt comes first and leads to no wait dialog; the second reaches the
        // server, which serves one connection only, and comes back as a failure.
        SendAndConfirm(dialog, IDCANCEL, cancelled, result);
        SendAndConfirm(dialog, IDOK, confirmation, result);
        stayed = IsWindowVisible(dialog) != FALSE;
        ClickAt(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(cancelled.caption, "Confirm Send Feedback");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result.caption, kSurveyCaption);
    EXPECT_EQ(result.text, "Send of feedback failed!  Perhaps you are not connected to the internet?");
    EXPECT_NE(server.Request().find("feedbackid="), std::string::npos);
    EXPECT_EQ(Settings().GetProfileInt("Feedback", "Sent", 0), 0u);
}

TEST_F(SurveyDialogTest, AWaitDialogClosedBeforeTheSenderReportsGivesNoSendWhateverTheServerSays) {
    // RunProgram is not used here, so the test sets the key the settings are kept under before the
    // wait dialog looks up the server.
    app.SetRegistryKey("Quillon Works");
    LoopbackHttpServer server({.answer = "HTTP/1.0 200 OK\r\n\r\n"});
    UseServer(server.Host());
    // The program registers its dialogs at start; this test opens the wait dialog alone.
    FeedbackResources::Register();
    // As Escape does, before the sender can report.
    driver.Then([](HWND waiting) { SendMessage(waiting, WM_COMMAND, IDCANCEL, 0); });
    // False although the server answers 200: closing the wait dialog decides, and the later report
    // changes nothing.
    EXPECT_FALSE(SendDialog().Run("a=b"));
    // The sender goes on alone and reports to a window that is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This wait is in real time, and it gives the sender the chance to finish before the fixture
    // takes the session down.
    while (RunningSender::Count() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(RunningSender::Count(), 0);
    EXPECT_EQ(server.Request().substr(server.Request().size() - 3), "a=b");
}

TEST_F(SurveyDialogTest, TheSystemMenusLastItemShowsTheAboutBox) {
    Box about;
    driver.Then([&](HWND dialog) {
        const HMENU menu = GetSystemMenu(dialog, FALSE);
        ASSERT_NE(menu, nullptr);
        const int count = GetMenuItemCount(menu);
        // Two at the least: the item at count - 1 and the separator at count - 2, which has no
        // text, so GetMenuString gives 0 for it.
        ASSERT_GE(count, 2);
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&About TrialSurvey...");
        EXPECT_EQ(GetMenuItemID(menu, count - 1), kAboutCommand);
        EXPECT_EQ(GetMenuString(menu, static_cast<UINT>(count - 2), text, sizeof text, MF_BYPOSITION), 0)
            << "a separator before it";
        const LRESULT icon = SendMessage(dialog, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(SendMessage(dialog, WM_QUERYDRAGICON, 0, 0), icon);
        // Queued from inside the running action, before the system command below opens the box.
        driver.Then([&](HWND box) {
            about = {ModalDialogDriver::Caption(box), ModalDialogDriver::ItemText(box, 0xFFFF)};
            EXPECT_TRUE(
                platform::test::ScreenCapture::SaveWindow(box, (Screenshots() / "about_box.png").string()));
            ClickAt(box, IDOK);
        });
        SendMessage(dialog, WM_SYSCOMMAND, GetMenuItemID(menu, count - 1), 0);
        ClickAt(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(about.caption, "About TrialSurvey");
    EXPECT_EQ(about.text, "TrialSurvey Version 1.0");
}

TEST_F(SurveyDialogTest, TheSurveyIdIsTheOneStoredElseADrawThatIsNeverZero) {
    app.SetRegistryKey("Quillon Works");
    // A seed whose first draw is 0: the id is the draw after it.
    unsigned seed = 1;
    // Tries seeds from 1 up until the first draw, cut to 0-32767, is 0. The test itself uses up
    // that draw, so the seed is set again below.
    for (std::srand(seed); std::rand() % 32768 != 0; std::srand(++seed)) {
    }
    std::srand(seed);
    // Throws away the 0, so the next draw is the one the program should settle on.
    std::rand();
    const int secondDraw = std::rand() % 32768;
    // Back to the start of the same sequence, so SurveyId meets the 0 first and has to draw again.
    std::srand(seed);
    EXPECT_EQ(app.SurveyId(), secondDraw);
    EXPECT_NE(secondDraw, 0);
    // An id in the settings comes before a draw.
    app.WriteProfileInt("Feedback", "Sent", 1234);
    EXPECT_EQ(app.SurveyId(), 1234);
}

} // namespace
