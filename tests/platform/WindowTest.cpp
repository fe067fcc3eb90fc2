/*
 * Exercises the window system through its public calls and compares the outcome with exact values:
 * message order, rectangles, z-order, show states, return values and error codes. The tests create
 * windows of the fixture's recording classes, act on them, then read back the fixture's log or
 * query the window. The log is filled from creation onwards, so tests clear it where earlier
 * messages would spoil a comparison. Handlers installed under a null window catch messages sent
 * before the test has a handle. The system metrics test at the end stands outside the fixture and
 * opens its own session.
 */
#include "SameRect.h"
#include "WindowFixture.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Client coordinates start at the client area's own corner, so right and bottom are its width and
// height, whereas WindowRect gives screen positions.
RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// The children of a window, top of the z-order first.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    // GW_CHILD yields the topmost child and GW_HWNDNEXT steps downwards. Given the desktop window,
    // the same walk lists the top-level windows.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

class WindowTest : public WindowFixture {};

TEST_F(WindowTest, CreationSendsNcCreateNcCalcSizeCreateSizeAndMoveInThatOrder) {
    const HWND parent = Create(kPopup, RECT{0, 0, 300, 200});
    // Drops the parent's creation messages, so the log holds only what creating the child causes.
    ClearLog();
    // Without WS_VISIBLE the child is not shown, which is why no show, frame or erase messages
    // appear in the full list below.
    const HWND child = Create(WS_CHILD, RECT{10, 20, 110, 70}, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(Logged(child, WM_SIZE).front().wParam, SIZE_RESTORED);
    // WM_SIZE carries the client size, 110 - 10 = 100 by 70 - 20 = 50, as a borderless child has
    // no frame to subtract. WM_MOVE carries the position within the parent's client area.
    EXPECT_EQ(Logged(child, WM_SIZE).front().lParam, MAKELPARAM(100, 50));
    EXPECT_EQ(Logged(child, WM_MOVE).front().lParam, MAKELPARAM(10, 20));

    char text[32];
    EXPECT_EQ(GetWindowText(child, text, sizeof text), 6);
    EXPECT_STREQ(text, "window");
    EXPECT_EQ(GetClassName(child, text, sizeof text), 15);
    EXPECT_STREQ(text, "RecordingWindow");
}

TEST_F(WindowTest, VisibleTopLevelWindowIsActivatedAndFramedWhileBeingCreatedAndPaintedLater) {
    const HWND window = Create(WS_POPUP | WS_VISIBLE | WS_CAPTION, RECT{50, 50, 250, 150});
    // WM_PAINT is in the filter but not in the expected list, which proves that creation itself
    // does not paint. The frame and background are drawn at once, while painting waits for the
    // pump below.
    EXPECT_EQ(Messages(window, {WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND,
                                WM_WINDOWPOSCHANGED, WM_PAINT}),
              (std::vector<UINT>{WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT,
                                 WM_ERASEBKGND, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    Pump();
    EXPECT_EQ(Logged(window, WM_PAINT).size(), 1u);
}

TEST_F(WindowTest, RefusedCreationSendsTheClosingMessages) {
    // The handle does not exist before creation starts, so the refusal is registered for the null
    // window, which the fixture consults when a window has no handler of its own.
    Handle(nullptr, WM_NCCREATE, [](HWND, WPARAM, LPARAM) { return FALSE; });
    EXPECT_EQ(Create(kPopup, RECT{0, 0, 10, 10}), nullptr);
    const MessageSequence refusedEarly =
        SequenceOf({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    // A refusal at WM_NCCREATE leaves just two of the filtered messages, WM_NCCREATE and
    // WM_NCDESTROY: the window never got as far as WM_CREATE, so it gets no WM_DESTROY either.
    ASSERT_EQ(refusedEarly.size(), 2u);
    EXPECT_EQ(refusedEarly[1].second, WM_NCDESTROY);
    EXPECT_FALSE(IsWindow(refusedEarly[0].first));

    // The first refusal has to go, or creation would stop at WM_NCCREATE again and never reach the
    // WM_CREATE handler.
    StopHandling(nullptr, WM_NCCREATE);
    Handle(nullptr, WM_CREATE, [](HWND, WPARAM, LPARAM) { return -1; });
    ClearLog();
    EXPECT_EQ(Create(kPopup, RECT{0, 0, 10, 10}), nullptr);
    const MessageSequence refusedLate =
        SequenceOf({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    // Create returned null, so the handle of the short-lived window can be learned only from the
    // log.
    const HWND made = refusedLate.front().first;
    EXPECT_EQ(refusedLate, (MessageSequence{{made, WM_NCCREATE},
                                            {made, WM_NCCALCSIZE},
                                            {made, WM_CREATE},
                                            {made, WM_DESTROY},
                                            {made, WM_NCDESTROY}}));
}

// Three orders meet here. The owned window is destroyed completely before its owner gets a
// message. WM_DESTROY then runs down the tree, parent before child, and WM_NCDESTROY runs back up,
// so grandchild comes before first and parent comes last. A handler for WM_DESTROY can therefore
// still reach its children, while at WM_NCDESTROY they are already gone.
TEST_F(WindowTest, DestructionGoesParentFirstThenChildrenFirstAfterTheOwnedWindows) {
    const HWND parent = Create(kPopup, RECT{0, 0, 300, 200});
    const HWND first = Create(kChild, RECT{0, 0, 100, 100}, parent);
    const HWND grandchild = Create(kChild, RECT{0, 0, 50, 50}, first);
    const HWND second = Create(kChild, RECT{100, 0, 200, 100}, parent);
    const HWND owned = Create(kPopup, RECT{10, 10, 60, 60}, parent);
    ClearLog();

    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(SequenceOf({WM_DESTROY, WM_NCDESTROY}), (MessageSequence{{owned, WM_DESTROY},
                                                                       {owned, WM_NCDESTROY},
                                                                       {parent, WM_DESTROY},
                                                                       {first, WM_DESTROY},
                                                                       {grandchild, WM_DESTROY},
                                                                       {second, WM_DESTROY},
                                                                       {grandchild, WM_NCDESTROY},
                                                                       {first, WM_NCDESTROY},
                                                                       {second, WM_NCDESTROY},
                                                                       {parent, WM_NCDESTROY}}));
    for (HWND window : {parent, first, grandchild, second, owned})
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, WindowDestroyedInsideItsOwnHandlerAndItsLateMessagesAreHarmless) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    // The window dies while its own procedure is still on the stack. Calls on the dead handle must
    // fail quietly, and the handler's result of 7 must still reach the sender.
    Handle(window, WM_USER, [](HWND self, WPARAM, LPARAM) -> LRESULT {
        EXPECT_TRUE(DestroyWindow(self));
        EXPECT_FALSE(IsWindow(self));
        EXPECT_FALSE(DestroyWindow(self));
        EXPECT_EQ(GetWindowLongPtr(self, GWLP_USERDATA), 0);
        EXPECT_EQ(SendMessage(self, WM_USER + 1, 0, 0), 0);
        return 7;
    });
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 7);
    // The handler is still registered, but the window no longer exists, so the same send now
    // yields 0 instead of 7.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
    EXPECT_TRUE(Logged(window, WM_USER + 1).empty());

    const HWND posted = Create(kPopup, RECT{0, 0, 100, 100});
    // The post succeeds because the window is alive at that moment. Destroying it before the pump
    // runs must discard the queued message rather than deliver it to a dead window.
    EXPECT_TRUE(PostMessage(posted, WM_USER + 2, 0, 0));
    DestroyWindow(posted);
    Pump();
    EXPECT_TRUE(Logged(posted, WM_USER + 2).empty());

    const HWND parent = Create(kPopup, RECT{0, 0, 100, 100});
    const HWND child = Create(kChild, RECT{0, 0, 10, 10}, parent);
    // Re-entrant case: the child's WM_DESTROY arrives while the parent is already being destroyed.
    // The nested call is refused, and the outer one still finishes and reports success.
    Handle(child, WM_DESTROY, [parent](HWND, WPARAM, LPARAM) {
        EXPECT_FALSE(DestroyWindow(parent));
        return 0;
    });
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

LRESULT PreviousProcedureCalls(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure is a plain function pointer and cannot capture anything, so the procedure to
// forward to and the list of seen messages live at namespace scope.
WNDPROC previousProcedure = nullptr;
std::vector<UINT> subclassSaw;

// The replacement procedure, despite its name. It answers WM_USER itself with 99 and passes
// everything else to the procedure it displaced, so only the forwarded messages reach the
// fixture's log.
LRESULT PreviousProcedureCalls(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    subclassSaw.push_back(message);
    if (message == WM_USER)
        return 99;
    return CallWindowProc(previousProcedure, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureValue) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    WNDCLASS recording;
    ASSERT_TRUE(GetClassInfo(nullptr, kClass, &recording));
    // The list outlives a single test run, so it is emptied before the procedure is installed.
    subclassSaw.clear();
    previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviousProcedureCalls)));
    EXPECT_EQ(previousProcedure, recording.lpfnWndProc);

    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 99);
    SendMessage(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(subclassSaw, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_TRUE(Logged(window, WM_USER).empty());
    EXPECT_EQ(Logged(window, WM_USER + 1).size(), 1u);

    // Zero can also be a valid stored value, so the error is reset first to tell a failure apart.
    // The 32-bit call refuses this index, and the procedure is reached through the LONG_PTR
    // variant instead.
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(window, GWL_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // With the recording procedure back in place, WM_USER has no handler and falls through to
    // DefWindowProc, hence 0 rather than 99.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProcedure));
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, ChildrenKeepCreationOrderAndMoveInTheZOrderAsAsked) {
    const HWND parent = Create(kPopup, RECT{0, 0, 300, 300});
    const HWND a = Create(kChild, RECT{0, 0, 10, 10}, parent);
    const HWND b = Create(kChild, RECT{0, 0, 10, 10}, parent);
    const HWND c = Create(kChild, RECT{0, 0, 10, 10}, parent);
    // A new child goes below its existing siblings, so listing from the top gives creation order.
    EXPECT_EQ(Children(parent), (std::vector<HWND>{a, b, c}));
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, kKeep);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{b, c, a}));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, kKeep);
    // The second argument names the window to be placed behind. After a returns to the top the
    // order is a, b, c; putting c directly behind a gives a, c, b.
    SetWindowPos(c, a, 0, 0, 0, 0, kKeep);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{a, c, b}));
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetParent(a), parent);
    EXPECT_TRUE(IsChild(parent, a));
    EXPECT_FALSE(IsChild(a, parent));
}

TEST_F(WindowTest, TopLevelWindowsKeepTheTopmostBandAndOwnedWindowsAboveTheirOwner) {
    const HWND plain = Create(kPopup, RECT{0, 0, 50, 50});
    const HWND owner = Create(kPopup, RECT{0, 0, 50, 50});
    const HWND topmost = Create(kPopup, RECT{0, 0, 50, 50}, nullptr, WS_EX_TOPMOST);
    const HWND owned = Create(kPopup, RECT{0, 0, 50, 50}, owner);
    // Unlike children, new top-level windows go on top of their band. The topmost window stays
    // above the later owned one, and the owned window sits directly above its owner.
    EXPECT_EQ(Children(GetDesktopWindow()), (std::vector<HWND>{topmost, owned, owner, plain}));
    // Raising a plain window stops below the topmost band. Raising the owner afterwards lifts its
    // owned window along with it, so the pair keeps its inner order.
    BringWindowToTop(plain);
    EXPECT_EQ(Children(GetDesktopWindow()), (std::vector<HWND>{topmost, plain, owned, owner}));
    BringWindowToTop(owner);
    EXPECT_EQ(Children(GetDesktopWindow()), (std::vector<HWND>{topmost, owned, owner, plain}));
    // Leaving the topmost band clears the extended style, yet the window lands at the top of the
    // ordinary band and so still comes first.
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(Children(GetDesktopWindow()).front(), topmost);

    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    // GetParent reports an owner only for popup windows. This overlapped window has the same owner
    // but gets null.
    const HWND overlapped = Create(WS_OVERLAPPED, RECT{0, 0, 50, 50}, owner);
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetAncestor(owned, GA_ROOTOWNER), owner);
}

TEST_F(WindowTest, RectanglesAndPointsFollowTheFrameTheStylesMake) {
    constexpr DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    const HWND window = Create(style, RECT{100, 50, 400, 250}, nullptr, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{100, 50, 400, 250}));
    // Each side loses a 3-pixel dialog frame and a 2-pixel client edge, and the top also loses the
    // 19-pixel caption. That leaves 300 - 10 = 290 by 200 - 24 - 5 = 171, with the client corner
    // at 100 + 5 = 105 and 50 + 24 = 74.
    EXPECT_TRUE(SameRect(ClientRect(window), RECT{0, 0, 290, 171}));
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    EXPECT_EQ(corner.x, 105);
    EXPECT_EQ(corner.y, 74);
    RECT adjusted{0, 0, 290, 171};
    AdjustWindowRectEx(&adjusted, style, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(SameRect(adjusted, RECT{-5, -24, 295, 176}));

    const HWND child = Create(kChild, RECT{10, 20, 60, 60}, window);
    POINT point{1, 2};
    // The return value packs the shift that was applied, here the child's position (10, 20), so
    // the point (1, 2) becomes (11, 22).
    EXPECT_EQ(MapWindowPoints(child, window, &point, 1), MAKELONG(10, 20));
    EXPECT_EQ(point.x, 11);
    EXPECT_EQ(point.y, 22);
    // The child's corner on screen is 105 + 10 = 115 by 74 + 20 = 94, so (120, 100) lies at (5, 6)
    // inside it.
    POINT screen{120, 100};
    ScreenToClient(child, &screen);
    EXPECT_EQ(screen.x, 5);
    EXPECT_EQ(screen.y, 6);
    EXPECT_EQ(WindowFromPoint(POINT{120, 100}), child);
    EXPECT_EQ(WindowFromPoint(POINT{300, 200}), window);
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{11, 22}), child);
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{200, 150}), window);
    // A point outside the client area gives null, while one inside that hits no child gives the
    // parent itself. A hidden child still counts as a hit unless CWP_SKIPINVISIBLE is passed.
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{-1, 5}), nullptr);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{11, 22}), child);
    EXPECT_EQ(ChildWindowFromPointEx(window, POINT{11, 22}, CWP_SKIPINVISIBLE), window);
}

TEST_F(WindowTest, ShowStatesMinimiseMaximiseAndRestoreWithTheirSizeMessages) {
    const HWND window = Create(WS_POPUP | WS_CAPTION, RECT{10, 10, 210, 110});
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // the first show yields FALSE. SW_SHOWNA shows without activating.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    EXPECT_TRUE(ShowWindow(window, SW_MAXIMIZE));
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_EQ(GetActiveWindow(), window);
    // A maximised window hangs its 3-pixel frame over each edge of the 1024 by 768 screen. The
    // client area is then 1024 wide and 774 - 6 - 19 = 749 high.
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{-3, -3, 1027, 771}));
    EXPECT_EQ(Logged(window, WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(Logged(window, WM_SIZE).back().lParam, MAKELPARAM(1024, 749));
    WINDOWPLACEMENT placement{};
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(SameRect(placement.rcNormalPosition, RECT{10, 10, 210, 110}));

    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(Logged(window, WM_SIZE).back().wParam, SIZE_MINIMIZED);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Minimising remembers the maximised state, so the first restore returns to it and only the
    // second brings back the normal rectangle.
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{10, 10, 210, 110}));
    EXPECT_EQ(Logged(window, WM_SIZE).back().wParam, SIZE_RESTORED);

    ClearLog();
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_EQ(Logged(window, WM_SHOWWINDOW).size(), 1u);
    EXPECT_EQ(Logged(window, WM_SHOWWINDOW).front().wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(WindowTest, TextsAndIdsGoThroughTheirMessages) {
    const HWND dialog = Create(kPopup, RECT{0, 0, 200, 200});
    const HWND control = Create(kChild, RECT{0, 0, 50, 20}, dialog, 0, kClass, 42);
    EXPECT_TRUE(SetWindowText(control, "hello world"));
    EXPECT_EQ(Logged(control, WM_SETTEXT).size(), 1u);
    EXPECT_EQ(GetWindowTextLength(control), 11);
    char shortBuffer[6];
    // The size counts the terminator: six bytes hold five characters and the null. WM_GETTEXT
    // receives the buffer size, 6, not the copied length.
    EXPECT_EQ(GetWindowText(control, shortBuffer, sizeof shortBuffer), 5);
    EXPECT_STREQ(shortBuffer, "hello");
    EXPECT_EQ(Logged(control, WM_GETTEXT).back().wParam, 6u);
    EXPECT_EQ(GetDlgItem(dialog, 42), control);
    EXPECT_EQ(GetDlgItem(dialog, 7), nullptr);
    EXPECT_EQ(GetDlgCtrlID(control), 42);
    EXPECT_EQ(GetWindowLongPtr(control, GWLP_ID), 42);
}

TEST_F(WindowTest, DisablingSendsEnableAndTakesTheFocusAway) {
    const HWND window = Create(kPopup, RECT{0, 0, 200, 200});
    const HWND control = Create(kChild, RECT{0, 0, 50, 20}, window);
    SetFocus(control);
    // EnableWindow returns whether the window was disabled before the call. The repeated disable
    // changes nothing and sends nothing, so three calls log just two WM_ENABLE messages.
    EXPECT_FALSE(EnableWindow(control, FALSE));
    EXPECT_FALSE(IsWindowEnabled(control));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(control, FALSE));
    EXPECT_TRUE(EnableWindow(control, TRUE));
    const std::vector<LoggedMessage> enables = Logged(control, WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowTest, KeptValuesAndStyleChanges) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    // The recording class reserves 16 extra bytes per window. An 8-byte value at offset 8 just
    // fills them, while offset 9 would end at byte 17 and is refused. The 4-byte value at offset 0
    // does not overlap it.
    EXPECT_EQ(SetWindowLongPtr(window, 8, 0x12345678abcd), 0);
    EXPECT_EQ(GetWindowLongPtr(window, 8), 0x12345678abcd);
    EXPECT_EQ(SetWindowLong(window, 0, -5), 0);
    EXPECT_EQ(GetWindowLong(window, 0), -5);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtr(window, 9), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongPtr(window, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 77);

    // WM_STYLECHANGING arrives before the style is stored and points to a structure the handler
    // may edit, so the added WS_CLIPCHILDREN ends up in the final style.
    Handle(window, WM_STYLECHANGING, [](HWND, WPARAM, LPARAM lParam) {
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_CLIPCHILDREN;
        return 0;
    });
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(kPopup | WS_BORDER));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), kPopup | WS_BORDER | WS_CLIPCHILDREN);
    ASSERT_EQ(Logged(window, WM_STYLECHANGED).size(), 1u);
    EXPECT_EQ(Logged(window, WM_STYLECHANGED).front().wParam, static_cast<WPARAM>(GWL_STYLE));
}

TEST_F(WindowTest, BadRequestsFailWithTheirErrors) {
    // This window also keeps the class in use, which is what makes the UnregisterClass call below
    // fail.
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    const WNDCLASS again{0, &DefWindowProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, kClass};
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_FALSE(UnregisterClass(kClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", kPopup, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(Create(WS_CHILD, RECT{0, 0, 1, 1}), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

    const HWND bogus = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777)); // never handed out
    RECT rect;
    EXPECT_FALSE(GetWindowRect(bogus, &rect));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessage(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(nullptr));
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
    EXPECT_EQ(SetParent(window, window), nullptr);
}

TEST_F(WindowTest, AbsurdGeometryIsKeptInRangeAndStillWorks) {
    // Positions are limited to plus or minus 2^24 and sizes to 2^24, so right and bottom can be
    // computed without overflowing an int. A window this large gets no device context.
    const HWND huge = CreateWindowEx(0, kClass, "", kPopup, INT_MAX - 5, INT_MIN, INT_MAX, INT_MAX, nullptr,
                                     nullptr, nullptr, nullptr);
    ASSERT_NE(huge, nullptr);
    const RECT rect = WindowRect(huge);
    EXPECT_EQ(rect.left, 1 << 24);
    EXPECT_EQ(rect.top, -(1 << 24));
    EXPECT_EQ(rect.right - rect.left, 1 << 24);
    EXPECT_EQ(GetDC(huge), nullptr);
    // Negative sizes become zero, leaving an empty rectangle at the requested position.
    MoveWindow(huge, 10, 10, -50, -50, TRUE);
    EXPECT_TRUE(SameRect(WindowRect(huge), RECT{10, 10, 10, 10}));

    // The handler returns an inverted client rectangle, with right -10 left of 5000. The client
    // size must still come out non-negative, and repainting must settle rather than keep the pump
    // busy.
    Handle(nullptr, WM_NCCALCSIZE, [](HWND, WPARAM, LPARAM lParam) {
        *reinterpret_cast<RECT*>(lParam) = RECT{5000, -5000, -10, 3};
        return 0;
    });
    const HWND odd = Create(kPopup, RECT{0, 0, 100, 100});
    const RECT client = ClientRect(odd);
    EXPECT_GE(client.right, 0);
    EXPECT_GE(client.bottom, 0);
    InvalidateRect(odd, nullptr, TRUE);
    EXPECT_TRUE(Pump().idle);
}

// A plain test without the fixture, so it can choose an 800 by 600 screen and show that the screen
// metrics follow the session. An unknown metric index gives 0.
TEST(SystemMetricsTest, ClassicSizesAndColours) {
    platform::test::HeadlessSession session(800, 600);
    const std::pair<int, int> metrics[] = {
        {SM_CXSCREEN, 800},    {SM_CYSCREEN, 600},       {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},
        {SM_CYCAPTION, 19},    {SM_CXBORDER, 1},         {SM_CXDLGFRAME, 3},   {SM_CXFRAME, 4},
        {SM_CXEDGE, 2},        {SM_CXDOUBLECLK, 4},      {SM_CYDOUBLECLK, 4},  {SM_CXDRAG, 4},
        {SM_CYMENU, 19},       {SM_CXICON, 32},          {SM_CYSMCAPTION, 15}, {SM_CMOUSEBUTTONS, 3},
        {SM_CXMINIMIZED, 160}, {SM_MOUSEWHEELPRESENT, 1}};
    for (const auto& [index, value] : metrics)
        EXPECT_EQ(GetSystemMetrics(index), value) << "metric " << index;
    EXPECT_EQ(GetSystemMetrics(999), 0);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_3DSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
    // Deleting a system colour brush reports success but must leave it usable. The GetObject call
    // afterwards still reads the button face colour from it.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
    LOGBRUSH brush{};
    EXPECT_EQ(GetObject(GetSysColorBrush(COLOR_BTNFACE), sizeof brush, &brush),
              static_cast<int>(sizeof brush));
    EXPECT_EQ(brush.lbColor, RGB(212, 208, 200));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

} // namespace
