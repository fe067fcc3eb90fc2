/*
 * Checks what reaches the screen when windows are shown, invalidated, moved, hidden and drawn on.
 * Window classes erase in different colours and paint handlers fill with another, so the colour of
 * a pixel tells which window and which step drew it. Some checks read the composed screen or a
 * window's own content, others what was last presented to the back end, which shows when a change
 * becomes visible. Message logs tell whether a paint was sent at once or waited for the loop. The
 * last test runs without the fixture, in a session of its own with a 16-bit screen.
 */
#include "SameRect.h"
#include "WindowFixture.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/ScreenFormat.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/Screen.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::test::ScreenCapture;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

HBRUSH SolidBrush(COLORREF colour) {
    // The brush goes to a window class, which uses it for as long as the class is registered, so
    // it is not deleted here as the one in FillClient is.
    return CreateSolidBrush(colour);
}

// Asks for the whole client area, but the DC's clipping decides what changes; several tests rely
// on that difference.
void FillClient(HDC dc, HWND window, COLORREF colour) {
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

// A paint handler that fills the window blue.
LRESULT PaintsBlue(HWND painted, WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the update region as painted. A handler without it would be sent
    // WM_PAINT again and again.
    const HDC dc = BeginPaint(painted, &paint);
    FillClient(dc, painted, kBlue);
    EndPaint(painted, &paint);
    return 0;
}

// Each window class erases its background in its own colour.
class PaintTest : public WindowFixture {
protected:
    static constexpr const char* kRedClass = "RedWindow";
    static constexpr const char* kGreenClass = "GreenWindow";
    static constexpr const char* kBlueClass = "BlueWindow";

    // Runs once, before the first test of the suite, so the classes exist whenever a test creates
    // a window.
    static void SetUpTestSuite() {
        RegisterRecordingClass(kRedClass, 0, SolidBrush(kRed));
        RegisterRecordingClass(kGreenClass, 0, SolidBrush(kGreen));
        RegisterRecordingClass(kBlueClass, 0, SolidBrush(kBlue));
    }

    HWND Coloured(const char* className, DWORD style, RECT rect, HWND parent = nullptr) {
        return Create(style, rect, parent, 0, className);
    }
};

TEST_F(PaintTest, ShowingDrawsFrameAndBackgroundAtOnceAndTheClientThroughTheQueue) {
    const HWND window = Coloured(kRedClass, WS_POPUP | WS_CAPTION, RECT{100, 100, 300, 250});
    ClearLog();
    ShowWindow(window, SW_SHOW);
    // The frame and background messages are sent inside ShowWindow, while WM_PAINT waits until the
    // thread fetches it. The client is therefore red before the loop has run.
    EXPECT_EQ(Messages(window, {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_NCPAINT, WM_ERASEBKGND}));
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 5, 5), kRed);
    Pump();
    EXPECT_EQ(Logged(window, WM_PAINT).size(), 1u);
    EXPECT_EQ(ScreenCapture::ScreenPixel(150, 150), kRed);
    // The window's corner is at (100, 100), so this pixel is the outer edge of its frame, the next
    // one the inner edge, and (290, 106) lies in the title bar.
    EXPECT_EQ(ScreenCapture::ScreenPixel(100, 100), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(ScreenCapture::ScreenPixel(101, 101), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(ScreenCapture::ScreenPixel(290, 106), GetSysColor(COLOR_ACTIVECAPTION));

    // A new visible popup takes the activation, which must redraw the first window's title bar in
    // the inactive colour.
    Coloured(kBlueClass, kPopup, RECT{400, 400, 450, 450});
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(290, 106), GetSysColor(COLOR_INACTIVECAPTION));
}

// A busy interface thread, which runs no message loop, still shows what it paints and draws.
TEST_F(PaintTest, PaintingOutsideTheMessageLoopReachesTheScreen) {
    const HWND window = Coloured(kRedClass, kPopup, RECT{100, 100, 300, 250});
    Pump();
    const int presented = session.Backend().PresentCount();
    Handle(window, WM_PAINT, PaintsBlue);
    InvalidateRect(window, nullptr, TRUE);
    // Sends WM_PAINT directly, with no loop running, and the result must be presented exactly
    // once.
    UpdateWindow(window);
    EXPECT_EQ(ScreenCapture::PresentedPixel(150, 150), kBlue);
    EXPECT_EQ(session.Backend().PresentCount(), presented + 1);

    StopHandling(window, WM_PAINT);
    // With the handler gone the erase shows through: blue turns back into the red of the class.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(ScreenCapture::PresentedPixel(150, 150), kRed);

    // Drawing with a window DC shows when the DC is released, at most once a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const HDC dc = GetDC(window);
    EXPECT_EQ(WindowFromDC(dc), window);
    FillClient(dc, window, kGreen);
    ReleaseDC(window, dc);
    EXPECT_EQ(ScreenCapture::PresentedPixel(150, 150), kGreen);
    // A released DC no longer belongs to a window.
    EXPECT_EQ(WindowFromDC(dc), nullptr);
}

// On a back end whose presentations are dear, a change the idle thread finds within the present
// interval of the last composition waits until the interval has passed, and still shows then.
TEST_F(PaintTest, AnIdleChangeWaitsForTheBackEndsPresentInterval) {
    const HWND window = Coloured(kRedClass, kPopup, RECT{100, 100, 300, 250});
    Pump();
    // The interval runs in real time, not on the session's clock, so the test has to sleep. The
    // 300 ms must outlast everything between the first Pump and the check for red.
    session.Backend().SetPresentInterval(std::chrono::milliseconds(300));
    Handle(window, WM_PAINT, PaintsBlue);
    InvalidateRect(window, nullptr, FALSE);
    Pump();
    EXPECT_EQ(ScreenCapture::PresentedPixel(150, 150), kRed);
    // The window has already painted blue; what is still pending is the composition, and the tick
    // says when it is due.
    EXPECT_TRUE(user::Screen::Instance().PendingCompositionTick().has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    // No new paint is requested here: the Pump finds the interval over and shows the earlier
    // change.
    Pump();
    EXPECT_EQ(ScreenCapture::PresentedPixel(150, 150), kBlue);
    EXPECT_FALSE(user::Screen::Instance().PendingCompositionTick().has_value());
    // Ends the waiting, so that later changes in this session show without delay.
    session.Backend().SetPresentInterval(std::chrono::milliseconds(0));
    StopHandling(window, WM_PAINT);
}

// A window that asks to be painted again from every paint (an animation that runs at the rate the
// paints come) never lets the thread run out of work; what it draws shows all the same, a frame at a
// time.
TEST_F(PaintTest, AWindowThatPaintsWithoutEndStillReachesTheScreen) {
    const HWND window = Coloured(kRedClass, kPopup, RECT{100, 100, 300, 250});
    Pump();
    int paints = 0;
    Handle(window, WM_PAINT, [&paints](HWND painted, WPARAM, LPARAM) {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(painted, &paint);
        FillClient(dc, painted, ++paints % 2 ? kBlue : kGreen);
        EndPaint(painted, &paint);
        // Must come after BeginPaint, which would otherwise clear the request along with the rest
        // of the update region.
        InvalidateRect(painted, nullptr, FALSE);
        return LRESULT{0};
    });
    InvalidateRect(window, nullptr, FALSE);
    const int presented = session.Backend().PresentCount();
    const auto start = std::chrono::steady_clock::now();
    MSG message{};
    // A paint is always pending, so PeekMessage would never end the loop; the 100 ms of real time
    // do.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100) &&
           PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
    EXPECT_GT(paints, 2);
    EXPECT_GT(session.Backend().PresentCount(), presented);
    const COLORREF shown = ScreenCapture::PresentedPixel(150, 150);
    // The loop may stop after an odd or an even number of paints, so either colour is right. Red
    // would mean that no painted frame was shown.
    EXPECT_TRUE(shown == kBlue || shown == kGreen) << std::hex << shown;
    // Goes before the last Pump, in which each paint would otherwise ask for another.
    StopHandling(window, WM_PAINT);
    Pump();
}

// The two invalid squares give the bounding box (10, 10, 40, 40) as update rectangle and as
// rcPaint. The region itself is still just the squares: the handler fills the whole client area,
// yet (25, 25), inside the box but in neither square, stays red.
TEST_F(PaintTest, PaintingReachesOnlyTheUpdateRegion) {
    const HWND window = Coloured(kRedClass, kPopup, RECT{0, 0, 100, 100});
    Pump();
    RECT painted{};
    BOOL erase = TRUE;
    Handle(window, WM_PAINT, [&painted, &erase](HWND self, WPARAM, LPARAM) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(self, &paint);
        painted = paint.rcPaint;
        erase = paint.fErase;
        FillClient(dc, self, kBlue);
        EndPaint(self, &paint);
        return 0;
    });
    const RECT first{10, 10, 20, 20};
    const RECT second{30, 30, 40, 40};
    InvalidateRect(window, &first, TRUE);
    InvalidateRect(window, &second, TRUE);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));
    EXPECT_TRUE(SameRect(pending, RECT{10, 10, 40, 40}));
    Pump();
    EXPECT_TRUE(SameRect(painted, RECT{10, 10, 40, 40}));
    // BeginPaint has already erased with the class brush, so nothing is left for the handler to
    // erase.
    EXPECT_FALSE(erase);
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 15, 15), kBlue);
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 35, 35), kBlue);
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 25, 25), kRed);
    EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE));

    ClearLog();
    InvalidateRect(window, nullptr, FALSE);
    // Takes back the request before the loop runs, so no WM_PAINT is sent.
    ValidateRect(window, nullptr);
    Pump();
    EXPECT_TRUE(Logged(window, WM_PAINT).empty());
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(Logged(window, WM_PAINT).size(), 1u);
    // Paints at once as UpdateWindow does. The log is not cleared in between, so the count goes
    // from 1 to 2.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(Logged(window, WM_PAINT).size(), 2u);
    EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777))));
}

// Later windows lie above earlier ones: (120, 120) is in red and green and shows green, (160, 120)
// is in all three and shows blue. Raising red covers both points.
TEST_F(PaintTest, TheScreenShowsTopLevelWindowsInZOrder) {
    const HWND red = Coloured(kRedClass, kPopup, RECT{0, 0, 200, 200});
    const HWND green = Coloured(kGreenClass, kPopup, RECT{100, 100, 300, 300});
    Coloured(kBlueClass, kPopup, RECT{150, 50, 250, 150});
    Pump();
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    EXPECT_EQ(ScreenCapture::ScreenPixel(50, 50), kRed);
    EXPECT_EQ(ScreenCapture::ScreenPixel(120, 120), kGreen);
    EXPECT_EQ(ScreenCapture::ScreenPixel(160, 120), kBlue);
    EXPECT_EQ(ScreenCapture::ScreenPixel(400, 400), desktop);

    BringWindowToTop(red);
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(120, 120), kRed);
    EXPECT_EQ(ScreenCapture::ScreenPixel(160, 120), kRed);
    ShowWindow(red, SW_HIDE);
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(50, 50), desktop);
    EXPECT_EQ(ScreenCapture::ScreenPixel(120, 120), kGreen);

    ClearLog();
    const int presented = session.Backend().PresentCount();
    MoveWindow(green, 500, 500, 200, 200, TRUE);
    Pump();
    // A move keeps what the window has drawn, so the screen is composed anew without asking the
    // window to paint.
    EXPECT_TRUE(Logged(green, WM_PAINT).empty());
    EXPECT_GT(session.Backend().PresentCount(), presented);
    // The new bottom edge is 500 + 200, so the change presented last reaches to 700.
    EXPECT_EQ(session.Backend().LastPresentedChange().bottom, 700);
    EXPECT_EQ(ScreenCapture::ScreenPixel(550, 550), kGreen);
    EXPECT_EQ(ScreenCapture::ScreenPixel(120, 120), desktop);
    ShowWindow(green, SW_MINIMIZE);
    // Holds without a Pump, as soon as ShowWindow has returned.
    EXPECT_EQ(ScreenCapture::ScreenPixel(550, 550), desktop);
}

TEST_F(PaintTest, ChildWindowsPaintIntoTheirTopLevelWindowClippedAsTheirStylesSay) {
    const HWND clipping = Coloured(kRedClass, kPopup | WS_CLIPCHILDREN, RECT{0, 0, 200, 200});
    const HWND child = Coloured(kBlueClass, kChild, RECT{50, 50, 150, 150}, clipping);
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(60, 60), kBlue);
    EXPECT_EQ(ScreenCapture::ScreenPixel(10, 10), kRed);
    EXPECT_EQ(ScreenCapture::WindowPixel(child, 0, 0), kBlue);
    HDC dc = GetDC(clipping);
    // WS_CLIPCHILDREN keeps the parent's drawing out of the child, so (60, 60) stays blue while
    // (10, 10) turns green.
    FillClient(dc, clipping, kGreen);
    EXPECT_EQ(ReleaseDC(clipping, dc), 1);
    // The DC was given back by the line before, so a second release reports failure.
    EXPECT_EQ(ReleaseDC(clipping, dc), 0);
    EXPECT_EQ(ScreenCapture::ScreenPixel(60, 60), kBlue);
    EXPECT_EQ(ScreenCapture::ScreenPixel(10, 10), kGreen);
    ShowWindow(child, SW_HIDE);
    Pump();
    // The uncovered part is erased with the class brush and does not take the green drawn earlier,
    // which never reached it.
    EXPECT_EQ(ScreenCapture::ScreenPixel(60, 60), kRed);

    const HWND plain = Coloured(kRedClass, kPopup, RECT{300, 0, 500, 200});
    // On the screen the children cover x from 300 to 400 and from 350 to 450, so (375, 75) lies in
    // both, and the blue one is on top.
    const HWND upper = Coloured(kBlueClass, kChild | WS_CLIPSIBLINGS, RECT{0, 0, 100, 100}, plain);
    const HWND lower = Coloured(kGreenClass, kChild | WS_CLIPSIBLINGS, RECT{50, 50, 150, 150}, plain);
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(375, 75), kBlue);
    EXPECT_EQ(ScreenCapture::ScreenPixel(425, 125), kGreen);
    dc = GetDC(lower);
    // WS_CLIPSIBLINGS keeps this fill out of the overlap, although (375, 75) is within the lower
    // child too.
    FillClient(dc, lower, kRed);
    ReleaseDC(lower, dc);
    EXPECT_EQ(ScreenCapture::ScreenPixel(375, 75), kBlue);
    dc = GetDC(plain);
    // This parent lacks WS_CLIPCHILDREN, so its fill runs over both children.
    FillClient(dc, plain, kGreen);
    ReleaseDC(plain, dc);
    EXPECT_EQ(ScreenCapture::ScreenPixel(375, 75), kGreen);
    // Invalidating the parent reaches the children as well: each is erased in its own colour
    // again, which mends what the fills left behind.
    InvalidateRect(plain, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ScreenCapture::ScreenPixel(375, 75), kBlue);
    EXPECT_EQ(ScreenCapture::ScreenPixel(425, 125), kGreen);
    EXPECT_EQ(ScreenCapture::ScreenPixel(310, 190), kRed);
    // One paint from showing the window and one from the invalidation; drawing through a DC sends
    // none.
    EXPECT_EQ(Logged(upper, WM_PAINT).size(), 2u);
}

TEST_F(PaintTest, ScreenshotsAndTheScreenDc) {
    TempDir folder;
    Coloured(kRedClass, WS_POPUP | WS_VISIBLE | WS_CAPTION, RECT{10, 10, 210, 160});
    const HWND blue = Coloured(kBlueClass, kPopup, RECT{100, 100, 300, 300});
    Pump();
    const std::string screen = folder.File("screen.bmp");
    ASSERT_TRUE(ScreenCapture::SaveScreen(screen));
    ASSERT_TRUE(ScreenCapture::SaveWindow(blue, folder.File("blue.bmp")));
    const auto loaded = static_cast<HBITMAP>(
        LoadImage(nullptr, screen.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    const HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(memory, loaded);
    // One point each in the red client area, the blue window, the red window's frame and the bare
    // desktop, so the saved picture is compared in different parts of the screen.
    for (const POINT point : {POINT{50, 50}, POINT{150, 150}, POINT{12, 12}, POINT{500, 500}})
        EXPECT_EQ(GetPixel(memory, point.x, point.y), ScreenCapture::ScreenPixel(point.x, point.y));
    // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(memory, previous);
    DeleteObject(loaded);

    const HDC screenDc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screenDc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screenDc, BITSPIXEL), 32);
    SetPixel(screenDc, 600, 600, kGreen);
    // What is drawn on the screen DC can be read back through the same DC.
    EXPECT_EQ(GetPixel(screenDc, 600, 600), kGreen);
    ReleaseDC(nullptr, screenDc);
    DeleteDC(memory);
}

TEST(ScreenFormatTest, WindowsPaintAtTheScreensDepthAndMaximisedOnesFollowItsSize) {
    // Created first, because the window and its colours depend on the screen format of the
    // session.
    platform::test::HeadlessSession session(640, 480, 16);
    const WNDCLASS windowClass{0,       &DefWindowProc,    0,       0,
                               nullptr, nullptr,           nullptr, SolidBrush(RGB(255, 0, 0)),
                               nullptr, "SixteenBitWindow"};
    // Registering a name that is still taken would fail, for instance when the test runs twice in
    // one process. The result does not matter, as there may be nothing to remove.
    UnregisterClass("SixteenBitWindow", nullptr);
    RegisterClass(&windowClass);
    const HWND window = CreateWindowEx(0, "SixteenBitWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    platform::test::MessagePump::UntilIdle();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    const HDC dc = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    ReleaseDC(window, dc);
    // With 16 bits a pixel keeps the top five bits of red: 255 becomes 11111000 in binary, which
    // is 248.
    EXPECT_EQ(ScreenCapture::ScreenPixel(50, 50), RGB(248, 0, 0));
    // Valid columns run from 0 to 639, so 640 is the first one off the screen.
    EXPECT_EQ(ScreenCapture::ScreenPixel(640, 0), CLR_INVALID);

    ShowWindow(window, SW_SHOWMAXIMIZED);
    // The change of format must resize the maximised window to 800 by 600 and have it painted
    // again. The pixel read at the end lies outside the old 640 by 480 screen and shows red at its
    // full 255.
    gdi::SetScreenFormat(gdi::ScreenFormat{800, 600, 32});
    platform::test::MessagePump::UntilIdle();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    EXPECT_EQ(ScreenCapture::ScreenPixel(790, 590), RGB(255, 0, 0));
}

} // namespace
