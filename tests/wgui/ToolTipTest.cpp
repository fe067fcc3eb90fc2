/*
 * Checks when the dialog's tooltip window appears, moves, changes its text and disappears, and how
 * it is painted. A test moves an injected pointer over the fixture's controls, pumps the messages
 * and advances the session's clock by hand, so delays are tested to the millisecond without
 * waiting. Results are read from the tip's real window: visibility, title text, corner and pixels.
 * The pointer must arrive before the clock advances, since the delay runs from that arrival.
 */
#include "WindowTestSupport.h"

#include "platform/testing/ScreenCapture.h"
#include "wgui/window/WGWindowHook.h"

namespace {

using platform::test::InputInjector;

// Two controls with tips and one without, side by side.
class ToolTipTest : public ModelessDialogTest {
protected:
    ToolTipTest() {
        withTip = Add("a", CRect(10, 10, 60, 40), "Fire support");
        otherTip = Add("b", CRect(70, 10, 120, 40), "Hold the bridge\nuntil relieved");
        withoutTip = Add("c", CRect(10, 50, 60, 70));
        Pump();
    }

    // The tooltip window the hook made for the dialog.
    HWND Tip() { return dialog.GetWindowHook()->GetToolTip().GetSafeHwnd(); }
    bool Shown() { return IsWindowVisible(Tip()) != FALSE; }
    std::string Text() {
        char text[64] = {};
        GetWindowText(Tip(), text, sizeof text);
        return text;
    }
    CPoint TipCorner() {
        CRect rect;
        ::GetWindowRect(Tip(), &rect);
        return rect.TopLeft();
    }
    void MoveTo(POINT point) {
        InputInjector::MoveMouse(point);
        Pump();
    }

    LoggingControl* withTip = nullptr;
    LoggingControl* otherTip = nullptr;
    LoggingControl* withoutTip = nullptr;
};

TEST_F(ToolTipTest, ATipShowsHalfASecondAfterThePointerCameToItsControl) {
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(::GetWindow(Tip(), GW_OWNER), Window());
    EXPECT_EQ(GetWindowLong(Tip(), GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    char className[16] = {};
    GetClassName(Tip(), className, sizeof className);
    EXPECT_STREQ(className, "WGToolTip");
    const POINT pointer = At(withTip, 5, 7);
    MoveTo(pointer);
    // 499 ms is one short of the delay; the single millisecond after it completes 500 and brings
    // the tip up.
    Advance(499);
    EXPECT_FALSE(Shown());
    Advance(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Fire support");
    EXPECT_EQ(TipCorner(), CPoint(pointer.x + 10, pointer.y + 10));
}

TEST_F(ToolTipTest, LeavingTheControlBeforeThenShowsNothing) {
    MoveTo(At(withTip, 5, 5));
    Advance(300);
    MoveTo(At(withoutTip, 5, 5));
    Advance(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AShownTipChangesAtOnceToTheNextControlsAndHidesOffEveryTool) {
    MoveTo(At(withTip, 5, 5));
    Advance(500);
    const POINT pointer = At(otherTip, 8, 9);
    MoveTo(pointer);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Hold the bridge\nuntil relieved");
    EXPECT_EQ(TipCorner(), CPoint(pointer.x + 10, pointer.y + 10));
    MoveTo(At(withoutTip, 5, 5));
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, ATipHiddenLessThan100MsAgoShowsAgainAtOnce) {
    MoveTo(At(withTip, 5, 5));
    Advance(500);
    MoveTo(At(withoutTip, 5, 5));
    Advance(99);
    MoveTo(At(otherTip, 5, 5));
    EXPECT_TRUE(Shown()) << "99 ms";
    // Hiding the tip again starts a new 100 ms count; once that has run out exactly, the next
    // control has to wait the full 500 ms again.
    MoveTo(At(withoutTip, 5, 5));
    Advance(100);
    MoveTo(At(withTip, 5, 5));
    EXPECT_FALSE(Shown()) << "100 ms";
    Advance(500);
    EXPECT_TRUE(Shown());
}

// Hidden just before the 32-bit tick count wraps, with the hide time plus 100 ms past the wrap.
TEST_F(ToolTipTest, TheQuickReturnHoldsAcrossTheTickCountsWrap) {
    // The tip is shown and hidden at 2^32 - 60 and wanted again at 2^32 - 30. Hide time plus 100
    // is 40 in 32 bits, so comparing the present tick with that sum would call the 30 ms gap too
    // long; the unsigned difference gives 30.
    Session().Clock().SetTo((1ull << 32) - 560);
    MoveTo(At(withTip, 5, 5));
    Advance(500);
    MoveTo(At(withoutTip, 5, 5));
    Advance(30);
    MoveTo(At(otherTip, 5, 5));
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, ThePointerOnTheTipHidesIt) {
    MoveTo(At(withTip, 5, 5));
    Advance(500);
    // The tip's corner lies 10 pixels right of and below the pointer, so the pointer has to move
    // to get onto the tip.
    const CPoint corner = TipCorner();
    MoveTo(POINT{corner.x + 2, corner.y + 2});
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, TheTipIsInkOnPaleYellowInAThinFrame) {
    MoveTo(At(withTip, 5, 5));
    Advance(500);
    Pump();
    CRect rect;
    ::GetWindowRect(Tip(), &rect);
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(Tip(), 0, 0), RGB(32, 32, 16));
    // Right and bottom of the rectangle are exclusive, hence the last pixel at width - 1 and
    // height - 1.
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(Tip(), rect.Width() - 1, rect.Height() - 1),
              RGB(32, 32, 16));
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(Tip(), 1, 1), RGB(255, 255, 224));
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(Tip(), 2, rect.Height() - 2), RGB(255, 255, 224));
    EXPECT_GT(rect.Width(), 6 + 40);
    EXPECT_GT(rect.Height(), 6 + 10);
}

} // namespace
