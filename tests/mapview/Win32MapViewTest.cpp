/*
 * Drives a Win32MapView in a headless window and checks its scroll and zoom arithmetic, the
 * notifications it sends, its commands and what it paints. Most tests build a MapViewBench, set a
 * known zoom and scroll, attach logs to the view itself and to the shared map-view subject, and
 * then act by direct calls or window messages. The zoom is a shift: a map length becomes pixels by
 * shifting right, so a larger shift shows more map. The view keeps zoom and grid in the options
 * object it is given.
 */
#include "mapview/Win32MapView.h"
#include "data/map/Map.h"
#include "data/map/MapLayerID.h"
#include "game/TestFile.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/MapViewSubject.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/MenuIdleScript.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/mapview/MapDrawPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::test::MessagePump;
using platform::test::ScreenCapture;

namespace {

using Codes = std::vector<int32_t>;

// A map view of a given client size in a plain parent window, over a map of a given size.
class MapViewBench {
public:
    // The map gets its size before the cache is pointed at it, and the view has its cache before
    // its window exists, so that no message reaches a view without one.
    MapViewBench(int32_t mapWidth, int32_t mapHeight, int clientWidth, int clientHeight)
        : m_view(&m_options) {
        m_map.SetSize({mapWidth, mapHeight});
        m_cache.SetMap(&m_map, MapOffscreenCache::kNoFile);
        m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, clientWidth, clientHeight,
                          nullptr, nullptr);
        m_view.SetCache(&m_cache);
        m_view.Create(CRect(0, 0, clientWidth, clientHeight), &m_parent);
    }

    // The view holds pointers to the options and the cache. Declared last, it is destroyed first,
    // while the parent window, the cache and the map are still there.
    KSMapViewOptions m_options;
    Map m_map;
    MapOffscreenCache m_cache;
    CWnd m_parent;
    Win32MapView m_view;
};

class Win32MapViewTest : public testing::Test {
protected:
    // The session is a fixture member so that it starts before a test body makes windows and ends
    // after the body's benches have destroyed them.
    platform::test::HeadlessSession m_session;
};

// The expected values follow from a border of 18 pixels left and right and 16 above and below. At
// shift 6 the map is 100 by 75 pixels, so the extent is 136 by 107 and the centring (400 - 136) /
// 2 = 132 and (300 - 107) / 2 = 96, rounded down. At shift 1 it is 3200 by 2400, and the far
// scroll position is 3200 + 18 - 400 = 2818 by 2400 + 16 - 300 = 2116. A direction that fits has
// equal ends.
TEST_F(Win32MapViewTest, GeometryFollowsTheMapTheClientAndTheShift) {
    struct Case {
        int32_t mapWidth, mapHeight;
        int clientWidth, clientHeight;
        int16_t shift;
        CSize extent;
        CPoint centring;
        CRect range;
    };
    const Case cases[] = {
        // A map smaller than the window is centred, with one scroll position.
        {6400, 4800, 400, 300, 6, CSize(136, 107), CPoint(132, 96), CRect(-18, -16, -18, -16)},
        // A large map scrolls to its far edge plus the border.
        {6400, 4800, 400, 300, 1, CSize(3236, 2432), CPoint(0, 0), CRect(-18, -16, 2818, 2116)},
        // A map as large as the window is not centred: its border does not fit.
        {6400, 4800, 400, 300, 4, CSize(436, 332), CPoint(0, 0), CRect(-18, -16, 18, 16)},
        // Wide and low: scrolls across, centred up and down.
        {20000, 1000, 400, 300, 3, CSize(2536, 157), CPoint(0, 71), CRect(-18, -16, 2118, -16)},
    };
    for (const Case& c : cases) {
        MapViewBench bench(c.mapWidth, c.mapHeight, c.clientWidth, c.clientHeight);
        Win32MapView& view = bench.m_view;
        // This scroll is taken as given, even where it lies outside the range: in the first case
        // the only position in range is (-18, -16), yet the origin below is the centring less (10,
        // 5).
        view.SetZoomAndScroll(c.shift, 10, 5);
        const std::string label = std::to_string(c.mapWidth) + " at shift " + std::to_string(c.shift);
        EXPECT_EQ(view.GetMapExtent(), c.extent) << label;
        EXPECT_EQ(view.GetCentringOffset(), c.centring) << label;
        EXPECT_EQ(view.GetMapOrigin(), CPoint(c.centring.x - 10, c.centring.y - 5)) << label;
        EXPECT_EQ(view.MapToClient({640, 320}),
                  CPoint(c.centring.x + (640 >> c.shift) - 10, c.centring.y + (320 >> c.shift) - 5))
            << label;
        EXPECT_EQ(view.MapPixelToClient(CPoint(3, 4)), CPoint(c.centring.x + 3 - 10, c.centring.y + 4 - 5))
            << label;
        EXPECT_EQ(view.GetScrollRange(c.shift), c.range) << label;
        // The right and bottom of the range are themselves valid positions, unlike the edges of an
        // ordinary CRect. ClampToScrollRange moves the point in place and returns true only if it
        // had nothing to move.
        CPoint corner(c.range.right, c.range.bottom);
        EXPECT_TRUE(view.ClampToScrollRange(c.shift, corner)) << "the far corner is in range: " << label;
        CPoint beyond(c.range.right + 1, c.range.top - 1);
        EXPECT_FALSE(view.ClampToScrollRange(c.shift, beyond)) << label;
        EXPECT_EQ(beyond, CPoint(c.range.right, c.range.top)) << label;
        CPoint before(c.range.left - 5, c.range.bottom + 5);
        EXPECT_FALSE(view.ClampToScrollRange(c.shift, before)) << label;
        EXPECT_EQ(before, CPoint(c.range.left, c.range.bottom)) << label;
    }
}

// The order of codes is checked within each log, not between the two. SetZoomShift to the present
// shift tells nothing, but CentreOn at the present shift still sends 13202 and 569002.
// SetZoomShift to a new shift sends 13201 and 569001 twice, where setting zoom and scroll in one
// call sends them once.
TEST_F(Win32MapViewTest, EachMoveTellsItsNotifications) {
    struct Case {
        const char* what;
        void (*move)(Win32MapView&);
        Codes own;
        Codes shared;
    };
    const Case cases[] = {
        {"scroll to", [](Win32MapView& view) { view.ScrollTo(100, 100); }, {13201}, {569001}},
        {"scroll by", [](Win32MapView& view) { view.ScrollBy(5, 0); }, {13201}, {569001}},
        {"scroll by nothing", [](Win32MapView& view) { view.ScrollBy(0, 0); }, {}, {}},
        {"zoom to the same shift", [](Win32MapView& view) { view.SetZoomShift(3); }, {}, {}},
        {"zoom at a point to the same shift",
         [](Win32MapView& view) {
             view.SetZoomShiftAt(3, {0, 0});
         },
         {},
         {}},
        {"zoom",
         [](Win32MapView& view) { view.SetZoomShift(2); },
         {13201, 13202, 13201},
         {569002, 569001, 569001}},
        {"centre at the same shift",
         [](Win32MapView& view) {
             view.CentreOn(3, {3000, 3000});
         },
         {13201, 13202},
         {569002, 569001}},
        {"zoom and scroll",
         [](Win32MapView& view) { view.SetZoomAndScroll(5, 1, 1); },
         {13201, 13202},
         {569002, 569001}},
    };
    for (const Case& c : cases) {
        MapViewBench bench(6400, 4800, 400, 300);
        // Every case starts from this position on a new bench, and the logs are made afterwards so
        // that they hold the codes of the move alone.
        bench.m_view.SetZoomAndScroll(3, 50, 50);
        NotificationLog own(bench.m_view);
        NotificationLog shared(MapViewSubject());
        c.move(bench.m_view);
        EXPECT_EQ(own.Codes(), c.own) << c.what;
        EXPECT_EQ(shared.Codes(), c.shared) << c.what;
    }
}

TEST_F(Win32MapViewTest, ZoomKeepsTheCentreOrThePointInPlace) {
    MapViewBench bench(12800, 9600, 400, 300);
    Win32MapView& view = bench.m_view;
    view.SetZoomAndScroll(3, 300, 200);
    // The client centre (200, 150) shows map pixel (500, 350) at shift 3: map point (4000, 2800).
    view.SetZoomShift(2);
    EXPECT_EQ(view.MapToClient({4000, 2800}), CPoint(200, 150));
    // The view is now scrolled to (1000 - 200, 700 - 150) = (800, 550), so this point, at map
    // pixel (800, 600), shows at client (0, 50). To hold it there at shift 1, the scroll has to
    // become (1600, 1150).
    const KSPoint<int32_t> point(3200, 2400);
    const CPoint before = view.MapToClient(point);
    view.SetZoomShiftAt(1, point);
    EXPECT_EQ(view.MapToClient(point), before);
    EXPECT_EQ(bench.m_options.GetZoomShift(), 1);
}

// A resize alone may leave the scroll out of range: with an 800 by 600 client the far corner at
// shift 1 is 3200 + 18 - 800 = 2418 by 2400 + 16 - 600 = 1816, but the view stays at (2818, 2116).
// The shared subject hears of the resize, the view's own observers do not. ClampScroll then moves
// the view, returns false because it had to, and tells both.
TEST_F(Win32MapViewTest, ResizingLeavesTheScrollUntilClampScrollIsCalled) {
    MapViewBench bench(6400, 4800, 400, 300);
    Win32MapView& view = bench.m_view;
    view.SetZoomAndScroll(6, -18, -16);
    {
        // The block ends this log before the next zoom, whose codes it would otherwise receive.
        NotificationLog own(view);
        EXPECT_TRUE(view.ClampScroll()) << "a small map's one position";
        EXPECT_EQ(own.Codes(), Codes{});
    }
    view.SetZoomAndScroll(1, 2818, 2116);
    NotificationLog own(view);
    NotificationLog shared(MapViewSubject());
    ::SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(view.GetScroll(), CPoint(2818, 2116));
    EXPECT_EQ(own.Codes(), Codes{});
    EXPECT_EQ(shared.Codes(), Codes{569001});
    EXPECT_FALSE(view.ClampScroll());
    EXPECT_EQ(view.GetScroll(), CPoint(2418, 1816));
    EXPECT_EQ(own.Codes(), Codes{13201});
    EXPECT_EQ(shared.Codes(), (Codes{569001, 569001}));
}

// Command 44001 + n selects shift n, from 44002 for 1 to 44007 for 6, and only the command of the
// current shift is checked. XBUTTON1 raises the shift by one and XBUTTON2 lowers it, each stopping
// at the end of the range.
TEST_F(Win32MapViewTest, ZoomCommandsAndExtraButtonsStayWithinOneToSix) {
    MapViewBench bench(6400, 4800, 400, 300);
    Win32MapView& view = bench.m_view;
    view.SendMessage(WM_COMMAND, 44002, 0);
    EXPECT_EQ(view.GetZoomShift(), 1);
    EXPECT_TRUE(view.IsCommandChecked(44002));
    // The button's number travels in the high word of WPARAM.
    view.SendMessage(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), 0);
    EXPECT_EQ(view.GetZoomShift(), 1) << "no nearer than 1";
    view.SendMessage(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0);
    EXPECT_EQ(view.GetZoomShift(), 2);
    view.SendMessage(WM_COMMAND, 44007, 0);
    EXPECT_EQ(view.GetZoomShift(), 6);
    EXPECT_TRUE(view.IsCommandChecked(44007));
    EXPECT_FALSE(view.IsCommandChecked(44002));
    view.SendMessage(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0);
    EXPECT_EQ(view.GetZoomShift(), 6) << "no wider than 6";
    view.SendMessage(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), 0);
    EXPECT_EQ(view.GetZoomShift(), 5);
}

TEST_F(Win32MapViewTest, AMenuOfTheViewsCommandsShowsTheGridAndTheZoomAsMarks) {
    MapViewBench bench(6400, 4800, 400, 300);
    bench.m_view.SetZoomShift(3);
    std::vector<platform::MenuItemTemplate> items{{.text = "Grid", .id = 44001}};
    for (UINT id = 44002; id <= 44007; ++id)
        items.push_back({.text = "Zoom", .id = id});
    platform::ResourceTable::Instance().AddMenu(platform::ProgramModule(), 310,
                                                platform::MenuTemplate{{{.text = "View", .popup = items}}});
    const HMENU loaded = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(310));
    // LoadMenu returns the bar; the popup to track is its first entry. Destroying the bar at the
    // end destroys the popup with it.
    const HMENU menu = GetSubMenu(loaded, 0);
    MenuIdleScript script;
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 20, 20, 0, bench.m_view.m_hWnd, nullptr)) << "closed unchosen";
    // The marks are set while the menu is being tracked, so they can be read only afterwards. At
    // shift 3 the marked command is 44001 + 3 = 44004, with a radio mark.
    EXPECT_EQ(GetMenuState(menu, 44001, MF_BYCOMMAND), 0u);
    for (UINT id = 44002; id <= 44007; ++id)
        EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND), id == 44004 ? MF_CHECKED | MFT_RADIOCHECK : 0u) << id;
    DestroyMenu(loaded);
}

TEST_F(Win32MapViewTest, TheGridIsTheCachesOffForANewViewAndCounted) {
    MapViewBench bench(6400, 4800, 400, 300);
    Win32MapView& view = bench.m_view;
    EXPECT_FALSE(view.GetDisplayOption());
    TestFile& statistics = TestFile::Instance();
    // The counters belong to a shared instance that earlier tests may have raised, so the test
    // compares differences.
    const int32_t on = statistics.GetCounter(1122);
    const int32_t off = statistics.GetCounter(1124);
    NotificationLog shared(MapViewSubject());
    view.SendMessage(WM_COMMAND, 44001, 0);
    EXPECT_TRUE(bench.m_cache.GetGrid());
    EXPECT_TRUE(bench.m_options.IsGridOn());
    EXPECT_TRUE(view.IsCommandChecked(44001));
    EXPECT_EQ(shared.Codes(), Codes{569005});
    EXPECT_EQ(shared.received.front().second, &bench.m_options);
    view.SetDisplayOption(true);
    EXPECT_EQ(shared.Codes(), Codes{569005}) << "no change, nothing told";
    // The same command turns the grid off again. The differences of exactly one also show that the
    // SetDisplayOption call above, which changed nothing, was not counted.
    view.SendMessage(WM_COMMAND, 44001, 0);
    EXPECT_FALSE(view.GetDisplayOption());
    EXPECT_EQ(statistics.GetCounter(1122) - on, 1);
    EXPECT_EQ(statistics.GetCounter(1124) - off, 1);
}

// The view on a small fixture map: the outside colour round the map, the black frame and its
// shadow, and the map from the cache inside; a paint after a resize draws again.
TEST_F(Win32MapViewTest, PaintingFramesTheMapInTheOutsideColour) {
    UseGameArt();
    TerrainFixtureMap fixture(
        [](MapSketch& sketch) {
            sketch.AddLine(MapLayerID::kRoad, {{0, 400}, {999, 400}});
        },
        TerrainFixtureMap::Rasteriser::kRectangles);
    KSMapViewOptions options;
    MapOffscreenCache cache;
    cache.SetMap(&fixture.GetMap(), MapOffscreenCache::kNoFile);
    CWnd parent;
    parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    Win32MapView view(&options);
    view.SetCache(&cache);
    view.Create(CRect(0, 0, 400, 300), &parent);
    view.SetZoomAndScroll(3, -18, -16);
    {
        // Painting happens inside the message pump, so the program folder has to be current just
        // while it runs.
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        MessagePump::UntilIdle();
    }
    // The map, 125 x 100 pixels, is centred at (400 - 161) / 2 = 119, (300 - 132) / 2 = 84, less the
    // scroll position (-18, -16).
    const CPoint origin = view.GetMapOrigin();
    EXPECT_EQ(origin, CPoint(137, 100));
    // The mask drops the top byte, so the result compares equal to a plain RGB value.
    const auto pixel = [&](int x, int y) { return ScreenCapture::WindowPixel(view, x, y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(5, 5), Win32MapView::kOutsideColour);
    EXPECT_EQ(pixel(origin.x - 1, origin.y + 10), RGB(0, 0, 0)) << "the frame";
    // Map pixels end at origin.x + 124; the frame takes the next column and the shadow the one
    // after.
    EXPECT_EQ(pixel(origin.x + 125 + 1, origin.y + 10), RGB(0, 0, 0)) << "the shadow";
    EXPECT_EQ(pixel(origin.x + 10, origin.y + 10), RGB(243, 234, 189)) << "the map's ground";
    // The road at map y = 400 is at pixel row 400 >> 3 = 50.
    EXPECT_EQ(pixel(origin.x + 60, origin.y + 50), RGB(232, 110, 48)) << "the road";
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    ScreenCapture::SaveWindow(parent, std::string(CORVANE_SCREENSHOT_DIR) + "/map_view_fixture.png");
    ::SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
    {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        MessagePump::UntilIdle();
    }
    // At 300 pixels wide the centring is (300 - 161) / 2 = 69, which puts the origin at 69 + 18 =
    // 87 instead of 137. The height is unchanged, so the old origin.y still holds.
    EXPECT_EQ(pixel(view.GetMapOrigin().x + 60, origin.y + 50), RGB(232, 110, 48)) << "drawn again";
}

} // namespace
