/*
 * Draws small fixture maps through the map-drawing visitor and reads single pixels back to check
 * lines, texts, areas, patterns and layers. A test sketches its map with MapWith, draws it into a
 * MapDrawPicture at one or more zoom shifts, and compares colours or counts inked rows. Map units
 * become pixels by shifting right, so unit 400 is pixel 200 at shift 1 and pixel 6 at shift 6. The
 * resources must be registered before anything is drawn, which SetUp does for the fixture's tests.
 */
#include "data/map/MapArea.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapText.h"
#include "mapview/MapPatternFill.h"
#include "mapview/Win32MapDraw.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/mapview/MapDrawPicture.h"

#include <gtest/gtest.h>

#include <set>

using namespace MapLayerID;

namespace {

// The ground colour while the first altitude band is shown; InkedRows takes anything else for ink.
constexpr COLORREF kCream = RGB(243, 234, 189);
// The ground when that band is left out.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class MapDrawTest : public testing::Test {
protected:
    // Runs after the session member is built, so the headless session is already there when the
    // resources are registered.
    void SetUp() override { UseGameArt(); }

    // A fixture map (1000 x 800 units) with only what the sketch draws on it.
    static std::unique_ptr<TerrainFixtureMap> MapWith(const TerrainFixtureMap::Drawing& drawing) {
        return std::make_unique<TerrainFixtureMap>(drawing, TerrainFixtureMap::Rasteriser::kRectangles);
    }

    // The whole fixture map at the shift.
    static CRect WholeMap(int16_t shift) { return CRect(0, 0, 1000 >> shift, 800 >> shift); }

    platform::test::HeadlessSession m_session;
};

// The pixels of a column between two rows that are not the map's cream.
int InkedRows(const MapDrawPicture& picture, int x, int top, int bottom) {
    // The bottom row is not counted, and white ground would count as ink, so this suits only maps
    // drawn on cream.
    int inked = 0;
    for (int y = top; y < bottom; ++y)
        inked += picture.At(x, y) != kCream ? 1 : 0;
    return inked;
}

TEST_F(MapDrawTest, ADikeShowsThreeBandsCloseUpTwoInTheMiddleAndOneLineFarOut) {
    const auto map = MapWith([](MapSketch& sketch) { sketch.AddLine(kDike, {{0, 400}, {999, 400}}); });
    struct Case {
        int16_t shift;
        int width;
        COLORREF centre;
    };
    // The bands lie inside one another: a dark centre of one row, a brown band of three and a
    // light one of five. Zooming out drops the outer ones first.
    for (const Case& expected :
         {Case{1, 5, RGB(51, 36, 23)}, Case{2, 5, RGB(51, 36, 23)}, Case{3, 3, RGB(51, 36, 23)},
          Case{4, 3, RGB(51, 36, 23)}, Case{5, 1, RGB(51, 36, 23)}, Case{6, 1, RGB(51, 36, 23)}}) {
        MapDrawPicture picture(WholeMap(expected.shift));
        picture.Draw(map->GetMap(), expected.shift);
        const int x = 300 >> expected.shift;
        const int y = 400 >> expected.shift;
        // Seven rows around the centre, one more on each side than the widest dike. At shift 1 the
        // centre is row 200, rows 197 to 203 are looked at and 198 to 202 are inked.
        EXPECT_EQ(InkedRows(picture, x, y - 3, y + 4), expected.width) << "shift " << expected.shift;
        EXPECT_EQ(picture.At(x, y), expected.centre) << "shift " << expected.shift;
        if (expected.width == 5) {
            EXPECT_EQ(picture.At(x, y - 2), RGB(183, 133, 92)) << "shift " << expected.shift;
        }
        if (expected.width >= 3) {
            EXPECT_EQ(picture.At(x, y - 1), RGB(127, 87, 56)) << "shift " << expected.shift;
        }
    }
}

TEST_F(MapDrawTest, ARoadStaysOpenBetweenItsEnds) {
    const auto map = MapWith([](MapSketch& sketch) {
        sketch.AddLine(kRoad, {{100, 100}, {700, 100}, {700, 700}});
    });
    MapDrawPicture picture(WholeMap(1));
    picture.Draw(map->GetMap(), 1);
    EXPECT_EQ(picture.At(200, 50), RGB(232, 110, 48)) << "along the road";
    EXPECT_EQ(picture.At(350, 200), RGB(232, 110, 48)) << "down its second leg";
    // At shift 1 the road runs (50, 50), (350, 50), (350, 350). A closing side would be the
    // diagonal through (200, 200).
    EXPECT_EQ(picture.At(200, 200), kCream) << "no side back from the last point to the first";
}

TEST_F(MapDrawTest, AHighlightedLineHasAGreyBandOfTwiceItsWidthUnderIt) {
    const auto map = MapWith([](MapSketch& sketch) {
        sketch.AddLine(kRoad, {{0, 200}, {999, 200}})->SetHighlighted(true);
        sketch.AddLine(kRoad, {{0, 600}, {999, 600}});
    });
    MapDrawPicture picture(WholeMap(1));
    picture.Draw(map->GetMap(), 1);
    // The road covers the middle two of the band's four rows, so two grey rows are left, as
    // counted below.
    EXPECT_EQ(InkedRows(picture, 250, 95, 106), 4) << "a road of two pixels on a band of four";
    EXPECT_EQ(picture.At(250, 100), RGB(232, 110, 48));
    EXPECT_EQ(InkedRows(picture, 250, 290, 311), 2) << "the plain road";
    int grey = 0;
    for (int y = 95; y < 106; ++y)
        grey += picture.At(250, y) == RGB(184, 184, 184) ? 1 : 0;
    EXPECT_EQ(grey, 2);
}

TEST_F(MapDrawTest, TextsShowAtTheirSizeForTheZoomAndNotAtSizeZero) {
    const auto map = MapWith([](MapSketch& sketch) {
        MapText* name = sketch.AddText("Corvane", {100, 400}, 20);
        // Sizes are kept per zoom from index 0, so index 2 is shift 3; the other shifts keep the
        // 20 given to AddText.
        name->SetSize(2, 0);
    });
    for (int16_t shift : {1, 2, 3, 4}) {
        MapDrawPicture picture(WholeMap(shift));
        picture.Draw(map->GetMap(), shift);
        const int x = 100 >> shift;
        const int baseline = 400 >> shift;
        int inked = 0;
        for (int y = baseline - 20; y <= baseline; ++y)
            for (int column = x; column < x + 60; ++column)
                inked += picture.At(column, y) != kCream ? 1 : 0;
        if (shift == 3) {
            EXPECT_EQ(inked, 0) << "size 0 at shift 3";
        } else {
            EXPECT_GT(inked, 20) << "shift " << shift;
        }
        // The letters may reach 20 pixels above the baseline at each zoom, since the size does not
        // shrink with the shift. Above that the column must be empty.
        EXPECT_EQ(InkedRows(picture, x + 2, 0, baseline - 21), 0) << "20 pixels tall at shift " << shift;
    }
}

TEST_F(MapDrawTest, DamagedTextsAreLeftOutOrDrawnInTheFirstFace) {
    const auto map = MapWith([](MapSketch& sketch) {
        // One more than the greatest height allowed, so the text is left out rather than drawn at
        // the limit.
        sketch.AddText("Huge", {100, 300}, Win32MapDraw::kMaxTextHeight + 1);
        MapText* strange = sketch.AddText("Odd", {100, 700}, 20);
        // No face has the number 9, yet the text must still appear, in the first face.
        strange->SetFont(9);
    });
    MapDrawPicture picture(WholeMap(1));
    picture.Draw(map->GetMap(), 1);
    int hugeInk = 0;
    // The text would start at pixel (50, 150), so the square above and to the right of it is
    // searched for any trace.
    for (int y = 0; y < 150; ++y)
        hugeInk += InkedRows(picture, 60 + y, 0, 150);
    EXPECT_EQ(hugeInk, 0);
    int oddInk = 0;
    for (int x = 50; x < 100; ++x)
        oddInk += InkedRows(picture, x, 330, 351);
    EXPECT_GT(oddInk, 20);
}

TEST_F(MapDrawTest, AreasOfFourPixelsOrLessAreNotDrawn) {
    // At shift 1 an 8-unit square is 4 pixels across, a 10-unit one 5.
    const auto map = MapWith([](MapSketch& sketch) {
        // In pixels the squares are 50 to 54 and 150 to 155 across, and the checks below read a
        // point inside each.
        sketch.AddRectangle(kAirField, 100, 100, 108, 108);
        sketch.AddRectangle(kAirField, 300, 100, 310, 110);
    });
    // Added after the terrain was built, which would refuse it.
    MapSketch(map->GetDatabase(), map->GetMap()).AddArea(kAirField, {{500, 100}, {600, 100}});
    MapDrawPicture picture(WholeMap(1));
    picture.Draw(map->GetMap(), 1);
    EXPECT_EQ(picture.At(52, 52), kCream);
    EXPECT_EQ(picture.At(152, 52), RGB(210, 202, 182));
    // The two vertices lie at (250, 50) and (300, 50), so column 275 would cross a line drawn
    // between them.
    EXPECT_EQ(InkedRows(picture, 275, 40, 60), 0) << "two vertices make no area";
}

TEST_F(MapDrawTest, AFortMarksItsSharpCornersWithSquaresThatVanishFarOut) {
    const auto map = MapWith([](MapSketch& sketch) { sketch.AddRectangle(kFort, 200, 200, 600, 600); });
    MapDrawPicture close(WholeMap(1));
    close.Draw(map->GetMap(), 1);
    // A 16-pixel square centred on the corner at (100, 100).
    EXPECT_EQ(close.At(92, 92), kBlack);
    // The square takes pixels 92 to 107 each way: this is its last pixel, and (91, 91) is the
    // first one outside.
    EXPECT_EQ(close.At(107, 107), kBlack);
    EXPECT_EQ(close.At(91, 91), kCream);
    EXPECT_EQ(close.At(120, 100), kBlack) << "the outline runs on";
    EXPECT_NE(close.At(108, 108), kBlack) << "inside, the fort's pattern";
    MapDrawPicture far(WholeMap(6));
    far.Draw(map->GetMap(), 6);
    // The corner is at 200 >> 6 = 3, so (2, 2) is the pixel just outside it, which even a small
    // square around the corner would cover.
    EXPECT_EQ(far.At(2, 2), kCream) << "no square at shift 6";
}

TEST_F(MapDrawTest, KindsWithoutAStyleDrawNothing) {
    const auto map = MapWith([](MapSketch& sketch) {
        sketch.AddLine(kCrossingPoint, {{0, 400}, {999, 400}});
    });
    MapDrawPicture picture(WholeMap(2));
    picture.Draw(map->GetMap(), 2);
    // At shift 2 the line would lie on row 100, in the middle of the rows searched.
    EXPECT_EQ(InkedRows(picture, 100, 90, 120), 0);
}

// Draws the map into two pictures that split it at a tile seam and into one of the whole, and
// compares them.
TEST_F(MapDrawTest, WoodsContinueAcrossATileSeam) {
    const auto map = MapWith([](MapSketch& sketch) {
        // The two woods meet at unit 510, which is pixel 255, right beside the seam at 256.
        sketch.AddRectangle(kWoods, 0, 0, 510, 799);
        sketch.AddRectangle(kWoods, 510, 0, 999, 799);
    });
    MapDrawPicture whole(WholeMap(1));
    whole.Draw(map->GetMap(), 1);
    // Each picture shifts its origin by its own corner, so At takes the same map pixel in all
    // three.
    MapDrawPicture left(CRect(0, 0, 256, 400));
    left.Draw(map->GetMap(), 1);
    MapDrawPicture right(CRect(256, 0, 500, 400));
    right.Draw(map->GetMap(), 1);
    std::set<COLORREF> colours;
    // Steps of 7 do not divide the pattern's 128 rows, so the samples fall on many different rows
    // of it.
    for (int y = 10; y < 390; y += 7)
        for (int x = 200; x < 320; ++x) {
            const COLORREF expected = whole.At(x, y);
            colours.insert(expected);
            ASSERT_EQ(x < 256 ? left.At(x, y) : right.At(x, y), expected) << x << ", " << y;
        }
    // Without this, three pictures of one flat colour would agree and the comparison would prove
    // nothing.
    EXPECT_GE(colours.size(), 3u) << "the woods' pattern, not a plain fill";
}

TEST_F(MapDrawTest, WithoutTheFirstAltitudeBandTheGroundIsWhite) {
    class WithoutBands : public Win32LayeredMapDraw {
        bool IsLayerShown(int32_t kind) const override { return kind != kFirstContour; }
    };
    const auto map = MapWith([](MapSketch&) {});
    MapDrawPicture layered(WholeMap(3));
    // The same layered visitor with nothing left out shows that the white below comes from the
    // missing band alone.
    Win32LayeredMapDraw all;
    layered.Draw(map->GetMap(), all, 3);
    EXPECT_EQ(layered.At(10, 10), kCream);
    MapDrawPicture white(WholeMap(3));
    WithoutBands withoutBands;
    white.Draw(map->GetMap(), withoutBands, 3);
    EXPECT_EQ(white.At(10, 10), kWhite);
}

TEST_F(MapDrawTest, ALayerLeftOutDrawsNothingOfItsKind) {
    class WithoutWoods : public Win32LayeredMapDraw {
        bool IsLayerShown(int32_t kind) const override { return kind != kWoods; }
    };
    // The road crosses the woods, so one picture shows both that the woods are gone and that other
    // kinds are still drawn.
    const auto map = MapWith([](MapSketch& sketch) {
        sketch.AddRectangle(kWoods, 0, 0, 999, 799);
        sketch.AddLine(kRoad, {{0, 400}, {999, 400}});
    });
    MapDrawPicture picture(WholeMap(2));
    WithoutWoods draw;
    picture.Draw(map->GetMap(), draw, 2);
    EXPECT_EQ(picture.At(50, 50), kCream);
    EXPECT_EQ(picture.At(50, 100), RGB(232, 110, 48));
}

// 6005 is a number in the patterns' range that no art stands behind.
TEST_F(MapDrawTest, AMissingPatternLeavesItsFillEmpty) {
    MapDrawPicture picture(CRect(0, 0, 200, 200));
    // No map is drawn here to lay the ground, and InkedRows would count a bare picture as ink.
    picture.Dc().FillSolidRect(CRect(0, 0, 200, 200), kCream);
    {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        // Patterns are read from the program's folder, so they are loaded inside this scope; the
        // fills below run after the directory has been put back.
        MapPatternFill::Instance().LoadPatterns();
    }
    MapPatternFill::Instance().Fill(picture.Dc(), CRect(0, 0, 200, 200), 6005, 0);
    EXPECT_EQ(InkedRows(picture, 100, 0, 200), 0);
    // The same call with patterns that exist, so the empty result above is not just a fill that
    // never draws.
    MapPatternFill::Instance().Fill(picture.Dc(), CRect(0, 0, 200, 200), 6030, 6031);
    EXPECT_GT(InkedRows(picture, 100, 0, 200), 0) << "woods are there";
}

// Anchors round down, not towards zero: -300 lies between -384 and -256 and gives -384. Rounding
// towards zero would send both -1 and 127 to 0 and break the pattern's repeat around the origin.
TEST(MapPatternFillTest, PatternsAnchorAtMultiplesOf128BelowAsAboveZero) {
    const std::pair<int, int> cases[] = {{0, 0},     {127, 0},     {128, 128},   {300, 256},
                                         {-1, -128}, {-128, -128}, {-129, -256}, {-300, -384}};
    for (const auto& [value, anchor] : cases)
        EXPECT_EQ(MapPatternFill::AnchorOf(value), anchor) << value;
}

} // namespace
