/*
 * Drives the start window with injected mouse input and a clock the test moves by hand, then reads
 * back its state, sounds and commands. The fixture opens the window under a parent that logs
 * commands, while the window adds its sounds to a vector. The helpers pump messages after each
 * input, so that it has been handled before a test looks at the result. Tests that need the state
 * in the middle of a click hang an action on the parent's command, which runs before the click is
 * finished.
 */
#include "interface/frontend/StartupWindow.h"
#include "interface/frontend/CGameControl.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using platform::test::InputInjector;
using platform::test::MessagePump;

// Keeps the sounds it is asked to play instead of playing them.
class ListeningStartupWindow : public StartupWindow {
public:
    // Keeps a reference, so the vector must outlive the window.
    explicit ListeningStartupWindow(std::vector<int>& sounds) : m_sounds(sounds) {}

protected:
    void PlaySound(int sound) override { m_sounds.push_back(sound); }

private:
    std::vector<int>& m_sounds;
};

// The start window's parent, 800 x 600 at the screen's corner: it keeps the commands it receives and
// runs the test's action for one of them.
class CommandParent : public CWnd {
public:
    std::vector<UINT> commands;
    // May stay empty; OnCommand tests it first, since calling an empty std::function throws.
    std::function<void(UINT)> onCommand;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // Logged before the action runs, so a command is kept even when its action destroys the
        // window that sent it.
        commands.push_back(LOWORD(wParam));
        if (onCommand)
            onCommand(LOWORD(wParam));
        return TRUE;
    }
};

class StartupWindowTest : public FrontEndFixture {
protected:
    StartupWindowTest() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &::DefWindowProc;
        windowClass.lpszClassName = "StartupWindowTestParent";
        RegisterClass(&windowClass);
        parent.CreateEx(0, "StartupWindowTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                        nullptr, nullptr);
        window = new ListeningStartupWindow(sounds);
        EXPECT_TRUE(window->Create(&parent));
        // Kept apart from the object because a test may close the window itself. The handle can
        // still be asked about when the pointer may no longer be used.
        hwnd = window->GetSafeHwnd();
        Pump();
        // Drops whatever was played while the window opened, so each test counts from an empty
        // list.
        sounds.clear();
    }
    ~StartupWindowTest() override {
        if (IsWindow(hwnd))
            window->DestroyWindow();
        parent.DestroyWindow();
        Pump();
    }

    void MoveTo(POINT point) {
        InputInjector::MoveMouse(point);
        Pump();
    }
    void ClickAt(POINT point) {
        // The pointer arrives first, so a click on a button not yet hovered also leaves a hover
        // sound in the list.
        MoveTo(point);
        InputInjector::Click(point);
        Pump();
    }
    // The radio sounds of the ticks, as the C random sequence from the seed picks them.
    static std::vector<int> ExpectedRadio(unsigned seed, int ticks) {
        // Repeats the window's draws in the same order: the first tick takes one number and plays
        // it modulo 5. Each later tick takes one number as a gate and a second only when the gate
        // opens, which 5 of the 256 low byte values do (0 to 4). One extra or missing draw shifts
        // everything after it.
        std::srand(seed);
        std::vector<int> expected{std::rand() % 5};
        for (int tick = 1; tick < ticks; ++tick)
            if ((std::rand() & 255) <= 4)
                expected.push_back(std::rand() % 5);
        return expected;
    }

    CommandParent parent;
    std::vector<int> sounds;
    ListeningStartupWindow* window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(StartupWindowTest, HotAreasAreTheLitPicturesWithTheButtonsPressedPicturesForAboutAndQuit) {
    EXPECT_EQ(window->GetOrigin(), CPoint(0, 0));
    EXPECT_EQ(window->GetHotArea(StartupWindow::kNew), CRect(158, 264, 222, 312));
    EXPECT_EQ(window->GetHotArea(StartupWindow::kJoin), CRect(228, 428, 292, 476));
    // The area is 82 rows high, 395 to 477, of which the highlight takes the lower 48, from 429.
    EXPECT_EQ(window->GetHotArea(StartupWindow::kAbout), CRect(578, 395, 647, 477));
    EXPECT_EQ(window->GetHotArea(StartupWindow::kQuit), CRect(660, 395, 724, 477));
    EXPECT_TRUE(window->GetHotArea(5).IsRectEmpty());
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(CORVANE_SCREENSHOT_DIR "/start_window.png"));
}

// About's and quit's areas reach up over their pressed pictures; their highlights stay where they are.
TEST_F(StartupWindowTest, AHighlightIsDrawnAtItsOwnPlaceNotAtTheTopOfItsArea) {
    using platform::test::ScreenCapture;
    const auto column = [](int x, int top, int bottom) {
        std::vector<COLORREF> pixels;
        for (int y = top; y < bottom; ++y)
            pixels.push_back(ScreenCapture::ScreenPixel(x, y));
        return pixels;
    };
    for (const auto& [x, y] : {std::pair{612, 450}, std::pair{692, 450}}) {
        // A point outside both areas, so the columns are first read unlit and the previous
        // button's highlight is gone.
        MoveTo({400, 560});
        const std::vector<COLORREF> above = column(x, 395, 429);
        const std::vector<COLORREF> below = column(x, 429, 477);
        MoveTo({x, y});
        EXPECT_EQ(column(x, 395, 429), above) << x;
        EXPECT_NE(column(x, 429, 477), below) << x;
    }
}

TEST_F(StartupWindowTest, EachNewButtonUnderThePointerTicksOnceAndMovingOffIsSilent) {
    MoveTo({190, 288});
    EXPECT_EQ(window->GetHoveredButton(), StartupWindow::kNew);
    // Still inside the new button's area, which ends at 222 and 312, so no second sound is due.
    MoveTo({200, 300});
    MoveTo({267, 314});
    EXPECT_EQ(window->GetHoveredButton(), StartupWindow::kLoad);
    MoveTo({40, 40});
    EXPECT_EQ(window->GetHoveredButton(), -1);
    MoveTo({620, 400});
    EXPECT_EQ(window->GetHoveredButton(), StartupWindow::kAbout) << "over the about button's pressed picture";
    EXPECT_EQ(sounds, (std::vector<int>{StartupWindow::kHoverSound, StartupWindow::kHoverSound,
                                        StartupWindow::kHoverSound}));
    // Adds another hover sound, but the list has been compared already; this move is only for the
    // picture.
    MoveTo({190, 288});
    EXPECT_TRUE(
        platform::test::ScreenCapture::SaveScreen(CORVANE_SCREENSHOT_DIR "/start_window_hover_new.png"));
}

TEST_F(StartupWindowTest, ButtonsAreCommandsToTheParentAndEmptySpaceIsNothing) {
    InputInjector::Click({40, 40});
    Pump();
    EXPECT_TRUE(parent.commands.empty());
    for (const POINT point : {POINT{190, 288}, POINT{267, 314}, POINT{291, 383}, POINT{260, 452}})
        ClickAt(point);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{1001, 1002, 1003, 1004}));
    // Hover sounds share the list, so the click sounds are counted rather than the whole list
    // compared.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), StartupWindow::kClickSound), 4);
    EXPECT_EQ(window->GetBusyCount(), 0);
}

// While the about box is open the window is busy: its pressed picture shows, the radio is quiet and
// the pointer changes nothing.
TEST_F(StartupWindowTest, AboutShowsItsPressedPictureWhileItsBoxIsOpen) {
    // This and the busy count start at values the checks below reject, so an action that never ran
    // fails the test.
    int pressedDuring = -1;
    int busyDuring = 0;
    std::size_t soundsDuring = 0;
    int hoveredDuring = 0;
    // Stands in for the open box: it runs inside the command, moves the clock and pumps messages
    // while the click is still waiting for it to return.
    parent.onCommand = [&](UINT id) {
        if (id != CGameControl::kAboutCommand)
            return;
        pressedDuring = window->GetPressedPicture();
        busyDuring = window->GetBusyCount();
        // The hover and click sounds of the click itself are already in the list, so only what is
        // added from here on counts.
        const std::size_t before = sounds.size();
        MessagePump::AdvanceClock(session.Clock(), 2000);
        InputInjector::MoveMouse({190, 288});
        MessagePump::UntilIdle();
        soundsDuring = sounds.size() - before;
        hoveredDuring = window->GetHoveredButton();
    };
    ClickAt({600, 450});
    EXPECT_EQ(parent.commands, std::vector<UINT>{CGameControl::kAboutCommand});
    // The pressed picture is 0 for about and 2 for quit, and -1 when none shows.
    EXPECT_EQ(pressedDuring, 0);
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(soundsDuring, 0u);
    EXPECT_EQ(hoveredDuring, StartupWindow::kAbout);
    EXPECT_EQ(window->GetPressedPicture(), -1);
    EXPECT_EQ(window->GetBusyCount(), 0);
}

// Quit closes the window from inside its own click: the object outlives its window until the click
// is done.
TEST_F(StartupWindowTest, QuitShowsItsPressedPictureAndTheWindowMayCloseUnderIt) {
    int pressedDuring = -1;
    parent.onCommand = [&](UINT id) {
        // Read before the window is destroyed, while the object can still be asked.
        pressedDuring = window->GetPressedPicture();
        if (id == CGameControl::kQuitCommand)
            window->DestroyWindow();
    };
    ClickAt({690, 450});
    EXPECT_EQ(parent.commands, std::vector<UINT>{CGameControl::kQuitCommand});
    EXPECT_EQ(pressedDuring, 2);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(StartupWindowTest, RadioChatterPlaysOnTheFirstTickThenFiveTimesIn256) {
    constexpr unsigned kSeed = 53;
    constexpr int kTicks = 600;
    std::srand(kSeed);
    MessagePump::AdvanceClock(session.Clock(), std::uint64_t(kTicks) * StartupWindow::kRadioPeriod);
    // Worked out after the clock has moved, because it seeds and uses up the same random sequence
    // the window draws from.
    const std::vector<int> expected = ExpectedRadio(kSeed, kTicks);
    EXPECT_EQ(sounds, expected);
    // Guards against a seed that proves little: 600 ticks should give about 1 + 599 * 5 / 256, or
    // 12 to 13 sounds.
    EXPECT_GT(expected.size(), 3u);
    EXPECT_LT(expected.size(), 30u);
}

// A thread out of timers: the warning box, then a start window without radio chatter.
TEST_F(StartupWindowTest, WithoutATimerItWarnsOnceAndStaysSilent) {
    const HWND holder = parent.GetSafeHwnd();
    constexpr UINT_PTR kFirstHeld = 1000;
    UINT_PTR held = kFirstHeld;
    // Takes timers until none is left or 20000 are held. Their period is an hour, so they stay
    // quiet during the test, and held ends one past the last id taken, as the loop that frees them
    // expects.
    while (held < kFirstHeld + 20000 && SetTimer(holder, held, 3600000, nullptr) != 0)
        ++held;
    ModalDialogDriver driver;
    ModalDialogDriver::ShownBox box;
    // The answer is arranged before Create, which shows the box and would otherwise wait for it.
    driver.Answer(box);
    // A list of its own, because the fixture's window is still open and writes to sounds.
    std::vector<int> heard;
    auto* starved = new ListeningStartupWindow(heard);
    EXPECT_TRUE(starved->Create(&parent));
    for (UINT_PTR id = kFirstHeld; id < held; ++id)
        KillTimer(holder, id);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Warning!  Couldn't create timer for animations!\n");
    // Timers are free again by now, so silence over ten periods also shows that the window does
    // not try for one later.
    MessagePump::AdvanceClock(session.Clock(), 10 * StartupWindow::kRadioPeriod);
    EXPECT_TRUE(heard.empty());
    // The fixture's destructor knows only its own window, so this one is closed here.
    starved->DestroyWindow();
}

} // namespace
