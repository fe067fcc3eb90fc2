/*
 * Checks the victory meter from its arithmetic up to its pixels. A raw standing, where 4096 is
 * 1.0, becomes a lean from 0 (lost) to 1 (won), and the lean alone gives the needle's end points
 * and the colours of both lamps. The static functions are tested first, then DrawStanding on
 * memory canvases, and last a placed control, which must match what DrawStanding paints for the
 * local side.
 */
#include "interface/sidebar/KVVictoryMeterControl.h"

#include "scenario/core/ScenSide.h"
#include "tests/interface/SideBarControlFixture.h"

#include <gtest/gtest.h>

namespace {

using Lamp = KVVictoryMeterControl::LampColours;

// Even: straight up; +1.0 or more: 45 degrees to the win lamp; -1.0 or less: to the lose lamp. The
// ends are truncated towards zero.
TEST(KVVictoryMeterGeometryTest, TheNeedleLeansWithTheStandingAndStopsAtFortyFiveDegrees) {
    struct Case {
        int32_t standing;
        double lean;
        CPoint foot;
        CPoint tip;
    };
    // The leans fit 0.5 + standing / 8192, held within 0 and 1: 2048 gives 0.75. The points fit a
    // needle of length 35 turning about (31, 42) with its foot on row 28. At 0.75 it leans 22.5
    // degrees, so the tip is 35 * sin = 13.39, cut to 13, right of 31 and 35 * cos = 32.3, cut to
    // 32, above 42: (44, 10).
    for (const Case& test : {Case{0, 0.5, {31, 28}, {31, 7}}, Case{4096, 1.0, {44, 28}, {55, 18}},
                             Case{9000, 1.0, {44, 28}, {55, 18}}, Case{-4096, 0.0, {18, 28}, {7, 18}},
                             Case{-20000, 0.0, {18, 28}, {7, 18}}, Case{2048, 0.75, {36, 28}, {44, 10}}}) {
        EXPECT_DOUBLE_EQ(KVVictoryMeterControl::LeanOf(test.standing), test.lean) << test.standing;
        CPoint foot, tip;
        KVVictoryMeterControl::NeedleOf(test.lean, foot, tip);
        EXPECT_EQ(foot, test.foot) << test.standing;
        EXPECT_EQ(tip, test.tip) << test.standing;
    }
}

// Ink on glass: each lamp is lit (dark ink on bright glass) as far as the needle leans its way.
TEST(KVVictoryMeterGeometryTest, EachLampIsLitAsFarAsTheNeedleLeansItsWay) {
    // At an even standing both lamps share these colours. Ink and glass both brighten as a lamp
    // lights up: red goes from 64 to 74 in the ink and from 177 to 254 in the glass.
    const COLORREF halfInk = RGB(64, 66, 49);
    const COLORREF halfGlass = RGB(177, 177, 141);
    const Lamp lit{KVVictoryMeterControl::kLitInk, KVVictoryMeterControl::kLitGlass};
    const Lamp dark{KVVictoryMeterControl::kDarkInk, KVVictoryMeterControl::kDarkGlass};
    // The cases below take the lit colours from the class itself, so they would follow a changed
    // constant; these two lines pin the values.
    EXPECT_EQ(lit.ink, RGB(74, 77, 57));
    EXPECT_EQ(lit.glass, RGB(254, 255, 208));
    struct Case {
        double lean;
        Lamp lose;
        Lamp win;
    };
    for (const Case& test : {Case{0.5, {halfInk, halfGlass}, {halfInk, halfGlass}}, Case{0.0, lit, dark},
                             Case{1.0, dark, lit}}) {
        const Lamp lose = KVVictoryMeterControl::LoseLampOf(test.lean);
        const Lamp win = KVVictoryMeterControl::WinLampOf(test.lean);
        EXPECT_EQ(lose.ink, test.lose.ink) << test.lean;
        EXPECT_EQ(lose.glass, test.lose.glass) << test.lean;
        EXPECT_EQ(win.ink, test.win.ink) << test.lean;
        EXPECT_EQ(win.glass, test.win.glass) << test.lean;
    }
}

class KVVictoryMeterControlTest : public SideBarControlFixture {};

// Where the needle's pixels lie for each standing, which lamp glows, and the meter as the player sees
// it at -1, 0 and +1 side by side.
TEST_F(KVVictoryMeterControlTest, TheMeterDrawsTheNeedleAndTheLampsOfItsStanding) {
    // Each meter is 64 wide and gets a column of 70, which leaves a gap of 6 between neighbours.
    MemoryCanvas sheet(3 * 70, 42, kPanel);
    const int32_t standings[3] = {-4096, 0, 4096};
    for (int index = 0; index < 3; ++index) {
        MemoryCanvas meter(64, 42, kPanel);
        KVVictoryMeterControl::DrawStanding(&meter.dc, standings[index]);
        // Start values that no pixel can give: if the needle's colour is not found, left stays 64
        // and right -1, and the ASSERT_LE below fails.
        int left = 64, right = -1;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 64; ++x)
                if (meter.Pixel(x, y) == KVVictoryMeterControl::kNeedleColour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LE(left, right) << standings[index];
        // Together with the next line this pins the even needle to column 31 alone, since it may
        // reach neither below nor above it. The lost needle must cross to the left, the won one to
        // the right.
        EXPECT_EQ(left < 31, index == 0) << standings[index];
        EXPECT_EQ(right > 31, index == 2) << standings[index];
        EXPECT_EQ(meter.Pixel(0, 27), RGB(0, 0, 0)) << "the lamp frames";
        EXPECT_EQ(meter.Pixel(63, 41), RGB(0, 0, 0));
        const Lamp lose = KVVictoryMeterControl::LoseLampOf(KVVictoryMeterControl::LeanOf(standings[index]));
        EXPECT_EQ(meter.Pixel(1, 28), lose.glass) << "the lamp's white corner";
        EXPECT_EQ(meter.Pixel(2, 31), lose.ink) << "the first letter's ink";
        sheet.dc.BitBlt(index * 70, 0, 64, 42, &meter.dc, 0, 0, SRCCOPY);
    }
    // The loop compares with the colours LoseLampOf returns; this compares the drawn pixels with
    // the lit constants themselves.
    MemoryCanvas lost(64, 42, kPanel);
    KVVictoryMeterControl::DrawStanding(&lost.dc, -4096);
    EXPECT_EQ(lost.Pixel(1, 28), KVVictoryMeterControl::kLitGlass) << "lost: the lose lamp D on V";
    EXPECT_EQ(lost.Pixel(2, 31), KVVictoryMeterControl::kLitInk);
    EXPECT_TRUE(SaveEnlarged(sheet, "victory_meter_lost_even_won.png"));
}

TEST_F(KVVictoryMeterControlTest, TheControlShowsTheLocalSidesStanding) {
    auto* control = Place<KVVictoryMeterControl>(136, 70);
    EXPECT_EQ(control->GetControlRect(), CRect(136, 70, 200, 112));
    MemoryCanvas drawn(64, 42, kPanel);
    DrawInto(*control, drawn);
    MemoryCanvas expected(64, 42, kPanel);
    KVVictoryMeterControl::DrawStanding(&expected.dc,
                                        Document().GetLocalSide()->GetSecondRatioDifference().GetRaw());
    // Both canvases start with the same panel colour, so a pixel left unpainted by both counts as
    // equal.
    EXPECT_EQ(drawn.DifferingPixels(expected), 0);
}

} // namespace
