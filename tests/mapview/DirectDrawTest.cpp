/*
 * Checks a DirectDraw wrapper against a headless session that stands in for the display, so no
 * real screen mode changes. The fixture creates the object before each test and puts the display
 * mode back afterwards. The tests follow a call's outcome from its return value to the stored
 * result code and its text.
 */
#include "mapview/media/DirectDraw.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayMode;
using platform::test::HeadlessSession;

class DirectDrawTest : public ::testing::Test {
protected:
    DirectDrawTest() { EXPECT_TRUE(directDraw.Create()); }
    ~DirectDrawTest() override { directDraw.RestoreDisplayMode(); }

    // Declared before directDraw, so the session exists before the object is created and outlives
    // it; swapping the two would reverse both.
    HeadlessSession session{1024, 768, 32};
    DirectDraw directDraw;
};

TEST_F(DirectDrawTest, AfterASuccessTheTextIsThatOfDD_OK) {
    ASSERT_TRUE(directDraw.SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    EXPECT_EQ(directDraw.ErrorText(), "The request completed successfully.");
}

TEST_F(DirectDrawTest, TheErrorMapHas101CodesAndTheQuotedTexts) {
    EXPECT_EQ(DirectDraw::ErrorTextCount(), 101u);
    EXPECT_EQ(DirectDraw::ErrorText(MAKE_DDHRESULT(5)), "The object has already been initialized.");
    EXPECT_EQ(DirectDraw::ErrorText(MAKE_DDHRESULT(585)),
              "Windows cannot create any more device contexts (DCs).");
    EXPECT_EQ(DirectDraw::ErrorText(MAKE_DDHRESULT(6)), "Unknown error.");
    // These general COM codes lie outside the MAKE_DDHRESULT range, yet the map needs texts for
    // them too.
    for (HRESULT general : {E_FAIL, E_INVALIDARG, CO_E_NOTINITIALIZED, E_OUTOFMEMORY, E_NOTIMPL})
        EXPECT_NE(DirectDraw::ErrorText(general), "Unknown error.") << general;
}

TEST_F(DirectDrawTest, AModeOfferedOnlyAt32BitsIsNotSupportedAt16) {
    session.Backend().SetDisplayModes({DisplayMode{1024, 768, 32, 60}, DisplayMode{800, 600, 16, 72}});
    EXPECT_TRUE(directDraw.IsModeSupported(1024, 768, 32));
    // Size alone is not enough: 1024x768 is in the list, but only with 32 bits.
    EXPECT_FALSE(directDraw.IsModeSupported(1024, 768, 16));
    EXPECT_TRUE(directDraw.IsModeSupported(800, 600, 16));
}

TEST_F(DirectDrawTest, SettingAModeChangesTheScreensDepthAndAFailureKeepsItsCode) {
    ASSERT_TRUE(directDraw.SetDisplayMode(800, 600, 16, -1));
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    ReleaseDC(nullptr, screen);
    EXPECT_FALSE(directDraw.SetDisplayMode(801, 600, 16, -1));
    EXPECT_EQ(directDraw.GetResult(), DDERR_INVALIDMODE);
    EXPECT_EQ(directDraw.ErrorText(), "The display does not offer this mode.");
    ASSERT_TRUE(directDraw.RestoreDisplayMode());
    // 32 is the depth the fixture's session started with, so the restore has undone the 16-bit
    // mode.
    EXPECT_EQ(gdi::GetScreenFormat().bitsPerPixel, 32);
}

TEST_F(DirectDrawTest, TheVisitorStopsTheEnumerationAndAnUncreatedObjectRefuses) {
    struct CountTwo : VideoModeVisitor {
        int seen = 0;
        // The first call makes seen 1 and returns true to go on; the second makes it 2 and returns
        // false, which ends the enumeration without making it a failure.
        bool Visit(const DDSURFACEDESC&) override { return ++seen < 2; }
    } visitor;
    ASSERT_TRUE(directDraw.EnumDisplayModes(visitor));
    EXPECT_EQ(visitor.seen, 2);
    DirectDraw uncreated;
    EXPECT_FALSE(uncreated.SetDisplayMode(800, 600, 16, -1));
    EXPECT_FALSE(uncreated.IsModeSupported(800, 600, 16));
}

} // namespace
