#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "datawindows/TaskDataWindow.h"
#include "foundation/ThreadResource.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "mapview/Win32GameView.h"
#include "mapview/Win32GameViewFrame.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/SightRecords.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/GameWindowHost.h"
#include "tests/interface/LoneUnit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::test::InputInjector;
using platform::test::ScreenCapture;

// The fixture battle started as a single-player game whose player commands his whole side, shown in
// the in-game window over a 1024 x 768 main window; the map view lies right of the 210-pixel side
// bar.
class ScenarioViewInGameTest : public FrontEndFixture {
protected:
    static constexpr int kViewLeft = 210;

    ScenarioViewInGameTest() {
        m_game.Start();
        m_game.CommandWholeSide();
        Document().CreateMapDrawConfig();
        m_window = OpenGameWindow(m_main);
        m_handle = m_window->m_hWnd;
    }
    ~ScenarioViewInGameTest() override {
        TaskDataWindow::CloseAll();
        CloseGameWindow(m_main, m_window, m_handle);
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    Win32GameView& View() const { return *m_window->GetGameView(); }
    static std::string Screenshot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "game";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
    // The screen point of a map point.
    POINT OnScreen(const KSPoint<int32_t>& map) const {
        const CPoint client = View().MapToClient(map);
        return {client.x + kViewLeft, client.y};
    }
    // The view's pixels inside the client rectangle, row by row.
    std::vector<COLORREF> ViewPixels(const CRect& area) const {
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(ScreenCapture::WindowPixel(View().GetSafeHwnd(), x, y));
        return pixels;
    }
    void Repaint() {
        View().InvalidateAll();
        Pump();
    }
    // The fake clock stands still while the game thread works: waits a bounded real time for it.
    bool WaitFor(const std::function<bool()>& done) {
        for (int round = 0; round < 500 && !done(); ++round) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // The player's scenario task that carries the order, once the sent orders have been carried out.
    ScenTask* ScenarioTaskOf(const GameTask& order) const {
        ThreadResourceLock stepLock(Document().GetStepLock());
        return m_game.Player().GetPlayerPlan()->FindTaskByGameTaskId(order.GetTaskId());
    }
    ScenRealForce* LoneUnitThatMoves() const { return ::LoneUnitThatMoves(Document()); }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CWnd m_main;
    KVGameWindow* m_window = nullptr;
    HWND m_handle = nullptr;
};

// A band pulled with the arrow over ground without forces is drawn over the map while the button is held
// and is gone when it is let go.
TEST_F(ScenarioViewInGameTest, TheInGameViewWithARubberBand) {
    View().ShowAt(3, {4000, 3500});
    Pump();
    const CRect area(0, 0, 814, 768);
    const std::vector<COLORREF> before = ViewPixels(area);
    InputInjector::PressButton({780, 540});
    InputInjector::MoveMouse({800, 555});
    InputInjector::MoveMouse({1000, 700});
    Pump();
    ASSERT_FALSE(ToolSelections::Instance().IsDraggingWayPoints());
    EXPECT_NE(ViewPixels(area), before);
    EXPECT_TRUE(ScreenCapture::SaveScreen(Screenshot("game_view_rubber_band.png")));
    InputInjector::ReleaseButton({1000, 700});
    Pump();
    EXPECT_TRUE(ToolSelections::Instance().GetForces().empty()) << "no force stands in the band";
    EXPECT_EQ(ViewPixels(area), before) << "let go, the band leaves the picture as it was";
}

// A sight line draws its seen stretches over a black edge and the ground's profile beside it; a line
// seen nowhere draws the profile alone, all in black.
TEST_F(ScenarioViewInGameTest, TheInGameViewWithSightLinesAndTheirProfile) {
    View().ShowAt(3, {4000, 3500});
    const KSPoint<int32_t> start(1600, 3000);
    Pump();
    const CRect area(0, 0, 814, 768);
    const std::vector<COLORREF> bare = ViewPixels(area);

    View().SetSightLines(MadeUpSightLine(start, 100, 20, 50, false));
    Pump();
    const std::vector<COLORREF> unseen = ViewPixels(area);
    int profilePixels = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        if (unseen[i] == bare[i])
            continue;
        ++profilePixels;
        EXPECT_EQ(unseen[i], RGB(0, 0, 0)) << "pixel " << i % 814 << "," << i / 814;
    }
    EXPECT_GT(profilePixels, 20) << "the ground along the line rises and falls";

    View().SetSightLines(MadeUpSightLine(start, 100, 20, 50));
    Pump();
    // Half way into the tenth record the stroke has that record's colour.
    const CPoint middle = View().MapToClient({start.GetX() + 950, start.GetY() + 190});
    EXPECT_EQ(ScreenCapture::WindowPixel(View().GetSafeHwnd(), middle.x, middle.y),
              Win32ScenarioView::SightLineColour(4096 - 10 * 4096 / 50));
    EXPECT_TRUE(ScreenCapture::SaveScreen(Screenshot("game_view_sight_lines.png")));
    View().ClearSightLines();
    Pump();
    EXPECT_EQ(ViewPixels(area), bare);
}

// The sight area's checkerboard stays on the map as it scrolls: after a scroll of one pixel every
// pixel shows what its neighbour showed. Its origin is red.
TEST_F(ScenarioViewInGameTest, TheInGameViewWithASightAreaFixedToTheMap) {
    const KSPoint<int32_t> origin(4000, 3500);
    View().ShowAt(3, origin);
    View().SetSightArea(MadeUpSightArea(origin, 3000));
    Pump();
    EXPECT_TRUE(ScreenCapture::SaveScreen(Screenshot("game_view_sight_area.png")));
    const CPoint centre = View().MapToClient(origin);
    const COLORREF red = Win32ScenarioView::kSightAreaOrigin;
    const COLORREF here = ScreenCapture::WindowPixel(View().GetSafeHwnd(), centre.x, centre.y);
    const COLORREF next = ScreenCapture::WindowPixel(View().GetSafeHwnd(), centre.x + 1, centre.y);
    EXPECT_TRUE((here == red) != (next == red)) << "every second pixel";

    const CRect row(centre.x - 100, centre.y + 40, centre.x + 100, centre.y + 41);
    const std::vector<COLORREF> before = ViewPixels(row);
    View().ScrollBy(1, 0);
    Repaint();
    const std::vector<COLORREF> after = ViewPixels(CRect(row.left - 1, row.top, row.right - 1, row.bottom));
    EXPECT_EQ(after, before);
}

// Data of a force: nothing in the scenario view; of a way point of an order: the task's data window.
TEST_F(ScenarioViewInGameTest, ShowDataOpensTheTaskOfAWayPointAndNothingForAForce) {
    ScenRealForce* unit = LoneUnitThatMoves();
    ASSERT_NE(unit, nullptr);
    GameTask* order = Document().GetGamePlan().NewTaskForForces(kTaskMove, {3000, 3000}, {unit}, -1);
    ASSERT_NE(order, nullptr);
    Document().NotifyOrdersChanged();
    session.Clock().Advance(500);
    ASSERT_TRUE(WaitFor([&] { return ScenarioTaskOf(*order) != nullptr; }));

    View().Win32ScenarioView::ShowData(ToolSelectedForce(unit->GetAnimationObject(), 4));
    EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
    View().Win32ScenarioView::ShowData(
        ToolSelectedWayPoint(order->GetAnimation()->GetWayPoints().front().Get(), 13));
    ASSERT_EQ(TaskDataWindow::GetOpenWindows().size(), 1u);
    EXPECT_EQ(&TaskDataWindow::GetOpenWindows().front()->GetTask(), ScenarioTaskOf(*order));
}

// The player's edit of an order by mouse and keyboard: a click selects the unit, a way point of its
// order is dragged and then deleted. 500 ms after the last change one send-orders action reaches
// the game's network, and the scenario's task takes the edit when it is carried out.
TEST_F(ScenarioViewInGameTest, AClickADragAndDeleteEditAnOrderSentHalfASecondLater) {
    ScenRealForce* unit = LoneUnitThatMoves();
    ASSERT_NE(unit, nullptr);
    const KSPoint<int32_t> at = unit->GetAnimationObject()->GetPosition();
    const std::vector<KSPoint<int32_t>> points{
        {at.GetX() + 800, at.GetY()}, {at.GetX() + 1600, at.GetY() + 400}, {at.GetX() + 2400, at.GetY()}};
    GamePlan& plan = Document().GetGamePlan();
    GameTask* order = plan.NewTaskForForces(kTaskMove, points[0], {unit}, -1);
    order = plan.NewTaskForForces(kTaskMove, points[1], {unit}, 0);
    order = plan.NewTaskForForces(kTaskMove, points[2], {unit}, 1);
    ASSERT_EQ(order->GetWayPointCount(), 3);
    Document().NotifyOrdersChanged();
    session.Clock().Advance(500);
    ASSERT_TRUE(WaitFor([&] {
        const ScenTask* task = ScenarioTaskOf(*order);
        return task != nullptr && task->GetPointCount() == 3;
    }));
    ToolSelections::Instance().Clear(1);
    View().ShowAt(3, points[1]);
    Pump();

    InputInjector::Click(OnScreen(at));
    Pump();
    ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
    EXPECT_EQ(ToolSelections::Instance().GetForces().front()->GetObject(), unit->GetAnimationObject());

    const POINT grab = OnScreen(points[1]);
    const POINT drop{grab.x + 40, grab.y + 24};
    InputInjector::PressButton(grab);
    InputInjector::MoveMouse({grab.x + 10, grab.y + 6});
    InputInjector::MoveMouse(drop);
    InputInjector::ReleaseButton(drop);
    Pump();
    KSPoint<int32_t> dropped(points[1].GetX() + (40 << 3), points[1].GetY() + (24 << 3));
    ScenRoute::MovePointToPassableCell(1, dropped);
    EXPECT_EQ(order->GetWayPoint(1), dropped);

    InputInjector::PressKey(VK_DELETE);
    Pump();
    ASSERT_EQ(order->GetWayPointCount(), 2);
    EXPECT_EQ(order->GetWayPoint(0), points[0]);
    EXPECT_EQ(order->GetWayPoint(1), points[2]);
    ASSERT_EQ(ToolSelections::Instance().GetWayPoints().size(), 1u);
    EXPECT_EQ(ToolSelections::Instance().GetWayPoints().front()->GetObject(),
              order->GetAnimation()->GetWayPoints().front().Get());

    // The game thread waits at the step lock, so the queued actions can be counted before it runs them.
    {
        ThreadResourceLock stepLock(Document().GetStepLock());
        session.Clock().Advance(499);
        Pump();
        EXPECT_EQ(m_game.Network().PopInboundAction().Get(), nullptr);
        session.Clock().Advance(1);
        Pump();
        CPtr<GNMessage> sent = m_game.Network().PopInboundAction();
        ASSERT_NE(dynamic_cast<GNSendOrdersAction*>(sent.Get()), nullptr);
        EXPECT_EQ(m_game.Network().PopInboundAction().Get(), nullptr);
        m_game.Network().QueueInboundAction(sent);
        EXPECT_EQ(ScenarioTaskOf(*order)->GetPointCount(), 3);
    }
    ASSERT_TRUE(WaitFor([&] { return ScenarioTaskOf(*order)->GetPointCount() == 2; }));
    EXPECT_EQ(ScenarioTaskOf(*order)->GetPoints()[1], points[2]);
}

// The display commands reach a frame's view through the frame; when the view's window goes, the
// document keeps its options in the settings for the next view.
TEST_F(ScenarioViewInGameTest, AViewGoneLeavesItsOptionsInTheSettings) {
    std::unique_ptr<Win32GameViewFrame> frame = Document().CreateViewFrame();
    ASSERT_TRUE(frame->CreateFrame(&m_main, CRect(300, 100, 800, 500)));
    ASSERT_EQ(Document().GetMapViewCount(), 2);
    for (const UINT command :
         {Win32ScenarioView::kMilitarySymbolsCommand, Win32MapView::kToggleGridCommand, 42073u})
        EXPECT_TRUE(frame->OnCmdMsg(command, 0, nullptr, nullptr)) << command;
    frame->DestroyWindow();
    EXPECT_EQ(Document().GetMapViewCount(), 1);
    EXPECT_EQ(application.GetProfileInt("View Options", "Military Symbols", -1), 1u);
    EXPECT_EQ(application.GetProfileInt("View Options", "Grid", -1), 1u);
    EXPECT_EQ(application.GetProfileInt("View Options", "Symbol Type", -1), 6u);
}

} // namespace
