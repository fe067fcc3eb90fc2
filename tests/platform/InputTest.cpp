/*
 * Injects mouse, keyboard and activation input into the emulated window system and checks which
 * messages reach which window, in what order and with what parameters. A typical test makes
 * windows, injects events through InputInjector, calls Pump to have the queued input dispatched,
 * and then reads the message log that WindowFixture keeps. Messages gives one window's log
 * filtered by kind, SequenceOf the order across windows, and Logged the full entries with their
 * parameters. The log adds up until ClearLog, so a count after a second Pump still includes the
 * earlier messages. Results that take effect inside the call itself, such as capture and focus
 * changes, are checked without a Pump.
 */
#include "SameRect.h"
#include "WindowFixture.h"

#include "platform/base/ThreadId.h"
#include "platform/window/Cursors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MouseButton;
using platform::test::InputInjector;

// DWORD is unsigned, so where LPARAM is 64 bits wide the value is extended with zeros: 0xC0000001
// stays 0x00000000C0000001 and does not turn negative. The low word is the repeat count; bit 24
// marks an extended key, bit 29 Alt held, bit 30 a key that was already down, bit 31 a release.
LPARAM KeyData(DWORD bits) {
    return static_cast<LPARAM>(bits);
}

// Adds to the recording fixture a way to start from a quiet window and a way to read typed text
// back as a string. A window made later takes the activation from the one before, so the order of
// MakeWindow calls decides which one is active when a test begins.
class InputTest : public WindowFixture {
protected:
    // A visible, active popup window, settled.
    HWND MakeWindow(RECT rect, DWORD style = kPopup, const char* className = kClass) {
        const HWND window = Create(style, rect, nullptr, 0, className);
        Pump();
        // Creation and activation send messages of their own. Dropping them here lets a test
        // compare exact sequences and take front() of a message kind without meeting leftovers
        // from the set-up.
        ClearLog();
        return window;
    }
    // The characters of the WM_CHAR (or WM_SYSCHAR) messages a window got.
    std::string Characters(HWND window, UINT message = WM_CHAR) const {
        // Each wParam is cut to one char, so control characters survive as their codes: Ctrl+C
        // shows up as 0x03.
        std::string characters;
        for (const LoggedMessage& entry : Logged(window, message))
            characters += static_cast<char>(entry.wParam);
        return characters;
    }
};

// The window already is active, so WM_MOUSEACTIVATE stands in the filter only to show that it does
// not come. Press and release each bring their own hit test and cursor message.
TEST_F(InputTest, ClickGivesHitTestSetCursorAndButtonMessagesInClientCoordinates) {
    const HWND window = MakeWindow(RECT{100, 100, 300, 250});
    InputInjector::Click(POINT{130, 140});
    Pump();
    EXPECT_EQ(Messages(window, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_NCHITTEST, WM_SETCURSOR,
                                 WM_LBUTTONUP}));
    // The hit test carries screen coordinates, the button messages client ones: with the window at
    // (100, 100), the screen point (130, 140) becomes (30, 40).
    EXPECT_EQ(Logged(window, WM_NCHITTEST).front().lParam, MAKELPARAM(130, 140));
    const LoggedMessage cursor = Logged(window, WM_SETCURSOR).front();
    EXPECT_EQ(cursor.wParam, reinterpret_cast<WPARAM>(window));
    EXPECT_EQ(cursor.lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    const LoggedMessage down = Logged(window, WM_LBUTTONDOWN).front();
    EXPECT_EQ(down.wParam, MK_LBUTTON);
    EXPECT_EQ(down.lParam, MAKELPARAM(30, 40));
    // wParam tells which buttons are down after the event, so the release of the only pressed
    // button carries 0. GetKeyState agrees: its sign bit is clear once the release has been taken
    // from the queue.
    EXPECT_EQ(Logged(window, WM_LBUTTONUP).front().wParam, 0u);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

// The second window made is the active one, so the click at (50, 50) lands on an inactive window.
// That window is asked first, then the old one is deactivated before the new one is activated, and
// only then does the press arrive.
TEST_F(InputTest, PressOnAnInactiveWindowActivatesItFirstUnlessItSaysSo) {
    const HWND clicked = MakeWindow(RECT{0, 0, 100, 100});
    const HWND active = MakeWindow(RECT{200, 0, 300, 100});
    InputInjector::Click(POINT{50, 50});
    Pump();
    EXPECT_EQ(SequenceOf({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (MessageSequence{{clicked, WM_MOUSEACTIVATE},
                               {active, WM_ACTIVATE},
                               {clicked, WM_ACTIVATE},
                               {clicked, WM_SETCURSOR},
                               {clicked, WM_LBUTTONDOWN},
                               {clicked, WM_SETCURSOR},
                               {clicked, WM_LBUTTONUP}}));
    EXPECT_EQ(Logged(clicked, WM_MOUSEACTIVATE).front().lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    // The activation state sits in the low word of wParam; the high word is the minimized flag, so
    // LOWORD is needed for the comparison. lParam names the window on the other side of the
    // change.
    EXPECT_EQ(LOWORD(Logged(clicked, WM_ACTIVATE).front().wParam), WA_CLICKACTIVE);
    EXPECT_EQ(Logged(clicked, WM_ACTIVATE).front().lParam, reinterpret_cast<LPARAM>(active));
    EXPECT_EQ(LOWORD(Logged(active, WM_ACTIVATE).front().wParam), WA_INACTIVE);
    EXPECT_EQ(GetActiveWindow(), clicked);
    EXPECT_EQ(GetTopWindow(nullptr), clicked);

    // By now the window called active is the inactive one, since the click above took the
    // activation away. MA_ACTIVATEANDEAT lets it be activated but swallows the press; the release
    // is not part of that answer and still arrives.
    Handle(active, WM_MOUSEACTIVATE, [](HWND, WPARAM, LPARAM) { return MA_ACTIVATEANDEAT; });
    ClearLog();
    InputInjector::Click(POINT{250, 50});
    Pump();
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_TRUE(Logged(active, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Logged(active, WM_LBUTTONUP).size(), 1u);
}

// The pointer goes to (350, 150), inside the other window, yet the holder at (100, 100) gets the
// move as client point (250, 50), well outside its own 100 pixels. With the mouse captured there
// is no WM_SETCURSOR, and the window under the pointer hears nothing at all.
TEST_F(InputTest, CaptureTakesTheMouseWhereverItGoesAndReportsItsLoss) {
    const HWND holder = MakeWindow(RECT{100, 100, 200, 200});
    const HWND other = MakeWindow(RECT{300, 100, 400, 200});
    EXPECT_EQ(SetCapture(holder), nullptr);
    EXPECT_EQ(GetCapture(), holder);
    InputInjector::MoveMouse(POINT{350, 150});
    Pump();
    ASSERT_EQ(Logged(holder, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Logged(holder, WM_MOUSEMOVE).front().lParam, MAKELPARAM(250, 50));
    EXPECT_TRUE(Logged(holder, WM_SETCURSOR).empty());
    EXPECT_TRUE(Messages(other).empty());

    // SetCapture returns the holder it replaces, and the loser is told within the call, which is
    // why no Pump stands before the check. lParam names the new holder, or is 0 when the capture
    // is simply released.
    EXPECT_EQ(SetCapture(other), holder);
    ASSERT_EQ(Logged(holder, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Logged(holder, WM_CAPTURECHANGED).front().lParam, reinterpret_cast<LPARAM>(other));
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(Logged(other, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Logged(other, WM_CAPTURECHANGED).front().lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // Destroying the holder must drop the capture as well, or GetCapture would go on returning the
    // handle of a window that is gone.
    SetCapture(holder);
    DestroyWindow(holder);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The table sits right on the limits: an offset of 2 pixels and a pause of 500 ms still make a
// double-click, 3 pixels or 501 ms do not. The third quick press counts as a single one again,
// because a double-click uses up the press before it.
TEST_F(InputTest, DoubleClicksNeedTheClassStyleTheTimeAndTheRectangle) {
    const HWND doubling = MakeWindow(RECT{0, 0, 200, 200}, kPopup, kDoubleClickClass);
    const HWND plain = MakeWindow(RECT{300, 0, 500, 200});
    struct Case {
        const char* name;
        HWND window;
        MouseButton button;
        int offset;
        DWORD pause;
        // The expected presses, which also set how many clicks are made: one at the first point,
        // and the remaining size() - 1 at the shifted point after the pause.
        std::vector<UINT> presses;
    };
    const Case cases[] = {
        {"close and quick, then a third press",
         doubling,
         MouseButton::Left,
         2,
         500,
         {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
        {"too far", doubling, MouseButton::Left, 3, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"too slow", doubling, MouseButton::Left, 0, 501, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"class without CS_DBLCLKS", plain, MouseButton::Left, 0, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"right button", doubling, MouseButton::Right, 0, 0, {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}},
    };
    for (const Case& test : cases) {
        // One second is longer than the 500 ms limit, so the first press of a case cannot pair
        // with the last press of the case before it.
        session.Clock().Advance(1000);
        ClearLog();
        RECT rect;
        GetWindowRect(test.window, &rect);
        const POINT first{rect.left + 50, rect.top + 50};
        InputInjector::Click(first, test.button);
        // The clock moves between two injections while Pump runs only after the last one, so a
        // case depends on the time at which each click was injected, not on when its message is
        // handled.
        session.Clock().Advance(test.pause);
        const POINT second{first.x + test.offset, first.y};
        for (std::size_t press = 1; press < test.presses.size(); ++press)
            InputInjector::Click(second, test.button);
        Pump();
        EXPECT_EQ(Messages(test.window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
                  test.presses)
            << test.name;
    }
}

// Tracking lasts for one leave only, so the handler arms it again on every client move. The log is
// not cleared on the way: the count of 2 near the end is one leave from the real exit and one from
// a request made while outside.
TEST_F(InputTest, LeaveTrackingReportsLeavingTheClientAreaOnce) {
    const HWND window = MakeWindow(RECT{100, 100, 300, 300}, kPopup | WS_CAPTION);
    Handle(window, WM_MOUSEMOVE, [](HWND self, WPARAM, LPARAM) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, self, 0};
        TrackMouseEvent(&track);
        return 0;
    });
    InputInjector::MoveMouse(POINT{150, 150});
    InputInjector::MoveMouse(POINT{160, 160});
    Pump();
    EXPECT_TRUE(Logged(window, WM_MOUSELEAVE).empty());
    // TME_QUERY changes nothing; it fills the structure with the tracking now in force, here the
    // flags and window that the handler set.
    TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
    EXPECT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.dwFlags, TME_LEAVE);
    EXPECT_EQ(query.hwndTrack, window);

    // A point 10 pixels below the window's top is on the caption: still the window, but no longer
    // its client area. The leave therefore comes at this step, ahead of the WM_NCMOUSEMOVE, and
    // the later move to (500, 500) adds no second one.
    InputInjector::MoveMouse(POINT{150, 110});
    InputInjector::MoveMouse(POINT{500, 500});
    Pump();
    EXPECT_EQ(Messages(window, {WM_MOUSELEAVE, WM_NCMOUSEMOVE}),
              (std::vector<UINT>{WM_MOUSELEAVE, WM_NCMOUSEMOVE}));

    // The handler has to go first, or the next move into the client area would arm tracking again
    // and spoil the cancel check below.
    StopHandling(window, WM_MOUSEMOVE);
    TRACKMOUSEEVENT outside{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    // The pointer is at (500, 500), outside the window, so the request is answered with a
    // WM_MOUSELEAVE straight away instead of waiting for a leave that has already happened.
    TrackMouseEvent(&outside);
    Pump();
    EXPECT_EQ(Logged(window, WM_MOUSELEAVE).size(), 2u);

    InputInjector::MoveMouse(POINT{150, 150});
    Pump();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
    // TME_CANCEL needs the flag of the request it withdraws, hence both bits. The move out then
    // leaves the count at 2.
    track.dwFlags = TME_LEAVE | TME_CANCEL;
    TrackMouseEvent(&track);
    InputInjector::MoveMouse(POINT{500, 500});
    Pump();
    EXPECT_EQ(Logged(window, WM_MOUSELEAVE).size(), 2u);
}

// Of two siblings the one created first lies on top, so the click at (50, 50) asks that one first.
// It answers HTTRANSPARENT for both press and release, two hit tests in all, and the sibling
// beneath gets the press at (50 - 10, 50 - 10) = (40, 40).
TEST_F(InputTest, HitTestingPassesTransparentAndDisabledWindowsOn) {
    const HWND parent = MakeWindow(RECT{0, 0, 300, 300});
    const HWND above = Create(kChild, RECT{10, 10, 110, 110}, parent);
    const HWND below = Create(kChild, RECT{10, 10, 110, 110}, parent);
    Handle(above, WM_NCHITTEST, [](HWND, WPARAM, LPARAM) { return HTTRANSPARENT; });
    InputInjector::Click(POINT{50, 50});
    Pump();
    EXPECT_EQ(Logged(above, WM_NCHITTEST).size(), 2u);
    EXPECT_TRUE(Logged(above, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Logged(below, WM_LBUTTONDOWN).front().lParam, MAKELPARAM(40, 40));

    // A disabled child is skipped as well, but the mouse then goes to its parent, in the parent's
    // own coordinates: (50, 50) in place of (40, 40).
    EnableWindow(below, FALSE);
    ClearLog();
    InputInjector::Click(POINT{50, 50});
    Pump();
    EXPECT_TRUE(Logged(below, WM_LBUTTONDOWN).empty());
    ASSERT_EQ(Logged(parent, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Logged(parent, WM_LBUTTONDOWN).front().lParam, MAKELPARAM(50, 50));

    const HWND disabled = MakeWindow(RECT{400, 400, 500, 500});
    EnableWindow(disabled, FALSE);
    // Making the disabled window activated it. The parent is activated again here, so that the
    // last check can show that a click on a disabled window changes no activation.
    BringWindowToTop(parent);
    ClearLog();
    InputInjector::Click(POINT{450, 450});
    Pump();
    EXPECT_TRUE(Logged(disabled, WM_LBUTTONDOWN).empty());
    ASSERT_FALSE(Logged(disabled, WM_SETCURSOR).empty());
    // A disabled top-level window has no parent to pass the press to. It gets only the cursor
    // message, with HTERROR as hit code; that constant is -2, so the cast gives the low word
    // 0xFFFE.
    EXPECT_EQ(Logged(disabled, WM_SETCURSOR).front().lParam,
              MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONDOWN));
    EXPECT_EQ(GetActiveWindow(), parent);
}

// The window moves by the whole way of the pointer: from (150, 110) to (200, 170) is 50 right and
// 60 down, which takes {100, 100, 300, 200} to {150, 160, 350, 260}. The point in between does not
// change the result.
TEST_F(InputTest, DraggingTheCaptionMovesTheWindow) {
    const HWND window = MakeWindow(RECT{100, 100, 300, 200}, kPopup | WS_CAPTION);
    InputInjector::PressButton(POINT{150, 110});
    InputInjector::MoveMouse(POINT{180, 150});
    InputInjector::MoveMouse(POINT{200, 170});
    // The moves and the release are queued before Pump runs, so they are already waiting when the
    // press starts the drag. The drag consumes them: none shows up in the window's log between
    // entering and leaving the move.
    InputInjector::ReleaseButton(POINT{200, 170});
    Pump();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_TRUE(SameRect(rect, RECT{150, 160, 350, 260}));
    EXPECT_EQ(Messages(window, {WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_MOUSEMOVE, WM_NCMOUSEMOVE,
                                WM_LBUTTONUP, WM_NCLBUTTONUP, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    const LoggedMessage press = Logged(window, WM_NCLBUTTONDOWN).front();
    EXPECT_EQ(press.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(press.lParam, MAKELPARAM(150, 110));
    // WM_MOVE reports the client area's corner, not the window's. It lies 3 right of and 22 below
    // the new window corner (150, 160), which gives (153, 182).
    EXPECT_EQ(Logged(window, WM_MOVE).back().lParam, MAKELPARAM(153, 182));
}

// Four key presses under different modifiers give four characters: plain A is a small a, with
// Shift a capital, Ctrl+C the code 3, and the last key the character passed along with it.
TEST_F(InputTest, KeysReachTheFocusWindowWithThePlatformsKeyData) {
    const HWND window = MakeWindow(RECT{0, 0, 100, 100});
    InputInjector::PressKey('A');
    InputInjector::KeyDown(VK_SHIFT);
    InputInjector::PressKey('A');
    InputInjector::KeyUp(VK_SHIFT);
    InputInjector::KeyDown(VK_CONTROL);
    InputInjector::PressKey('C');
    InputInjector::KeyUp(VK_CONTROL);
    InputInjector::PressKey(VK_OEM_2, '-');
    Pump();
    // The hex escape ends at the dash only because a dash is no hex digit. A digit or a letter
    // from a to f in its place would be read as part of the escape.
    EXPECT_EQ(Characters(window), std::string("aA\x03-"));
    const std::vector<LoggedMessage> downs = Logged(window, WM_KEYDOWN);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs.front().wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(downs.front().lParam, KeyData(0x00000001));
    // A release has both top bits set, 0x80000000 for the transition and 0x40000000 for a key that
    // was down before, plus the repeat count of 1.
    EXPECT_EQ(Logged(window, WM_KEYUP).front().lParam, KeyData(0xC0000001));
    EXPECT_EQ(Logged(window, WM_CHAR).front().lParam, KeyData(0x00000001));

    ClearLog();
    InputInjector::KeyDown(VK_LEFT);
    // A second press without a release acts as auto-repeat: it comes as a message of its own with
    // bit 30 set, so 0x01000001 becomes 0x41000001. Bit 24 marks the arrow as an extended key, and
    // arrows give no character.
    InputInjector::KeyDown(VK_LEFT);
    InputInjector::KeyUp(VK_LEFT);
    Pump();
    EXPECT_EQ(Logged(window, WM_KEYDOWN)[0].lParam, KeyData(0x01000001));
    EXPECT_EQ(Logged(window, WM_KEYDOWN)[1].lParam, KeyData(0x41000001));
    EXPECT_EQ(Logged(window, WM_KEYUP)[0].lParam, KeyData(0xC1000001));
    EXPECT_TRUE(Logged(window, WM_CHAR).empty());
}

// Three presses arrive as WM_SYSKEYDOWN: Alt itself, X while Alt is held, and F10, which is a
// system key on its own and so has bit 29 clear.
TEST_F(InputTest, AltF10AndKeysWithoutFocusAreSystemKeys) {
    const HWND window = MakeWindow(RECT{0, 0, 100, 100});
    InputInjector::KeyDown(VK_MENU);
    InputInjector::PressKey('X');
    InputInjector::KeyUp(VK_MENU);
    InputInjector::PressKey(VK_F10);
    Pump();
    const std::vector<LoggedMessage> downs = Logged(window, WM_SYSKEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(downs[0].lParam, KeyData(0x20000001));
    EXPECT_EQ(downs[1].lParam, KeyData(0x20000001));
    EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(downs[2].lParam, KeyData(0x00000001));
    const std::vector<LoggedMessage> ups = Logged(window, WM_SYSKEYUP);
    ASSERT_EQ(ups.size(), 3u);
    // X is let go while Alt is still down, giving 0xE0000001 with bit 29 set. Alt's own release
    // has that bit clear, since Alt is up by then: 0xC0000001.
    EXPECT_EQ(ups[0].lParam, KeyData(0xE0000001));
    EXPECT_EQ(ups[1].lParam, KeyData(0xC0000001));
    EXPECT_EQ(Characters(window, WM_SYSCHAR), "x");
    EXPECT_TRUE(Logged(window, WM_KEYDOWN).empty());

    // With no focus window the key goes to the active window as a system key. Bit 29 stays clear,
    // which is how a receiver tells this case from a real Alt combination.
    SetFocus(nullptr);
    ClearLog();
    InputInjector::PressKey('B');
    Pump();
    ASSERT_EQ(Logged(window, WM_SYSKEYDOWN).size(), 1u);
    EXPECT_EQ(Logged(window, WM_SYSKEYDOWN).front().lParam, KeyData(0x00000001));
}

// GetAsyncKeyState reads the device, so it shows Shift at once; GetKeyState follows the messages
// taken from the queue and changes only after Pump. Both return a signed value whose sign bit
// means down, hence the comparisons with 0.
TEST_F(InputTest, KeyStatesFollowTheDeviceAtOnceAndTheMessagesWhenTaken) {
    MakeWindow(RECT{0, 0, 100, 100});
    InputInjector::KeyDown(VK_LSHIFT);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Pressing the left Shift key sets both its own state and the common Shift state.
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    InputInjector::KeyUp(VK_LSHIFT);
    InputInjector::PressKey(VK_CAPITAL);
    Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Exactly 1 means the key is up, with the sign bit clear, and toggled on, with the low bit
    // set, after a single press and release.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
}

// Hooks must be plain functions: they report through these.
std::vector<std::pair<WPARAM, LPARAM>> keyHookCalls;
// Holds copies, because the structure that lParam points to belongs to the caller and need not
// outlive the hook call. These lists outlive a test, so the test that reads them empties them
// first.
std::vector<MOUSEHOOKSTRUCT> mouseHookCalls;

// Records each key event, presses and releases alike, then discards Escape by returning a nonzero
// value. Other keys go on along the hook chain, whose result decides.
LRESULT KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION)
        keyHookCalls.emplace_back(wParam, lParam);
    return wParam == VK_ESCAPE ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

// Records only left presses but discards only right presses. A right release passes through, so
// the window can get an up without its down.
LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == WM_LBUTTONDOWN)
        mouseHookCalls.push_back(*reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam));
    return wParam == WM_RBUTTONDOWN ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(InputTest, KeyboardAndMouseHooksSeeInputFirstAndMayDiscardIt) {
    const HWND window = MakeWindow(RECT{0, 0, 100, 100});
    keyHookCalls.clear();
    mouseHookCalls.clear();
    // A thread id limits the hook to this thread's input. The module handle may be null because
    // the procedure lies in this program itself.
    SetWindowsHookEx(WH_KEYBOARD, &KeyboardHook, nullptr, GetCurrentThreadId());
    SetWindowsHookEx(WH_MOUSE, &MouseHook, nullptr, GetCurrentThreadId());
    InputInjector::KeyDown(VK_MENU);
    InputInjector::PressKey(VK_TAB);
    InputInjector::KeyUp(VK_MENU);
    InputInjector::PressKey(VK_ESCAPE);
    InputInjector::Click(POINT{20, 30});
    InputInjector::Click(POINT{20, 30}, MouseButton::Right);
    Pump();
    ASSERT_GE(keyHookCalls.size(), 2u);
    // Entry 0 is the press of Alt, so entry 1 is Tab going down, with bit 29 set for the held Alt.
    EXPECT_EQ(keyHookCalls[1], (std::pair<WPARAM, LPARAM>{VK_TAB, KeyData(0x20000001)}));
    for (const LoggedMessage& down : Logged(window, WM_KEYDOWN))
        EXPECT_NE(down.wParam, static_cast<WPARAM>(VK_ESCAPE));
    // The discarded press must not leave a character behind either; 0x1B is the code Escape would
    // have given.
    EXPECT_EQ(Characters(window).find('\x1b'), std::string::npos);
    ASSERT_EQ(mouseHookCalls.size(), 1u);
    EXPECT_EQ(mouseHookCalls[0].hwnd, window);
    EXPECT_EQ(mouseHookCalls[0].wHitTestCode, static_cast<UINT>(HTCLIENT));
    EXPECT_EQ(mouseHookCalls[0].pt.x, 20);
    EXPECT_TRUE(Logged(window, WM_RBUTTONDOWN).empty());
    EXPECT_EQ(Logged(window, WM_RBUTTONUP).size(), 1u);
}

std::vector<std::pair<WPARAM, POINT>> moveHookCalls;

// Unlike the two hooks above, this one only watches: whatever it records is still passed on. It
// keeps the point by value, for the structure is not to be used after the call.
LRESULT MoveHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE))
        moveHookCalls.emplace_back(wParam, reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A thread mouse hook sees every move with its screen point: over the client area as WM_MOUSEMOVE,
// over the frame as WM_NCMOUSEMOVE.
TEST_F(InputTest, TheMouseHookSeesClientAndFrameMoves) {
    MakeWindow(RECT{10, 10, 210, 160}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    moveHookCalls.clear();
    const HHOOK hook = SetWindowsHookEx(WH_MOUSE, &MoveHook, nullptr, GetCurrentThreadId());
    InputInjector::MoveMouse(POINT{100, 100});
    // The window's top edge is at y = 10, so y = 15 falls on the frame and caption, while y = 100
    // is inside the client area.
    InputInjector::MoveMouse(POINT{100, 15});
    Pump();
    // The hook comes off before the first assertion, because a failing ASSERT leaves the test at
    // once and would keep the hook installed for later tests.
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(moveHookCalls.size(), 2u);
    EXPECT_EQ(moveHookCalls[0].first, static_cast<WPARAM>(WM_MOUSEMOVE));
    EXPECT_EQ(moveHookCalls[0].second.y, 100);
    EXPECT_EQ(moveHookCalls[1].first, static_cast<WPARAM>(WM_NCMOUSEMOVE));
    EXPECT_EQ(moveHookCalls[1].second.y, 15);
}

// The wheel turns the window under the pointer in the active window, and goes up to its parents
// from there; away from the active window it goes to the focus.
TEST_F(InputTest, TheWheelGoesToTheWindowUnderThePointerOrElseTheFocusAndUpToItsParent) {
    const HWND window = MakeWindow(RECT{0, 0, 200, 200});
    const HWND child = Create(kChild, RECT{10, 10, 50, 50}, window);
    const HWND focused = Create(kChild, RECT{100, 10, 150, 50}, window);
    // The focus is put on a sibling of the child under the pointer, so the test can tell the two
    // possible targets apart.
    SetFocus(focused);
    InputInjector::TurnWheel(POINT{30, 30}, -1);
    Pump();
    ASSERT_EQ(Logged(child, WM_MOUSEWHEEL).size(), 1u);
    const LoggedMessage wheel = Logged(child, WM_MOUSEWHEEL).front();
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), -WHEEL_DELTA);
    // Wheel messages carry screen coordinates. In the child's own coordinates, with its corner at
    // (10, 10), the point would be (20, 20).
    EXPECT_EQ(wheel.lParam, MAKELPARAM(30, 30));
    // The parent's copy comes from the child, which does not handle the wheel and so passes it up.
    EXPECT_EQ(Logged(window, WM_MOUSEWHEEL).size(), 1u);
    EXPECT_TRUE(Logged(focused, WM_MOUSEWHEEL).empty());

    ClearLog();
    InputInjector::TurnWheel(POINT{400, 400}, 1);
    Pump();
    EXPECT_EQ(Logged(focused, WM_MOUSEWHEEL).size(), 1u) << "off the window: the focus";
    EXPECT_EQ(Logged(window, WM_MOUSEWHEEL).size(), 1u);
    EXPECT_TRUE(Logged(child, WM_MOUSEWHEEL).empty());
}

// Activation and focus messages are sent within SetFocus itself, so the first two parts need no
// Pump. Each side of a focus change is told the other window: the loser the new one, the gainer
// the old one.
TEST_F(InputTest, FocusAndActivationMessagesComeInThePlatformsOrder) {
    const HWND first = MakeWindow(RECT{0, 0, 200, 200});
    const HWND one = Create(kChild, RECT{0, 0, 10, 10}, first);
    const HWND two = Create(kChild, RECT{20, 0, 30, 10}, first);
    const HWND second = MakeWindow(RECT{300, 0, 500, 200});
    const HWND inSecond = Create(kChild, RECT{0, 0, 10, 10}, second);
    // The second top-level window is active after the set-up. Focusing a child of the first brings
    // the activation back there, and that noise is cleared before the real check.
    SetFocus(one);
    ClearLog();
    EXPECT_EQ(SetFocus(two), one);
    EXPECT_EQ(SequenceOf({WM_KILLFOCUS, WM_SETFOCUS}),
              (MessageSequence{{one, WM_KILLFOCUS}, {two, WM_SETFOCUS}}));
    EXPECT_EQ(Logged(one, WM_KILLFOCUS).front().wParam, reinterpret_cast<WPARAM>(two));
    EXPECT_EQ(Logged(two, WM_SETFOCUS).front().wParam, reinterpret_cast<WPARAM>(one));

    ClearLog();
    // Focusing a child in another top-level window activates that window first. Being activated,
    // it takes the focus itself for a moment, so the focus goes from the old child to the window
    // and from there to the child asked for.
    SetFocus(inSecond);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), inSecond);
    EXPECT_EQ(SequenceOf({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}),
              (MessageSequence{{first, WM_NCACTIVATE},
                               {first, WM_ACTIVATE},
                               {second, WM_NCACTIVATE},
                               {second, WM_ACTIVATE},
                               {two, WM_KILLFOCUS},
                               {second, WM_SETFOCUS},
                               {second, WM_KILLFOCUS},
                               {inSecond, WM_SETFOCUS}}));

    DestroyWindow(inSecond);
    EXPECT_EQ(GetFocus(), nullptr);

    ClearLog();
    InputInjector::SetApplicationActive(false);
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(Logged(first, WM_ACTIVATEAPP).front().wParam, static_cast<WPARAM>(FALSE));
    InputInjector::SetApplicationActive(true);
    Pump();
    EXPECT_EQ(GetActiveWindow(), second);
    // The log still holds what came with the deactivation, so back() picks the latest message, the
    // one for coming back.
    EXPECT_EQ(Logged(second, WM_ACTIVATEAPP).back().wParam, static_cast<WPARAM>(TRUE));
}

// An edit that closes itself when the player clicks elsewhere goes while it is told.
TEST_F(InputTest, AWindowThatDestroysItselfOnLosingTheFocusIsStillNamedToTheNewFocus) {
    const HWND parent = MakeWindow(RECT{0, 0, 200, 200});
    const HWND closing = Create(kChild, RECT{0, 0, 10, 10}, parent);
    const HWND next = Create(kChild, RECT{20, 0, 30, 10}, parent);
    Handle(closing, WM_KILLFOCUS, [](HWND self, WPARAM, LPARAM) {
        DestroyWindow(self);
        return LRESULT{0};
    });
    SetFocus(closing);
    ClearLog();
    // The old focus window destroys itself while it is being told. SetFocus must still return its
    // handle and pass it on in WM_SETFOCUS; both are only compared as values, as no window stands
    // behind the handle any more.
    EXPECT_EQ(SetFocus(next), closing);
    EXPECT_FALSE(IsWindow(closing));
    EXPECT_EQ(GetFocus(), next);
    EXPECT_EQ(Logged(next, WM_SETFOCUS).front().wParam, reinterpret_cast<WPARAM>(closing));
}

// Loading a system cursor twice gives the same shared handle, so cursors can be compared by
// handle. An unknown id gives null.
TEST_F(InputTest, CursorsComeFromTheClassAndTheFrameAndCanBeHidden) {
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand, arrow);
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), hand);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(10005)), nullptr);

    RegisterRecordingClass("HandWindow", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hand);
    MakeWindow(RECT{100, 100, 300, 300}, kPopup | WS_CAPTION, "HandWindow");
    // The point is 100 pixels below the window's top and so in the client area, where the class
    // cursor applies. The later point, 10 pixels below the top, is on the caption and gets the
    // arrow whatever the class says.
    InputInjector::MoveMouse(POINT{150, 200});
    Pump();
    EXPECT_EQ(GetCursor(), hand);
    ASSERT_NE(session.Backend().ShownPointer(), nullptr);
    EXPECT_EQ(session.Backend().ShownPointer()->systemId, 32649) << "the hand";
    InputInjector::MoveMouse(POINT{150, 110});
    Pump();
    EXPECT_EQ(GetCursor(), arrow);

    // ShowCursor keeps a count and returns its new value; the pointer is shown while that is 0 or
    // more. Going from 0 to -1 hides it, going back to 0 shows the same arrow again, as the count
    // leaves the current cursor alone.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(session.Backend().ShownPointer(), nullptr);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(session.Backend().ShownPointer()->systemId, 32512) << "the arrow";
    EXPECT_EQ(SetCursor(hand), arrow);

    SetCursorPos(120, 210);
    POINT position;
    GetCursorPos(&position);
    EXPECT_EQ(position.x, 120);
    EXPECT_EQ(position.y, 210);
}

// The desktop shows the pointer the program sets: the I-beam over a field, the class's own cursor,
// a picture cursor from the resources, the wait cursor.
TEST_F(InputTest, ThePointerTakesTheShapeOfTheWindowUnderIt) {
    RegisterRecordingClass("ArrowWindow", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                           LoadCursor(nullptr, IDC_ARROW));
    const HWND window = MakeWindow(RECT{100, 100, 400, 300}, kPopup, "ArrowWindow");
    // The field covers 200 x 24 pixels from client point (10, 10), on the screen x from 110 to 310
    // and y from 110 to 134. So (150, 120) is over it and (150, 250) beside it.
    CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window, nullptr, nullptr, nullptr);
    InputInjector::MoveMouse(POINT{150, 120});
    Pump();
    ASSERT_NE(session.Backend().ShownPointer(), nullptr);
    EXPECT_EQ(session.Backend().ShownPointer()->systemId, 32513) << "the I-beam over the field";
    InputInjector::MoveMouse(POINT{150, 250});
    Pump();
    EXPECT_EQ(session.Backend().ShownPointer()->systemId, 32512) << "the class's arrow beside it";
    // Setting a cursor directly shows at once, without a Pump. It would last only until the next
    // mouse move lets the window choose again.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(session.Backend().ShownPointer()->systemId, 32514);
}

// The desktop's close button asks the active window to close as its own close button would.
TEST_F(InputTest, TheDesktopsCloseRequestClosesTheActiveWindow) {
    // The request goes through the whole chain of default handling: the system command leads to
    // WM_CLOSE, that destroys the window, and WM_DESTROY posts the quit code 3 that Pump hands
    // back.
    const HWND main = MakeWindow(RECT{0, 0, 400, 300}, kPopup | WS_CAPTION | WS_SYSMENU);
    Handle(main, WM_DESTROY, [](HWND, WPARAM, LPARAM) {
        PostQuitMessage(3);
        return LRESULT{0};
    });
    InputInjector::RequestClose();
    const platform::test::PumpResult result = Pump();
    EXPECT_EQ(Messages(main, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(Logged(main, WM_SYSCOMMAND).front().wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(result.quitCode, 3);
}

// Alt+F4 with the focus in a child asks the top-level window to close, not the child; a class
// without a close command is left alone.
TEST_F(InputTest, AltF4ClosesTheTopLevelWindowOfTheFocus) {
    for (const UINT classStyle : {0u, static_cast<UINT>(CS_NOCLOSE)}) {
        SCOPED_TRACE(classStyle);
        RegisterRecordingClass("TopClass", classStyle, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        const HWND main = MakeWindow(RECT{0, 0, 400, 300}, kPopup | WS_CAPTION | WS_SYSMENU, "TopClass");
        // The focus sits two levels down, so going up just one parent would stop at the middle
        // window. The command has to reach the top-level window and touch neither child.
        const HWND middle = Create(kChild, RECT{10, 10, 300, 200}, main);
        const HWND focus = Create(kChild, RECT{10, 10, 200, 100}, middle);
        SetFocus(focus);
        Pump();
        ClearLog();
        InputInjector::KeyDown(VK_MENU);
        InputInjector::PressKey(VK_F4);
        InputInjector::KeyUp(VK_MENU);
        Pump();
        // Two system key presses reach the focus window, Alt and then F4; the keys go to the focus
        // even though the command goes to the top.
        EXPECT_EQ(Messages(focus, {WM_SYSKEYDOWN}), std::vector<UINT>(2, WM_SYSKEYDOWN));
        EXPECT_TRUE(Messages(focus, {WM_SYSCOMMAND, WM_CLOSE}).empty());
        EXPECT_TRUE(Messages(middle, {WM_SYSCOMMAND, WM_CLOSE}).empty());
        if (classStyle == CS_NOCLOSE) {
            EXPECT_TRUE(Messages(main, {WM_SYSCOMMAND}).empty());
            EXPECT_TRUE(IsWindow(main));
            // Nothing has closed the window in this case, so the test has to remove it itself.
            DestroyWindow(main);
            continue;
        }
        ASSERT_EQ(Messages(main, {WM_SYSCOMMAND, WM_CLOSE}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
        EXPECT_EQ(Logged(main, WM_SYSCOMMAND).front().wParam, static_cast<WPARAM>(SC_CLOSE));
        EXPECT_FALSE(IsWindow(main));
    }
}

// The caption's close button closes the window when released over it; pulled off first, it does not.
TEST_F(InputTest, TheCaptionsCloseButtonClosesTheWindow) {
    const HWND window = MakeWindow(RECT{100, 100, 400, 300}, kPopup | WS_CAPTION | WS_SYSMENU | WS_BORDER);
    RECT frame{};
    GetWindowRect(window, &frame);
    // The button's middle: 2 pixels in from the caption's right end, 16 x 14.
    const POINT button{frame.right - 1 - 2 - 8, frame.top + 1 + 2 + 7};
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(button.x, button.y)), HTCLOSE);
    InputInjector::PressButton(button);
    // Sixty pixels to the left is x = 329, still on the caption but far from the 16 pixel button,
    // so the release there must not count.
    InputInjector::MoveMouse(POINT{button.x - 60, button.y});
    InputInjector::ReleaseButton(POINT{button.x - 60, button.y});
    Pump();
    EXPECT_TRUE(IsWindow(window)) << "released away from the button";
    InputInjector::Click(button);
    Pump();
    // The log was not cleared after the first attempt, so exactly one command and one close also
    // prove that the press pulled off the button sent neither.
    EXPECT_EQ(Messages(window, {WM_SYSCOMMAND, WM_CLOSE}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
