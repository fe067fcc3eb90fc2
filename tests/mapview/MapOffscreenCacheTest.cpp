#include "mapview/MapOffscreenCache.h"
#include "data/map/MapLayerID.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/mapview/MapDrawPicture.h"

#include <gtest/gtest.h>

using namespace MapLayerID;

namespace {

constexpr COLORREF kMarker = RGB(1, 2, 3);
constexpr COLORREF kGridGrey = RGB(160, 160, 160);

class MapOffscreenCacheTest : public testing::Test {
protected:
    void SetUp() override { UseGameArt(); }

    // The fixture's map drawn over a side of the given size in map units: woods across it and a road
    // along its top.
    void MakeMap(int32_t width, int32_t height) {
        m_map = std::make_unique<TerrainFixtureMap>(
            [](MapSketch& sketch) {
                sketch.AddRectangle(kWoods, 0, 100, 999, 799);
                sketch.AddLine(kRoad, {{0, 50}, {999, 50}});
            },
            TerrainFixtureMap::Rasteriser::kRectangles);
        m_map->GetMap().SetSize({width, height});
        m_cache.SetMap(&m_map->GetMap(), MapOffscreenCache::kNoFile);
    }

    // Draws the map pixels r at the shift into a fresh picture of the screen's size, marked first.
    std::unique_ptr<MapDrawPicture> DrawInto(const CRect& screen, int x, int y, const CRect& r,
                                             int16_t shift) {
        auto picture = std::make_unique<MapDrawPicture>(screen);
        picture->Dc().FillSolidRect(screen, kMarker);
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        m_cache.Draw(&picture->Dc(), x, y, r, shift);
        return picture;
    }

    platform::test::HeadlessSession m_session;
    std::unique_ptr<TerrainFixtureMap> m_map;
    MapOffscreenCache m_cache;
};

TEST_F(MapOffscreenCacheTest, MissingTilesAreDrawnInOneVisitAndKept) {
    MakeMap(1000, 800);
    const auto first = DrawInto(CRect(0, 0, 500, 400), 0, 0, CRect(0, 0, 500, 400), 1);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 4);
    EXPECT_EQ(m_cache.GetMapVisits(), 1);
    EXPECT_EQ(first->At(100, 25), RGB(232, 110, 48)) << "the road";
    const auto second = DrawInto(CRect(0, 0, 500, 400), 0, 0, CRect(0, 0, 500, 400), 1);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 4);
    EXPECT_EQ(m_cache.GetMapVisits(), 1);
    for (int y = 0; y < 400; y += 13)
        for (int x = 0; x < 500; x += 11)
            ASSERT_EQ(second->At(x, y), first->At(x, y)) << x << ", " << y;
}

TEST_F(MapOffscreenCacheTest, PartialBlocksCoverOnlyTheRequest) {
    MakeMap(1000, 800);
    // The last column is 300 mod 256 = 44 pixels wide, the last row 100 high.
    const auto partial = DrawInto(CRect(0, 0, 500, 400), 0, 0, CRect(0, 0, 300, 100), 1);
    EXPECT_NE(partial->At(299, 50), kMarker);
    EXPECT_EQ(partial->At(300, 50), kMarker);
    EXPECT_NE(partial->At(50, 99), kMarker);
    EXPECT_EQ(partial->At(50, 100), kMarker);
    // A right edge on a tile boundary draws no block of width 0 beyond it.
    const auto boundary = DrawInto(CRect(0, 0, 500, 400), 0, 0, CRect(0, 0, 256, 256), 1);
    EXPECT_NE(boundary->At(255, 255), kMarker);
    EXPECT_EQ(boundary->At(256, 100), kMarker);
    EXPECT_EQ(boundary->At(100, 256), kMarker);
    // A request that begins inside the map lands its first pixel on (x, y).
    const auto inside = DrawInto(CRect(0, 0, 500, 400), 0, 0, CRect(100, 0, 400, 100), 1);
    EXPECT_EQ(inside->At(0, 25), RGB(232, 110, 48));
    EXPECT_EQ(inside->At(300, 25), kMarker);
}

TEST_F(MapOffscreenCacheTest, TilesBeyondSixtyFourGoLeastRecentlyUsedFirst) {
    MakeMap(20000, 2000);
    // Row 0 of 40 tiles at shift 1 (10000 pixels); one request per tile.
    const auto drawTile = [this](int column) {
        DrawInto(CRect(0, 0, 256, 256), 0, 0, CRect(column * 256, 0, column * 256 + 256, 256), 1);
    };
    for (int column = 0; column < 39; ++column)
        drawTile(column);
    for (int column = 0; column < 26; ++column)
        drawTile(column);
    // 39 + 26 = 65 requests, 39 tiles: nothing dropped yet. Now shift 2 brings 26 more tiles
    // (13 columns of its 2 rows).
    EXPECT_EQ(m_cache.GetTilesDrawn(), 39);
    for (int column = 0; column < 13; ++column)
        for (int row = 0; row < 2; ++row)
            DrawInto(CRect(0, 0, 256, 256), 0, 0,
                     CRect(column * 256, row * 256, column * 256 + 256, row * 256 + 256), 2);
    EXPECT_EQ(m_cache.GetEntryCount(), 64);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 65);
    // The least recently used was shift 1's column 26; column 0 was used again later and stays.
    drawTile(0);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 65);
    drawTile(26);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 66);
}

TEST_F(MapOffscreenCacheTest, ARequestOfMoreThanSixtyFourTilesDrawsThemAll) {
    MakeMap(5000, 5000);
    const CRect all(0, 0, 2500, 2500);
    const auto picture = DrawInto(all, 0, 0, all, 1);
    EXPECT_EQ(m_cache.GetTilesDrawn(), 100);
    EXPECT_EQ(m_cache.GetMapVisits(), 1);
    EXPECT_EQ(m_cache.GetEntryCount(), 64) << "back to the limit after the request";
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            ASSERT_NE(picture->At(column * 256 + 100, row * 256 + 100), kMarker) << column << ", " << row;
    EXPECT_EQ(picture->At(100, 25), RGB(232, 110, 48)) << "the first tile still shows the road";
}

TEST_F(MapOffscreenCacheTest, TheGridShowsKilometresAndTensOfKilometresButNotTheEdge) {
    MakeMap(12000, 1200);
    m_cache.SetGrid(true);
    const CRect map(0, 0, 12000 >> 6, 1200 >> 6);
    const auto picture = DrawInto(map, 0, 0, map, 6);
    const int y = 3;
    for (int x : {15, 31, 46, 62, 78})
        EXPECT_EQ(picture->At(x, y), kGridGrey) << x;
    EXPECT_EQ(picture->At(10000 >> 6, y), RGB(0, 0, 0));
    EXPECT_NE(picture->At(0, y + 6), kGridGrey);
    EXPECT_NE(picture->At(0, y + 6), RGB(0, 0, 0));
    EXPECT_EQ(picture->At(40, 15), kGridGrey) << "a horizontal line at 1000";
}

} // namespace
