#include "platform/graphics/Gdi.h"
#include "platform/media/DDraw.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::DisplayMode;
using platform::test::HeadlessSession;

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

class DisplayModeTest : public ::testing::Test {
protected:
    DisplayModeTest() {
        EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        EXPECT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<LPVOID*>(&second)), S_OK);
    }
    ~DisplayModeTest() override {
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
    ASSERT_EQ(modes.size(), 12u);
    EXPECT_EQ(modes.front(), (DisplayMode{640, 480, 16, 60}));
    EXPECT_EQ(modes.back(), (DisplayMode{1280, 1024, 32, 60}));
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

    ASSERT_EQ(first->SetDisplayMode(640, 480, 24), DD_OK);
    ASSERT_EQ(second->RestoreDisplayMode(), DD_OK);
    EXPECT_EQ(gdi::GetScreenFormat().width, 1024);
    EXPECT_EQ(gdi::GetScreenFormat().bitsPerPixel, 32);
    EXPECT_FALSE(session.Backend().IsFullScreen());
}

TEST_F(DisplayModeTest, AModeOutsideTheListIsAnInvalidMode) {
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
                                 return ++*static_cast<int*>(context) == 2 ? DDENUMRET_CANCEL : DDENUMRET_OK;
                             });
    EXPECT_EQ(seen, 2);
    DDSURFACEDESC wanted{};
    wanted.dwSize = sizeof wanted;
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
    LPVOID unknown = &session;
    EXPECT_EQ(directDraw->QueryInterface(other, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(directDraw->Release(), 0u);
}

} // namespace
