#include "interface/frontend/IntroWindow.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/interface/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using platform::test::InputInjector;
using platform::test::MessagePump;
using platform::test::ScreenCapture;
using Frame = IntroWindow::Frame;
using Layer = IntroWindow::Layer;

// A few messages at a time: the intro repaints for as long as paint messages come.
constexpr int kOnePaint = 4;

class IntroWindowTest : public FrontEndFixture {
protected:
    IntroWindowTest() {
        parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                        nullptr);
        intro = new IntroWindow;
        EXPECT_TRUE(intro->Create(&parent));
        window = intro->GetSafeHwnd();
        MessagePump::UntilIdle(kOnePaint);
    }
    ~IntroWindowTest() override {
        if (IsWindow(window))
            intro->DestroyWindow();
        parent.DestroyWindow();
    }

    // The clock moved on and the next frame painted.
    void PaintAfter(std::uint64_t milliseconds) {
        session.Clock().Advance(milliseconds);
        MessagePump::UntilIdle(kOnePaint);
    }
    bool Closed() const { return !IsWindow(window); }

    CWnd parent;
    IntroWindow* intro = nullptr;
    HWND window = nullptr;
};

struct TimelineCase {
    DWORD t;
    Frame frame;
};

Frame Black() {
    return {};
}
Frame One(int picture, int brightness) {
    return {{Layer{picture, brightness, false}, Layer{}}, 1};
}
Frame Two(Layer first, Layer second) {
    return {{first, second}, 2};
}

// Fades in single precision: e × 0.001 × 256 in and 256 − e × 0.002 × 256 out, truncated.
TEST(IntroTimelineTest, EachTimeHasItsPicturesAtTheirBrightness) {
    using W = IntroWindow;
    const TimelineCase cases[] = {
        {0, Black()},
        {1999, Black()},
        {2000, One(W::kPictureA, 0)},
        {2500, One(W::kPictureA, 128)},
        {2999, One(W::kPictureA, 255)},
        {3000, One(W::kPictureA, 256)},
        {6000, Two({W::kPictureA, 256, false}, {W::kPictureB, 256, false})},
        {7250, Two({W::kPictureA, 128, false}, {W::kPictureB, 128, false})},
        {7500, One(W::kPictureC, 0)},
        {7833, One(W::kPictureC, 85)},
        {10000, One(W::kPictureC, 256)},
        {12750, One(W::kPictureC, 128)},
        {13500, One(W::kPictureD, 128)},
        {14999, One(W::kPictureD, 256)},
        {15250, Two({W::kPictureD, 128, false}, {W::kPictureE, 128, true})},
        {15499, Two({W::kPictureD, 0, false}, {W::kPictureE, 255, true})},
        {17000, One(W::kPictureE, 256)},
        {19750, One(W::kPictureE, 192)},
        {20499, One(W::kPictureE, 0)},
        {20500, Black()},
        {21499, Black()},
        {4000000000u, Black()},
    };
    for (const TimelineCase& entry : cases) {
        const Frame frame = IntroWindow::FrameAt(entry.t);
        ASSERT_EQ(frame.count, entry.frame.count) << entry.t;
        for (int index = 0; index < frame.count; ++index) {
            const Layer& got = frame.layers[std::size_t(index)];
            const Layer& expected = entry.frame.layers[std::size_t(index)];
            EXPECT_EQ(got.picture, expected.picture) << entry.t;
            EXPECT_EQ(got.brightness, expected.brightness) << entry.t;
            EXPECT_EQ(got.add, expected.add) << entry.t;
        }
    }
}

// In a window larger than the pictures they stay centred with black margins; the frames along the
// timeline are pictured.
TEST_F(IntroWindowTest, FramesAreCentredOnBlackAlongTheTimeline) {
    const int left = (1024 - 640) / 2;
    const int top = (768 - 480) / 2;
    std::uint64_t now = 0;
    for (const std::uint64_t at : {2500, 6000, 10000, 15250, 17000}) {
        PaintAfter(at - now);
        now = at;
        ASSERT_FALSE(Closed()) << at;
        ScreenCapture::SaveScreen(std::string(CORVANE_SCREENSHOT_DIR) + "/intro_" + std::to_string(at) +
                                  ".png");
        for (const POINT margin :
             {POINT{left - 1, 384}, POINT{left + 640, 384}, POINT{512, top - 1}, POINT{512, top + 480}})
            EXPECT_EQ(ScreenCapture::ScreenPixel(margin.x, margin.y), RGB(0, 0, 0)) << at;
    }
    // Picture E fills the whole frame at full brightness: its corners are drawn, not black.
    EXPECT_NE(ScreenCapture::ScreenPixel(left, top), RGB(0, 0, 0));
    EXPECT_NE(ScreenCapture::ScreenPixel(left + 639, top + 479), RGB(0, 0, 0));
}

TEST_F(IntroWindowTest, AClickDuringTheBlackOpeningClosesItAtOnce) {
    PaintAfter(500);
    InputInjector::Click({512, 384});
    MessagePump::UntilIdle(kOnePaint);
    EXPECT_TRUE(Closed());
}

// Keys go to the intro, and no pointer shows over it.
TEST_F(IntroWindowTest, ItTakesTheFocusAndHidesThePointer) {
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(SendMessage(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(IntroWindowTest, AKeyClosesIt) {
    PaintAfter(9000);
    InputInjector::PressKey('X', 'x');
    MessagePump::UntilIdle(kOnePaint);
    EXPECT_TRUE(Closed());
}

// A slow machine may skip the last frames: the first paint past the end still closes the window.
TEST_F(IntroWindowTest, APaintPastTheEndClosesItEvenWithFramesSkipped) {
    PaintAfter(IntroWindow::kEndTime - 1);
    EXPECT_FALSE(Closed());
    PaintAfter(30000);
    EXPECT_TRUE(Closed());
}

// The start was taken just before the 32-bit tick count wrapped; the time since is still right.
TEST(IntroWrapTest, AWrappedTickCountStillEndsTheTimeline) {
    platform::test::HeadlessSession session;
    const std::uint64_t wrap = std::uint64_t(1) << 32;
    session.Clock().Advance(wrap - (GetTickCount64() % wrap) - 1000);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    auto* intro = new IntroWindow;
    ASSERT_TRUE(intro->Create(&parent));
    const HWND window = intro->GetSafeHwnd();
    MessagePump::UntilIdle(kOnePaint);
    session.Clock().Advance(IntroWindow::kEndTime - 1);
    MessagePump::UntilIdle(kOnePaint);
    EXPECT_TRUE(IsWindow(window)) << "one millisecond before the end";
    session.Clock().Advance(1);
    MessagePump::UntilIdle(kOnePaint);
    EXPECT_FALSE(IsWindow(window));
    parent.DestroyWindow();
}

} // namespace
