/*
 * Tests scripts of input commands, first the parsing of their text and then their playing to
 * windows of the fixture. Three playing tests call RunWhileIdle by hand: true means that input was
 * made, which Pump then delivers, while false lets the thread wait, with the timeout cut to the
 * moment the script wants to look again. The last two install the script with InputScript::Play
 * and let a message loop drive it. Tests that depend on time move the session's clock, or have the
 * script move it, so they need not really wait.
 */
#include "platform/window/InputScript.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/WindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using platform::InputScript;
using std::chrono::milliseconds;

// A parse that fails is reported with the parser's own message, and an empty list comes back so
// that the caller can go on without reading a missing result.
std::vector<InputScript::Command> ParseOrFail(const std::string& text,
                                              const std::filesystem::path& folder = "/s") {
    std::string error;
    const auto commands = InputScript::Parse(text, folder, error);
    EXPECT_TRUE(commands) << error;
    return commands ? *commands : std::vector<InputScript::Command>{};
}

TEST(InputScriptParseTest, ReadsEachCommandAndSkipsCommentsAndBlankLines) {
    const auto commands = ParseOrFail("# start\n\nidle\nwait 250\nmove 3 4  # there\nclick 690 450\n"
                                      "key VK_RETURN\nkey q\nkey ;\ntext Hello there\nshot pics/a.png\n"
                                      "window End of Game\nhold VK_SHIFT\nrelease VK_SHIFT\n");
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(commands.size(), 12u);
    EXPECT_EQ(commands[0].kind, InputScript::Kind::Idle);
    EXPECT_EQ(commands[1].milliseconds, 250u);
    EXPECT_EQ(commands[2].kind, InputScript::Kind::Move);
    EXPECT_EQ(commands[2].point.x, 3);
    EXPECT_EQ(commands[3].point.y, 450);
    EXPECT_EQ(commands[4].virtualKey, UINT(VK_RETURN));
    // A letter gives the virtual key of its capital and keeps the character as typed. The
    // semicolon below has no virtual key, so it gets 0 and is carried by its character alone.
    EXPECT_EQ(commands[5].virtualKey, UINT('Q'));
    EXPECT_EQ(commands[5].character, 'q');
    EXPECT_EQ(commands[6].virtualKey, 0u);
    EXPECT_EQ(commands[6].character, ';');
    EXPECT_EQ(commands[7].text, "Hello there");
    EXPECT_EQ(commands[8].text, "/s/pics/a.png") << "relative to the script's folder";
    EXPECT_EQ(commands[9].kind, InputScript::Kind::Window);
    EXPECT_EQ(commands[9].text, "End of Game");
    EXPECT_EQ(commands[10].kind, InputScript::Kind::Hold);
    EXPECT_EQ(commands[10].virtualKey, UINT(VK_SHIFT));
    EXPECT_EQ(commands[11].kind, InputScript::Kind::Release);
}

TEST(InputScriptParseTest, ABadLineIsNamedByItsNumber) {
    // The first case shows that lines count from 1 and that a good line before a bad one does not
    // save the script. The until cases each break one rule: a number missing, a width of 0, a
    // colour of four digits, digits that are not hexadecimal, a distance above 255 and a negative
    // last number.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"idle\njump 1 2\n", "line 2: cannot read \"jump 1 2\""},
        {"move 1\n", "line 1: cannot read \"move 1\""},
        {"click 1 2 3\n", "line 1: cannot read \"click 1 2 3\""},
        {"wait -5\n", "line 1: cannot read \"wait -5\""},
        {"wait soon\n", "line 1: cannot read \"wait soon\""},
        {"key VK_NOSUCH\n", "line 1: cannot read \"key VK_NOSUCH\""},
        {"key\n", "line 1: cannot read \"key\""},
        {"shot\n", "line 1: cannot read \"shot\""},
        {"idle now\n", "line 1: cannot read \"idle now\""},
        {"window\n", "line 1: cannot read \"window\""},
        {"until 1 2 3 4 FF8000 5\n", "line 1: cannot read \"until 1 2 3 4 FF8000 5\""},
        {"until 1 2 0 4 FF8000 5 100\n", "line 1: cannot read \"until 1 2 0 4 FF8000 5 100\""},
        {"until 1 2 3 4 FF80 5 100\n", "line 1: cannot read \"until 1 2 3 4 FF80 5 100\""},
        {"until 1 2 3 4 FF80GG 5 100\n", "line 1: cannot read \"until 1 2 3 4 FF80GG 5 100\""},
        {"until 1 2 3 4 FF8000 256 100\n", "line 1: cannot read \"until 1 2 3 4 FF8000 256 100\""},
        {"until 1 2 3 4 FF8000 5 -1\n", "line 1: cannot read \"until 1 2 3 4 FF8000 5 -1\""},
    };
    for (const auto& test : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(test.text, "/s", error)) << test.text;
        EXPECT_EQ(error, test.error);
    }
}

class InputScriptTest : public WindowFixture {};

// Input is handled before the script goes on past an idle, a wait or a picture; a wait lets the
// program run until its time has passed.
TEST_F(InputScriptTest, PlaysItsCommandsWheneverTheThreadWouldWait) {
    const TempDir folder;
    const HWND window = Create(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    InputScript script(ParseOrFail("move 5 6\nidle\nclick 7 8\nwait 100\nshot a.png\n", folder.Path()));
    std::optional<milliseconds> timeout;
    // This call makes the move and stops at the idle, so the log below holds no click yet. The
    // next call gets past the idle, clicks and stops at the wait.
    EXPECT_TRUE(script.RunWhileIdle(timeout));
    Pump();
    EXPECT_EQ(Messages(window, {WM_MOUSEMOVE, WM_LBUTTONDOWN}), std::vector<UINT>{WM_MOUSEMOVE});
    EXPECT_TRUE(script.RunWhileIdle(timeout));
    Pump();
    ASSERT_EQ(Logged(window, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Logged(window, WM_LBUTTONUP)[0].lParam, MAKELPARAM(7, 8));

    timeout = milliseconds(0);
    EXPECT_FALSE(script.RunWhileIdle(timeout)) << "a due timer runs first";
    timeout = milliseconds(500);
    EXPECT_FALSE(script.RunWhileIdle(timeout));
    // The caller's 500 is cut to the 100 of the wait, so the thread wakes in time for the script.
    EXPECT_EQ(timeout, milliseconds(100));
    session.Clock().Advance(60);
    // An empty timeout means that nothing else limits the wait; the script fills in what remains,
    // 100 - 60 = 40.
    timeout.reset();
    EXPECT_FALSE(script.RunWhileIdle(timeout));
    EXPECT_EQ(timeout, milliseconds(40));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.png"));
    session.Clock().Advance(40);
    // The wait is over and the same call takes the picture. It returns false because a picture
    // makes no input to handle.
    EXPECT_FALSE(script.RunWhileIdle(timeout));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "a.png"));
}

// A step whose length depends on the machine ends when its window is shown: the script looks for
// it now and then, since nothing may wake the thread when it comes.
TEST_F(InputScriptTest, AWindowCommandWaitsUntilAWindowOfThatTitleIsShown) {
    const HWND window = Create(WS_POPUP, {0, 0, 200, 100});
    // The child has the visible style itself, so only its hidden parent keeps the script waiting.
    const HWND child = Create(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, window);
    SetWindowText(child, "End of Game");
    InputScript script(ParseOrFail("window End of Game\nclick 7 8\n"));
    std::optional<milliseconds> timeout = milliseconds(500);
    EXPECT_FALSE(script.RunWhileIdle(timeout)) << "the child of a hidden window is not shown";
    EXPECT_EQ(timeout, milliseconds(100));
    // The title is shortened before the parent is shown; otherwise the full title would be on the
    // screen and the script could go on.
    SetWindowText(child, "End of");
    ShowWindow(window, SW_SHOW);
    timeout.reset();
    EXPECT_FALSE(script.RunWhileIdle(timeout)) << "a title that only begins the same";
    EXPECT_EQ(timeout, milliseconds(100));
    SetWindowText(child, "End of Game");
    // The window is found and the click is made in the same call. It reaches the child, which
    // covers (7, 8).
    EXPECT_TRUE(script.RunWhileIdle(timeout));
    Pump();
    EXPECT_EQ(Logged(child, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(script.Finished());
}

// A step that ends when the screen shows it: the script looks at the composed screen now and then
// until a pixel of the rectangle comes within the distance of the colour in every channel.
TEST_F(InputScriptTest, AnUntilCommandWaitsUntilTheScreenShowsTheColour) {
    const HWND window = Create(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    Pump();
    // Draws straight into the window, without a paint message, so the script's next look finds the
    // new pixels.
    const auto paint = [window](RECT area, COLORREF colour) {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    };
    // The rectangle covers x from 40 to 49 and y from 20 to 29; the colour is RGB(248, 128, 0) and
    // each channel may be off by up to 8.
    InputScript script(ParseOrFail("until 40 20 10 10 f88000 8 5000\nclick 7 8\n"));
    std::optional<milliseconds> timeout;
    EXPECT_FALSE(script.RunWhileIdle(timeout));
    EXPECT_EQ(timeout, milliseconds(20));
    // Multiples of 8 read back the same from a screen of 5-bit channels.
    paint({50, 20, 60, 30}, RGB(248, 128, 0));
    paint({40, 30, 50, 40}, RGB(248, 128, 0));
    // The two fills before this one have the right colour but only touch the rectangle's right and
    // bottom edges. This one covers it, but its green is 144, which is 16 away.
    paint({40, 20, 50, 30}, RGB(248, 144, 0));
    timeout.reset();
    EXPECT_FALSE(script.RunWhileIdle(timeout)) << "beside the rectangle, or a channel too far off";
    // One pixel is enough: (49, 29) is the last inside the rectangle, and each of its channels is
    // off by exactly 8, which still counts.
    paint({49, 29, 50, 30}, RGB(240, 136, 8));
    EXPECT_TRUE(script.RunWhileIdle(timeout));
    Pump();
    EXPECT_EQ(Logged(window, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(script.Finished());
}

// A test's script, played by the thread's own message loop: a wait moves the stopped clock timer by
// timer, and once every command is played the test is asked for more.
TEST_F(InputScriptTest, APlayedScriptMovesTheStoppedClockAndIsFedWhenPlayed) {
    const HWND window = Create(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    SetTimer(window, 1, 50, nullptr);
    InputScript script(ParseOrFail("wait 120\n"));
    script.MoveStoppedClock();
    const std::uint64_t start = session.Clock().Milliseconds();
    std::vector<std::uint64_t> askedAt;
    // Asked first when the wait is over and again once the added click is played. Each time it
    // gives the thread something to do, a new command or the quit message, and returns true.
    script.WhenPlayed([&](InputScript::Turn turn) {
        EXPECT_EQ(turn, InputScript::Turn::Wait);
        askedAt.push_back(session.Clock().Milliseconds() - start);
        if (askedAt.size() == 1)
            script.Append(ParseOrFail("click 7 8\n"));
        else
            PostQuitMessage(4);
        return true;
    });
    EXPECT_EQ(InputScript::Play(&script), nullptr);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0))
        DispatchMessage(&message);
    // Play returns the script it replaces. The local script is taken out here, before it goes out
    // of scope.
    EXPECT_EQ(InputScript::Play(nullptr), &script);
    EXPECT_EQ(message.wParam, 4u);
    // Both times are 120 because a click takes no time on the stopped clock.
    EXPECT_EQ(askedAt, (std::vector<std::uint64_t>{120, 120}));
    EXPECT_EQ(Logged(window, WM_TIMER).size(), 2u) << "at 50 and 100, each in its turn";
    ASSERT_EQ(Logged(window, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(InputScript::Playing(), nullptr) << "no script in the environment";
}

// A window that paints again and again never lets the thread wait; the script's input still comes
// before a paint, and the feed is asked there too.
TEST_F(InputScriptTest, AWindowThatPaintsWithoutEndStillGetsTheScriptsInput) {
    const HWND window = Create(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    // EndPaint leaves the window valid, and InvalidateRect at once makes it due for painting
    // again, so a paint message is always waiting.
    Handle(window, WM_PAINT, [](HWND painted, WPARAM, LPARAM) {
        PAINTSTRUCT paint;
        BeginPaint(painted, &paint);
        EndPaint(painted, &paint);
        InvalidateRect(painted, nullptr, FALSE);
        return LRESULT(0);
    });
    InputScript script(ParseOrFail("idle\nclick 7 8\n"));
    std::vector<InputScript::Turn> turns;
    script.WhenPlayed([&](InputScript::Turn turn) {
        turns.push_back(turn);
        // Says that there is nothing more to play, so the script stays finished while the painting
        // goes on.
        return false;
    });
    InputScript::Play(&script);
    // The pump needs this bound, as a window that keeps painting would never let it become idle.
    const platform::test::PumpResult pumped = platform::test::MessagePump::UntilIdle(50);
    InputScript::Play(nullptr);
    EXPECT_FALSE(pumped.idle) << "still painting";
    EXPECT_EQ(Logged(window, WM_LBUTTONUP).size(), 1u);
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.back(), InputScript::Turn::Paint);
}

} // namespace
