#include "interface/ToolPath.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolPathDisplay.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kPathTestOwnForce = 4;

// The fixture battle as a single-player game, every force of the player's side on the map with an
// icon, the arrow tool current, and a view at zoom shift 1.
class ToolPathTest : public ::testing::Test {
protected:
    ToolPathTest() {
        m_game.Start();
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == Document().GetLocalSide() && force->IsOnMap())
                m_icons.push_back(std::make_unique<PlainForceIcon>(*force));
        m_view.SetZoomShift(1);
        ToolState::SetTool(kToolArrow);
    }
    ~ToolPathTest() override {
        ToolState::Shutdown();
        ToolSelections::Destroy();
        m_icons.clear();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    ScenScenario& Scenario() const { return *ScenScenario::Get(); }
    ScenSide& Side() const { return *Document().GetLocalSide(); }

    // A left click at a map point, as the view at shift 1 hands it over.
    void ClickAt(const KSPoint<int32_t>& point) {
        ToolDispatchScope dispatch;
        ToolState::GetCurrent()->OnLeftClick({point.GetX() >> 1, point.GetY() >> 1, false, false, &m_view});
    }
    ToolPath* CurrentPathTool() const { return dynamic_cast<ToolPath*>(ToolState::GetCurrent()); }
    // The centre of the first cell from the point eastwards that the movement class can enter, or
    // cannot.
    KSPoint<int32_t> CellEastOf(KSPoint<int32_t> point, int32_t movementClass, bool passable) const {
        const MapTerrainTable& table = *Scenario().GetTerrainTable();
        const MapMovementTable& grid = *Scenario().GetMovementTable(movementClass);
        const int32_t size = table.GetCellSize();
        const int32_t row = point.GetY() / size;
        for (int32_t column = point.GetX() / size; column < table.GetColumns(); ++column)
            if ((grid.Get(column, row) != 0) == passable)
                return {column * size + size / 2, row * size + size / 2};
        ADD_FAILURE() << "no such cell east of " << point.GetX() << "," << point.GetY();
        return point;
    }
    const ToolPathDisplay* Display() const { return ToolSelections::Instance().GetPathDisplay(); }
    GameAnimForce* SelectFirstOwnForce() {
        GameAnimForce* icon = m_icons.front().get();
        ToolSelections::Instance().Select(ToolSelectedForce(icon, kPathTestOwnForce));
        return icon;
    }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CountingToolView m_view;
    std::vector<std::unique_ptr<GameAnimForce>> m_icons;
};

TEST_F(ToolPathTest, QuickestForFootUnitsTakesTwoClicksAndReturnsToTheArrow) {
    const KSPoint<int32_t> from = CellEastOf({1000, 3000}, ToolPath::kFootMovement, true);
    const KSPoint<int32_t> to = CellEastOf({6000, 3500}, ToolPath::kFootMovement, true);
    ToolState::SetPathTool(0, ToolPath::kFootMovement);
    ASSERT_NE(CurrentPathTool(), nullptr);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolPath);
    EXPECT_FALSE(CurrentPathTool()->IsStartSet());

    ClickAt(from);
    EXPECT_EQ(Display(), nullptr);
    ASSERT_NE(CurrentPathTool(), nullptr);
    EXPECT_TRUE(CurrentPathTool()->IsStartSet());

    ClickAt(to);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    ASSERT_NE(Display(), nullptr);
    const std::vector<KSPoint<int32_t>>& points = Display()->GetPoints();
    ASSERT_GE(points.size(), 2u);
    EXPECT_LE(std::abs(points.front().GetX() - from.GetX()) + std::abs(points.front().GetY() - from.GetY()),
              200);
    EXPECT_LE(std::abs(points.back().GetX() - to.GetX()) + std::abs(points.back().GetY() - to.GetY()), 200);
    // The visited cells are the search's, copied: at least every cell of the route, all on the map.
    const std::vector<KSPoint<int32_t>>& visited = Display()->GetVisitedCells();
    EXPECT_GE(visited.size(), points.size());
    for (const KSPoint<int32_t>& cell : visited)
        ASSERT_TRUE(Scenario().GetMap()->IsInside(cell));

    ToolSelections::Instance().Clear(1);
    EXPECT_EQ(Display(), nullptr);
}

// The query of each kind between two points, as the tool fills it.
TEST_F(ToolPathTest, TheRouteQueryOfEachKindBetweenPoints) {
    const ScenSideIntel& intel = Side().GetPlannerIntel();
    const EstabSide::Figures& own = Side().GetEstabSide()->GetFigures();
    const EstabSide::Figures& enemy = Side().GetEnemySide()->GetEstabSide()->GetFigures();
    struct Case {
        int32_t kind, movement, flag, layer, rate, surcharge;
    };
    const Case cases[] = {
        {0, 1, 0, -1, 0, 0},
        {1, 5, 1, -1, 0, 0},
        {2, 1, 0, 14, enemy.hardInfluenceThreshold, own.hardInfluenceThreshold},
        {3, 5, 0, 13, enemy.softInfluenceThreshold, own.softInfluenceThreshold},
    };
    for (const Case& c : cases) {
        ToolState::SetPathTool(c.kind, c.movement);
        ASSERT_NE(CurrentPathTool(), nullptr) << c.kind;
        const KSRouteInput& query = CurrentPathTool()->GetRouteInput();
        EXPECT_FALSE(CurrentPathTool()->IsFromUnit());
        EXPECT_EQ(query.GetStart(), kNullLocation);
        EXPECT_EQ(query.GetMovementTable(), Scenario().GetMovementTable(c.movement)) << c.kind;
        EXPECT_EQ(query.GetMap(), Scenario().GetMap());
        EXPECT_EQ(query.GetStepLength(), Scenario().GetTerrainTable()->GetCellSize());
        EXPECT_EQ(query.GetMovementKind(), 0);
        EXPECT_EQ(query.GetOption(), 0);
        EXPECT_EQ(query.GetCoverMode(), c.flag) << c.kind;
        if (c.layer < 0) {
            EXPECT_EQ(query.GetDangerGrid(), nullptr) << c.kind;
            EXPECT_EQ(query.GetDangerWidth(), 0);
            EXPECT_EQ(query.GetDangerCellSize(), 0);
            continue;
        }
        EXPECT_EQ(query.GetDangerGrid(), intel.GetLayer(c.layer)) << c.kind;
        EXPECT_EQ(query.GetDangerWidth(), Side().GetIntelGridWidth());
        EXPECT_EQ(query.GetDangerCellSize(), GetGridCellSize());
        EXPECT_EQ(query.GetControlGrid(), Side().GetControlGrid().data());
        EXPECT_EQ(query.GetControlWidth(), Side().GetControlGridWidth());
        EXPECT_EQ(query.GetControlCellSize(), 1000);
        EXPECT_EQ(query.GetRate(), c.rate) << c.kind;
        EXPECT_EQ(query.GetControlSurcharge(), c.surcharge) << c.kind;
    }
}

// The unit's kinds need an own force selected; with one, a single click shows the route from it
// for its kind of movement, and the query takes its role, its target class's layer and its values.
TEST_F(ToolPathTest, TheCurrentUnitsPathStartsAtTheSelectedUnit) {
    for (int32_t kind = 4; kind <= 7; ++kind) {
        ToolState::SetPathTool(kind, 0);
        EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow) << kind;
    }
    GameAnimForce* unit = SelectFirstOwnForce();
    const GameAnimForceData& data = unit->GetData();
    const EstabForce::Figures& figures = data.estabForce->GetFigures();

    ToolState::SetPathTool(6, 0);
    ASSERT_NE(CurrentPathTool(), nullptr);
    const KSRouteInput& query = CurrentPathTool()->GetRouteInput();
    EXPECT_TRUE(CurrentPathTool()->IsStartSet());
    EXPECT_EQ(CurrentPathTool()->GetMovementSetting(), figures.movementClass);
    EXPECT_EQ(query.GetStart(), data.location);
    EXPECT_EQ(query.GetMovementKind(), data.combatRole);
    const bool soft = figures.targetClass == kTargetSoft;
    EXPECT_EQ(query.GetDangerGrid(), Side().GetPlannerIntel().GetLayer(soft ? 13 : 14));
    EXPECT_EQ(query.GetRate(), soft ? data.EstimateCombatValueA() : data.EstimateCombatValueB());
    EXPECT_EQ(query.GetCoverMode(), 0);

    ToolState::SetPathTool(4, 0);
    const KSPoint<int32_t> to =
        CellEastOf({data.location.GetX() + 1500, data.location.GetY()}, figures.movementClass, true);
    ClickAt(to);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    ASSERT_NE(Display(), nullptr);
    const KSPoint<int32_t> start = Display()->GetPoints().front();
    EXPECT_LE(std::abs(start.GetX() - data.location.GetX()) + std::abs(start.GetY() - data.location.GetY()),
              200);
}

// A click where the unit cannot go finds no route: the path shown before stays and the tool still
// returns. A click off the map is taken at the map's edge.
TEST_F(ToolPathTest, NoRouteKeepsThePathShownAndClicksOffTheMapAreClamped) {
    const KSPoint<int32_t> from = CellEastOf({1000, 3000}, ToolPath::kFootMovement, true);
    ToolSelections::Instance().SetPathDisplay({{1, 1}, {2, 2}});
    const ToolPathDisplay* shown = Display();
    ToolState::SetPathTool(0, ToolPath::kFootMovement);
    ClickAt(from);
    ClickAt(CellEastOf({0, 3500}, ToolPath::kFootMovement, false));
    EXPECT_EQ(Display(), shown);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);

    ToolState::SetPathTool(0, ToolPath::kFootMovement);
    ClickAt({-5000, 3000});
    ASSERT_NE(CurrentPathTool(), nullptr);
    EXPECT_EQ(CurrentPathTool()->GetRouteInput().GetStart(), KSPoint<int32_t>(0, 3000));
    ClickAt({60000, 90000});
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

// The game thread blows a bridge and builds it again, each time within a step that holds the step
// lock a while, as the interface searches routes across the river: every search waits for the step
// to end and holds the lock for its computation, so it never reads a movement grid the demolition
// lets go.
TEST_F(ToolPathTest, ABridgeDemolishedOnTheGameThreadDuringSearches) {
    std::vector<ScenCrossingPoint*> crossings =
        ObjectsOf<ScenCrossingPoint>(Document().GetScenarioDatabase());
    ASSERT_FALSE(crossings.empty());
    ScenCrossingPoint* bridge = crossings.front();
    const int32_t kind = bridge->GetKind();
    const KSPoint<int32_t> west = CellEastOf({1000, 3500}, ToolPath::kMotorisedMovement, true);
    const KSPoint<int32_t> east = CellEastOf({6500, 3500}, ToolPath::kMotorisedMovement, true);
    for (int search = 0; search < 4; ++search) {
        ToolState::SetPathTool(0, ToolPath::kMotorisedMovement);
        ClickAt(west);
        std::atomic<bool> locked{false};
        std::atomic<bool> stepDone{false};
        std::thread gameThread([&] {
            ThreadResourceLock step(Document().GetStepLock());
            locked = true;
            bridge->SetKind(search % 2 == 0 ? ScenCrossingPoint::kKindCrossingPoint : kind);
            Scenario().ApplyCrossingPoints();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            stepDone = true;
        });
        while (!locked)
            std::this_thread::yield();
        ClickAt(east);
        EXPECT_TRUE(stepDone) << search;
        EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
        gameThread.join();
    }
    ThreadResourceLock step(Document().GetStepLock());
    bridge->SetKind(kind);
    Scenario().ApplyCrossingPoints();
}

} // namespace

#include "foundation/KSMapViewOptions.h"
#include "interface/Win32ToolPathDisplay.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/MemoryCanvas.h"

namespace {

// The display draws from its own copy of the visited cells: a red pixel at each cell's centre, the
// route over them.
TEST(Win32ToolPathDisplayTest, ARedPixelAtEachVisitedCellAndTheRouteOverThem) {
    platform::test::HeadlessSession session;
    MemoryCanvas canvas(64, 64, RGB(255, 255, 255));
    KSMapViewOptions options;
    options.SetZoomShift(2);
    Win32GameAnimRefreshContext context(&canvas.dc, 0, 0, &options);
    const Win32ToolPathDisplay display({{40, 200}, {200, 200}}, {{20, 20}, {100, 60}, {220, 20}});
    display.Draw(context);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(25, 15), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(55, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.CountPixels(RGB(255, 0, 0)), 3);
    EXPECT_GT(canvas.CountPixels(RGB(0, 255, 0)), 20);
}

} // namespace
