#include "mapview/Win32ScenarioView.h"

#include "foundation/ScopedCurrentDirectory.h"
#include "interface/ToolArrow.h"
#include "interface/ToolPath.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/icons/GameArtFiles.h"
#include "platform/framework/CCmdUI.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::MouseButton;
using platform::test::InputInjector;
using platform::test::MessagePump;
using platform::test::ScreenCapture;

bool SameRect(const KSRect<int32_t>& a, const KSRect<int32_t>& b) {
    return a.GetTopLeft() == b.GetTopLeft() && a.GetBottomRight() == b.GetBottomRight();
}

std::vector<std::string>& ArrowLog() {
    static std::vector<std::string> log;
    return log;
}

// The arrow tool, writing down where its left clicks land on the map.
class ClickNotingArrow : public ToolArrow {
public:
    void OnLeftClick(const ToolMouseEvent& event) override {
        ArrowLog().push_back(std::to_string(event.x) + "," + std::to_string(event.y));
    }
};

class ClickNotingFactory : public Win32ToolFactory {
public:
    ToolState* CreateArrowTool() override { return new ClickNotingArrow; }
};

// The 1000 x 800 fixture map in a scenario view of 400 x 300 whose popup parent's client area lies at
// screen (0, 0), with the arrow tool current and the tool cursors registered.
class Win32ScenarioViewTest : public ::testing::Test {
protected:
    Win32ScenarioViewTest() {
        GameArtFiles::RegisterResources();
        ToolState::SetTool(kToolArrow);
        m_cache.SetMap(&m_fixture.GetMap(), MapOffscreenCache::kNoFile);
        m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        m_view.SetCache(&m_cache);
        m_view.Create(CRect(0, 0, 400, 300), &m_parent);
        m_view.SetFocus();
        ArrowLog().clear();
    }
    ~Win32ScenarioViewTest() override {
        m_view.DestroyWindow();
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    void Paint() {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        MessagePump::UntilIdle();
    }
    void SavePicture(const std::string& name) {
        Paint();
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        ScreenCapture::SaveWindow(m_parent, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name);
    }
    // The window's pixels inside the rectangle, row by row.
    std::vector<COLORREF> Pixels(const CRect& area) {
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(ScreenCapture::WindowPixel(m_view.GetSafeHwnd(), x, y));
        return pixels;
    }
    // The marks the view's command update gives the command's menu item.
    UINT MenuState(UINT command) {
        std::vector<platform::MenuItemTemplate> items{{.text = "command", .id = command}};
        platform::ResourceTable::Instance().AddMenu(
            platform::ProgramModule(), command, platform::MenuTemplate{{{.text = "Tools", .popup = items}}});
        const HMENU loaded = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(command));
        const HMENU menu = GetSubMenu(loaded, 0);
        CCmdUI update(menu, 0, command);
        update.DoUpdate(&m_view);
        const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
        DestroyMenu(loaded);
        return state;
    }
    void RightDrag(POINT from, POINT to) {
        InputInjector::PressButton(from, MouseButton::Right);
        InputInjector::MoveMouse(to);
        InputInjector::ReleaseButton(to, MouseButton::Right);
        MessagePump::UntilIdle();
    }

    platform::test::HeadlessSession m_session;
    ClickNotingFactory m_factory;
    TerrainFixtureMap m_fixture{TerrainFixtureMap::Rasteriser::kRectangles};
    MapOffscreenCache m_cache;
    CWnd m_parent;
    Win32ScenarioView m_view;
};

// The right button grabs the map: the point under the press stays under the pointer, and the view
// stops at the ends of its scroll range (at shift 1 the 500 x 400 pixel map scrolls from (-18, -16)
// to (118, 116)).
TEST_F(Win32ScenarioViewTest, ARightDragScrollsTheMapWithinItsRange) {
    m_view.SetZoomAndScroll(1, 0, 0);
    SavePicture("scenario_view_before_drag.png");
    RightDrag({300, 250}, {250, 210});
    EXPECT_EQ(m_view.GetScroll(), CPoint(50, 40));
    RightDrag({100, 100}, {400, 290});
    EXPECT_EQ(m_view.GetScroll(), CPoint(-18, -16));
    RightDrag({300, 290}, {0, 0});
    EXPECT_EQ(m_view.GetScroll(), CPoint(118, 116));
    SavePicture("scenario_view_after_drag.png");
    EXPECT_FALSE(ToolState::GetCurrent()->IsDraggingMap());
}

// What the tool view takes goes no further; the rest reaches the map view: a click gives the tool a
// position from the corner of the centred map, and the mouse's back button still zooms out.
TEST_F(Win32ScenarioViewTest, TheToolViewTakesTheGesturesAndTheMapViewTheRest) {
    m_view.SetZoomAndScroll(3, 0, 0);
    const CPoint corner = m_view.GetMapOrigin();
    ASSERT_GT(corner.x, 0);
    InputInjector::Click({corner.x, corner.y});
    MessagePump::UntilIdle();
    MessagePump::AdvanceClock(m_session.Clock(), 1000);
    InputInjector::Click({corner.x + 7, corner.y + 5});
    MessagePump::UntilIdle();
    EXPECT_EQ(ArrowLog(), (std::vector<std::string>{"0,0", "7,5"}));

    ::SendMessage(m_view.GetSafeHwnd(), WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0);
    EXPECT_EQ(m_view.GetZoomShift(), 4);
}

// Alt held shows the magnifier's cursor over the view; letting Alt go brings back the arrow and its
// cursor.
TEST_F(Win32ScenarioViewTest, AltShowsTheMagnifierWhileHeld) {
    ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
    InputInjector::MoveMouse({200, 150});
    MessagePump::UntilIdle();
    EXPECT_EQ(::GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    InputInjector::KeyDown(VK_MENU);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolMag);
    const HCURSOR magnifier = LoadCursor(platform::ProgramModule(), MAKEINTRESOURCE(10005));
    ASSERT_NE(magnifier, nullptr);
    EXPECT_EQ(::GetCursor(), magnifier);
    InputInjector::KeyUp(VK_MENU);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_EQ(::GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// The tool view's display options are the ones the map view draws with, and its operations read
// and move the map view.
TEST_F(Win32ScenarioViewTest, TheToolViewsOptionsAndOperationsAreTheMapViews) {
    ToolView& tools = m_view;
    EXPECT_EQ(m_view.GetOptions(), static_cast<KSMapViewOptions*>(&tools));
    tools.SetLevel(4);
    EXPECT_EQ(m_view.GetOptionLevel(), 4);

    tools.ShowAt(1, {500, 400});
    EXPECT_EQ(m_view.GetZoomShift(), 1);
    int32_t x = 0, y = 0, width = 0, height = 0;
    tools.GetScrollOrigin(x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(50, 50));
    tools.GetViewSize(width, height);
    EXPECT_EQ(CSize(width, height), CSize(400, 300));
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    tools.GetScrollRange(minX, minY, maxX, maxY);
    EXPECT_EQ(CRect(minX, minY, maxX, maxY), CRect(-18, -16, 118, 116));

    // The map point (0, 0) at the view's outermost column is not inside: the view recentres there.
    tools.ScrollBy(-50, -50);
    tools.EnsureVisible({0, 0});
    tools.GetScrollOrigin(x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(-18, -16));

    Paint();
    EXPECT_FALSE(m_view.IsDirty());
    tools.Redraw();
    EXPECT_TRUE(m_view.IsDirty());
}

// The band is inverted over the map in XOR, so drawing it again (erasing or moving) leaves the
// window exactly as it was; a moved band is drawn where it went.
TEST_F(Win32ScenarioViewTest, ARubberBandErasedOrMovedLeavesThePictureAsItWas) {
    m_view.SetZoomAndScroll(1, 0, 0);
    Paint();
    const CRect area(0, 0, 400, 300);
    const std::vector<COLORREF> before = Pixels(area);
    const CPoint origin = m_view.GetMapOrigin();
    const KSRect<int32_t> band(100, 80, 400, 300);
    m_view.DrawRubberBand(band);
    EXPECT_TRUE(SameRect(m_view.GetRubberBand(), band));
    const std::vector<COLORREF> drawn = Pixels(area);
    EXPECT_NE(drawn, before);
    // The dotted pen's gaps invert the picture on the band's top edge, its dots leave it.
    const int top = origin.y + (80 >> 1);
    const int left = origin.x + (100 >> 1);
    EXPECT_EQ(ScreenCapture::WindowPixel(m_view.GetSafeHwnd(), left, top), before[top * 400 + left]);
    EXPECT_EQ(ScreenCapture::WindowPixel(m_view.GetSafeHwnd(), left + 3, top),
              before[top * 400 + left + 3] ^ 0xFFFFFF);

    m_view.MoveRubberBand(KSRect<int32_t>(120, 90, 500, 360), band);
    m_view.MoveRubberBand(band, KSRect<int32_t>(120, 90, 500, 360));
    EXPECT_EQ(Pixels(area), drawn);
    SavePicture("scenario_view_rubber_band.png");
    m_view.EraseRubberBand();
    EXPECT_EQ(Pixels(area), before);
    EXPECT_TRUE(SameRect(m_view.GetRubberBand(), KSRect<int32_t>(-1, -1, -1, -1)));
}

// The tool commands choose the sight and path tools: two path commands a kind, odd ones for units
// on foot (class 1), even ones motorised (class 5); the unit path commands need one selected force.
TEST_F(Win32ScenarioViewTest, ToolCommandsChooseTheSightAndPathTools) {
    const struct {
        UINT command;
        int32_t tool, kind, movementClass;
    } commands[] = {
        {42001, kToolLOS, -1, -1}, {42002, kToolLOSArea, -1, -1}, {42003, kToolPath, 0, 1},
        {42004, kToolPath, 0, 5},  {42009, kToolPath, 3, 1},      {42010, kToolPath, 3, 5},
    };
    for (const auto& entry : commands) {
        ASSERT_TRUE(m_view.OnCmdMsg(entry.command, 0, nullptr, nullptr)) << entry.command;
        ToolState* tool = ToolState::GetCurrent();
        EXPECT_EQ(tool->GetToolId(), entry.tool) << entry.command;
        if (const auto* path = dynamic_cast<ToolPath*>(tool)) {
            EXPECT_EQ(path->GetKind(), entry.kind) << entry.command;
            EXPECT_EQ(path->GetMovementSetting(), entry.movementClass) << entry.command;
        }
    }
    // The unit's paths need the one selected unit: without it the command is handled, and grayed.
    EXPECT_TRUE(m_view.OnCmdMsg(42060, 0, nullptr, nullptr));
    EXPECT_EQ(MenuState(42060) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << "no force selected";
    EXPECT_FALSE(m_view.OnCmdMsg(42011, 0, nullptr, nullptr));
}

// The option commands flip their display flags and show them checked; the level commands set the
// symbol level from -1 to 12 with a radio mark on the one set.
TEST_F(Win32ScenarioViewTest, OptionCommandsFlipTheirFlagsWithCheckMarks) {
    KSMapViewOptions& options = *m_view.GetOptions();
    const struct {
        UINT command;
        int flag;
    } toggles[] = {
        {42064, KSMapViewOptions::kSpareFlag},
        {42080, KSMapViewOptions::kEliminatedUnitsFlag},
        {42081, KSMapViewOptions::kObjectivesFlag},
        {42082, KSMapViewOptions::kUnitsFlag},
    };
    for (const auto& toggle : toggles) {
        const bool was = options.GetFlag(toggle.flag);
        EXPECT_EQ((MenuState(toggle.command) & MF_CHECKED) != 0, was) << toggle.command;
        ASSERT_TRUE(m_view.OnCmdMsg(toggle.command, 0, nullptr, nullptr));
        EXPECT_EQ(options.GetFlag(toggle.flag), !was) << toggle.command;
        EXPECT_EQ((MenuState(toggle.command) & MF_CHECKED) != 0, !was) << toggle.command;
    }
    EXPECT_EQ(options.GetSymbolOptions().militarySymbols, 0);
    m_view.OnCmdMsg(42065, 0, nullptr, nullptr);
    EXPECT_EQ(options.GetSymbolOptions().militarySymbols, 1);
    EXPECT_TRUE(MenuState(42065) & MF_CHECKED);

    for (const auto& [command, level] :
         {std::pair{42066u, -1}, std::pair{42070u, 3}, std::pair{42079u, 12}}) {
        m_view.OnCmdMsg(command, 0, nullptr, nullptr);
        EXPECT_EQ(options.GetSymbolOptions().symbolType, level);
        EXPECT_TRUE(MenuState(command) & MF_CHECKED) << command;
        EXPECT_FALSE(MenuState(command == 42066u ? 42067u : 42066u) & MF_CHECKED) << command;
    }
}

} // namespace
