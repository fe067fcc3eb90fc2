#include "WindowFixture.h"

#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::test::InputInjector;

// A vertical bar 20 wide and 200 long: arrows of 20, a track of 160.
constexpr RECT kBarRect{300, 10, 320, 210};

struct Scroll {
    WORD code;
    WORD position;
    bool operator==(const Scroll&) const = default;
};

// Range 0..100 with a page of 10.
constexpr SCROLLINFO kHundredByTen{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};

// The scroll messages a window got, each checked to come from the sender (0 for a frame's own bar).
std::vector<Scroll> ScrollsOf(const std::vector<LoggedMessage>& logged, LPARAM sender) {
    std::vector<Scroll> scrolls;
    for (const LoggedMessage& entry : logged) {
        EXPECT_EQ(entry.lParam, sender);
        scrolls.push_back(Scroll{LOWORD(entry.wParam), HIWORD(entry.wParam)});
    }
    return scrolls;
}

class ScrollBarTest : public WindowFixture {
protected:
    ScrollBarTest() {
        parent = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
        bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, kBarRect.left,
                             kBarRect.top, kBarRect.right - kBarRect.left, kBarRect.bottom - kBarRect.top,
                             parent, nullptr, nullptr, nullptr);
        SetScrollInfo(bar, SB_CTL, &kHundredByTen, TRUE);
        Pump();
        ClearLog();
    }

    // The WM_VSCROLL messages the parent got, each checked to name the bar.
    std::vector<Scroll> Scrolls() const {
        return ScrollsOf(Logged(parent, WM_VSCROLL), reinterpret_cast<LPARAM>(bar));
    }

    // A point on the bar, y pixels from its top, in screen coordinates (the parent is at the origin).
    static POINT At(int y) { return POINT{kBarRect.left + 10, kBarRect.top + y}; }

    HWND parent = nullptr;
    HWND bar = nullptr;
};

TEST_F(ScrollBarTest, RangePageAndPositionAreKeptWithinTheRange) {
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 95, TRUE), 0);
    // The last page stops at nMax - nPage + 1.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 91);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, TRUE), 91);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    SetScrollPos(bar, SB_CTL, 40, TRUE);
    EXPECT_EQ(SendMessage(bar, SBM_SETRANGE, 0, 20), 40);
    int minimum = -1;
    int maximum = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 11);
    // A page larger than the range is cut to it.
    const SCROLLINFO page{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 50, 7, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &page, TRUE), 0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 20);
    EXPECT_EQ(info.nPage, 21u);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_EQ(info.nTrackPos, 0);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 10, 30, FALSE));
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 10);
    // A window without a bar of its own in the frame has nothing to tell.
    EXPECT_EQ(GetScrollPos(bar, SB_HORZ), 0);
}

TEST_F(ScrollBarTest, ArrowAndPageClicksAskTheParentToScroll) {
    SetScrollPos(bar, SB_CTL, 50, TRUE);
    struct Case {
        int y;
        WORD code;
    };
    // Position 50 puts the thumb at 99..115.
    for (const Case& click :
         {Case{5, SB_LINEUP}, Case{195, SB_LINEDOWN}, Case{60, SB_PAGEUP}, Case{150, SB_PAGEDOWN}}) {
        ClearLog();
        InputInjector::Click(At(click.y));
        Pump();
        EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{click.code, 0}, {SB_ENDSCROLL, 0}})) << click.y;
    }
    // The parent moves the thumb, not the bar.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    // The thumb is at 20..36.
    InputInjector::PressButton(At(28));
    InputInjector::MoveMouse(At(28 + 72));
    Pump();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nTrackPos, 46);
    EXPECT_EQ(info.nPos, 0);
    // Past either end the thumb stops there.
    InputInjector::MoveMouse(At(400));
    InputInjector::MoveMouse(At(-300));
    InputInjector::MoveMouse(At(500));
    InputInjector::ReleaseButton(At(500));
    Pump();
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_THUMBTRACK, 46},
                                              {SB_THUMBTRACK, 91},
                                              {SB_THUMBTRACK, 0},
                                              {SB_THUMBTRACK, 91},
                                              {SB_THUMBPOSITION, 91},
                                              {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, HorizontalBarSendsHorizontalScrolls) {
    HWND horizontal = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 250, 200, 16,
                                     parent, nullptr, nullptr, nullptr);
    SetScrollRange(horizontal, SB_CTL, 0, 10, TRUE);
    Pump();
    InputInjector::Click(POINT{205, 258});
    Pump();
    const std::vector<LoggedMessage> scrolls = Logged(parent, WM_HSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].wParam, static_cast<WPARAM>(SB_LINERIGHT));
    EXPECT_EQ(reinterpret_cast<HWND>(scrolls[0].lParam), horizontal);
    EXPECT_TRUE(Logged(parent, WM_VSCROLL).empty());
}

// The bars of WS_VSCROLL and WS_HSCROLL are drawn, hit-tested and driven as the control is, and tell
// the window itself.
class FrameScrollBarTest : public WindowFixture {
protected:
    FrameScrollBarTest() {
        window = Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 200, 216});
        SetScrollInfo(window, SB_VERT, &kHundredByTen, TRUE);
        Pump();
        ClearLog();
    }

    std::vector<Scroll> Scrolls() const { return ScrollsOf(Logged(window, WM_VSCROLL), 0); }

    HWND window = nullptr;
};

TEST_F(FrameScrollBarTest, TheBarIsDrawnHitTestedAndDriven) {
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(190, 100)), HTVSCROLL);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 184);

    // An arrow, the dithered track and the thumb, where a blank strip used to be.
    const auto shown = [](int x, int y) { return platform::test::ScreenCapture::ScreenPixel(x, y); };
    EXPECT_EQ(shown(192, 8), GetSysColor(COLOR_BTNTEXT)) << "the up arrow's triangle";
    EXPECT_NE(shown(190, 120), shown(191, 120)) << "the track's checkerboard";
    EXPECT_EQ(shown(192, 24), GetSysColor(COLOR_BTNFACE)) << "the thumb at the top";

    InputInjector::Click(POINT{192, 208});
    InputInjector::Click(POINT{192, 150});
    Pump();
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{
                             {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    ClearLog();
    // The thumb (16..34) dragged half its travel down.
    InputInjector::PressButton(POINT{192, 20});
    InputInjector::MoveMouse(POINT{192, 20 + 83});
    InputInjector::ReleaseButton(POINT{192, 20 + 83});
    Pump();
    EXPECT_EQ(Scrolls(),
              (std::vector<Scroll>{{SB_THUMBTRACK, 46}, {SB_THUMBPOSITION, 46}, {SB_ENDSCROLL, 0}}));
    SetScrollPos(window, SB_VERT, 46, TRUE);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 46);
}

TEST_F(FrameScrollBarTest, ABarWithNothingToScrollHidesUnlessAskedToStay) {
    const SCROLLINFO fits{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 5, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &fits, TRUE);
    EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    const SCROLLINFO kept{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 5, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &kept, TRUE);
    EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
    Pump();
    EXPECT_EQ(platform::test::ScreenCapture::ScreenPixel(192, 8), GetSysColor(COLOR_3DSHADOW))
        << "a disabled bar's arrows are greyed";
}

} // namespace
