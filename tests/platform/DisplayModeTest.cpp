/*
 * Checks DirectDraw display modes on a headless back end: which modes are enumerated, which
 * requests are refused, and how setting or restoring a mode changes the screen. The fixture starts
 * a 1024x768 desktop at 32 bits and reaches one DirectDraw object through both its first and its
 * second interface, so a mode set through one can be undone through the other. Results are read
 * back from return codes, from GDI's screen format and from the session's back end, whose present
 * count and last change show what reached the screen.
 */
#include "platform/graphics/Gdi.h"
#include "platform/media/DDraw.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using platform::DisplayMode;
using platform::test::HeadlessSession;

// The lambda has to be captureless to convert to the callback pointer, so the vector travels
// through the context argument. It is a local, so every callback must have run before
// EnumDisplayModes returns.
std::vector<DisplayMode> Listed(IDirectDraw2* directDraw, DWORD flags, LPDDSURFACEDESC wanted = nullptr) {
    std::vector<DisplayMode> modes;
    directDraw->EnumDisplayModes(flags, wanted, &modes, [](LPDDSURFACEDESC mode, LPVOID context) -> HRESULT {
        static_cast<std::vector<DisplayMode>*>(context)->push_back(
            DisplayMode{int(mode->dwWidth), int(mode->dwHeight), int(mode->ddpfPixelFormat.dwRGBBitCount),
                        int(mode->dwRefreshRate)});
        return DDENUMRET_OK;
    });
    return modes;
}

// The session is a member, so it exists before the constructor body creates DirectDraw and
// outlives the releases in the destructor body. Moving the creation into an initializer of a
// member declared above it would break that.
class DisplayModeTest : public ::testing::Test {
protected:
    DisplayModeTest() {
        EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        EXPECT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<LPVOID*>(&second)), S_OK);
    }
    ~DisplayModeTest() override {
        // Tests may end with a mode still set, so the desktop is put back while the interface is
        // still held.
        second->RestoreDisplayMode();
        second->Release();
        first->Release();
    }

    HeadlessSession session{1024, 768, 32};
    LPDIRECTDRAW first = nullptr;
    LPDIRECTDRAW2 second = nullptr;
};

TEST_F(DisplayModeTest, TheHeadlessListHasFourSizesAtThreeDepths) {
    const std::vector<DisplayMode> modes = Listed(second, DDEDM_REFRESHRATES);
    // Four sizes times three depths gives 12 entries. The order counts too, as the first and last
    // entries are compared.
    ASSERT_EQ(modes.size(), 12u);
    EXPECT_EQ(modes.front(), (DisplayMode{640, 480, 16, 60}));
    EXPECT_EQ(modes.back(), (DisplayMode{1280, 1024, 32, 60}));
    // Without DDEDM_REFRESHRATES the same entry reports a rate of 0 instead of 60.
    EXPECT_EQ(Listed(second, 0).front().refreshRate, 0);
}

TEST_F(DisplayModeTest, AModeSetsTheScreensFormatAndRestoringPutsTheDesktopBack) {
    ASSERT_EQ(second->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(second->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(session.Backend().IsFullScreen());

    // A second change, made through the older interface, shows that restoring returns to the
    // 1024x768 desktop at 32 bits and not to the 800x600 mode set before it.
    ASSERT_EQ(first->SetDisplayMode(640, 480, 24), DD_OK);
    ASSERT_EQ(second->RestoreDisplayMode(), DD_OK);
    EXPECT_EQ(gdi::GetScreenFormat().width, 1024);
    EXPECT_EQ(gdi::GetScreenFormat().bitsPerPixel, 32);
    EXPECT_FALSE(session.Backend().IsFullScreen());
}

// A new mode's screen starts out black: a first picture that is black all over, as the intro's first
// two seconds are, still goes out whole, where the back end would otherwise go on showing the old
// screen (here a white window) until something not black is drawn.
TEST_F(DisplayModeTest, TheFirstPictureOfANewModeGoesOutWholeEvenWhenItIsBlack) {
    for (const auto& [name, brush] :
         {std::pair{"WhiteCover", WHITE_BRUSH}, std::pair{"BlackCover", BLACK_BRUSH}}) {
        WNDCLASS coverClass{};
        coverClass.lpfnWndProc = &DefWindowProc;
        coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
        coverClass.lpszClassName = name;
        ASSERT_NE(RegisterClass(&coverClass), 0);
    }
    // The cover keeps the desktop's size in both modes. At 640x480 it reaches past the screen's
    // edges, so the presented change is expected to be clipped to 640 by 480.
    const auto cover = [](const char* name) {
        return CreateWindowEx(0, name, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                              nullptr);
    };
    const HWND white = cover("WhiteCover");
    platform::test::MessagePump::UntilIdle();
    // The white window must really have been presented, or there would be no old picture for the
    // black one to replace.
    ASSERT_GT(session.Backend().PresentCount(), 0);
    DestroyWindow(white);
    ASSERT_EQ(first->SetDisplayMode(640, 480, 24), DD_OK);
    const HWND black = cover("BlackCover");
    // Counted after the switch and the window's creation, so only a present made while the
    // messages are pumped can satisfy the check below.
    const int presented = session.Backend().PresentCount();
    platform::test::MessagePump::UntilIdle();
    EXPECT_GT(session.Backend().PresentCount(), presented);
    const RECT change = session.Backend().LastPresentedChange();
    EXPECT_EQ(change.left, 0);
    EXPECT_EQ(change.top, 0);
    EXPECT_EQ(change.right, 640);
    EXPECT_EQ(change.bottom, 480);
    DestroyWindow(black);
    // A class can only be unregistered once its windows are destroyed.
    UnregisterClass("WhiteCover", nullptr);
    UnregisterClass("BlackCover", nullptr);
}

TEST_F(DisplayModeTest, AModeOutsideTheListIsAnInvalidMode) {
    // With a single mode listed, each refusal below has its own cause: the depth (16 for 32), the
    // rate (60 for 75), then the size (1000x700). The exact match at the end is accepted.
    session.Backend().SetDisplayModes({DisplayMode{1024, 768, 32, 75}});
    EXPECT_EQ(second->SetDisplayMode(1024, 768, 16, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(second->SetDisplayMode(1024, 768, 32, 60, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(first->SetDisplayMode(1000, 700, 32), DDERR_INVALIDMODE);
    EXPECT_EQ(gdi::GetScreenFormat().bitsPerPixel, 32);
    EXPECT_EQ(second->SetDisplayMode(1024, 768, 32, 75, 0), DD_OK);
}

TEST_F(DisplayModeTest, TheEnumerationStopsWhenTheCallbackSaysSoAndFollowsTheWantedFields) {
    int seen = 0;
    second->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &seen,
                             [](LPDDSURFACEDESC, LPVOID context) -> HRESULT {
                                 // The count becomes 1 and the callback returns OK, then 2 and it
                                 // cancels. A total of 2 out of 12 modes proves that no call
                                 // followed the cancel.
                                 return ++*static_cast<int*>(context) == 2 ? DDENUMRET_CANCEL : DDENUMRET_OK;
                             });
    EXPECT_EQ(seen, 2);
    DDSURFACEDESC wanted{};
    wanted.dwSize = sizeof wanted;
    // Only the pixel format is flagged, so the zero width and height do not restrict the search.
    // One depth of three leaves 12 / 3 = 4 modes.
    wanted.dwFlags = DDSD_PIXELFORMAT;
    wanted.ddpfPixelFormat.dwRGBBitCount = 24;
    EXPECT_EQ(Listed(second, DDEDM_REFRESHRATES, &wanted).size(), 4u);
}

TEST(DirectDrawCreateTest, OnlyTheDefaultDriverAndTheSecondInterface) {
    HeadlessSession session;
    LPDIRECTDRAW directDraw = nullptr;
    const GUID other{1, 2, 3, {}};
    EXPECT_EQ(DirectDrawCreate(&other, &directDraw, nullptr), DDERR_NODIRECTDRAWHW);
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    // Starts as a non-null pointer so that the null check shows the failed query cleared it.
    LPVOID unknown = &session;
    EXPECT_EQ(directDraw->QueryInterface(other, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    // A remaining count of 0 shows that the failed query added no reference.
    EXPECT_EQ(directDraw->Release(), 0u);
}

} // namespace
