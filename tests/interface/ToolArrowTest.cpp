#include "interface/ToolArrow.h"

#include "data/map/Map.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using WayPoints = std::vector<std::pair<GameTask*, int32_t>>;
using Forces = std::vector<ScenBaseForce*>;

constexpr int16_t kShift = 1;

// The fixture battle started as a single-player game whose player commands his whole side, with
// the arrow tool current in a map view at zoom shift 1. The forces stand where the scene's icons
// put them.
class ToolArrowTest : public ::testing::Test {
protected:
    ToolArrowTest() {
        m_game.Start();
        m_game.CommandWholeSide();
        Plan().DeleteAll();
        m_view.SetZoomShift(kShift);
        ToolState::SetTool(kToolArrow);
    }
    ~ToolArrowTest() override {
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    GamePlan& Plan() const { return Document().GetGamePlan(); }
    ToolArrow& Arrow() const { return dynamic_cast<ToolArrow&>(*ToolState::GetCurrent()); }

    // The side's forces on the map that carry an icon, in database order.
    std::vector<ScenRealForce*> OwnForces() const {
        std::vector<ScenRealForce*> forces;
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == Document().GetLocalSide() && force->GetAnimationObject() != nullptr)
                forces.push_back(force);
        return forces;
    }
    // An enemy record with its icon at the point; the manager owns the icon.
    ScenIntelEnemyForce* AddEnemyAt(const KSPoint<int32_t>& point) {
        auto* record = new ScenIntelEnemyForce;
        Document().GetScenarioDatabase().Add(record);
        Document().GetLocalSide()->AddKnownEnemy(record);
        auto* icon = new PlainForceIcon(*record);
        icon->PlaceAt(point);
        GameAnimManager::AddObject(icon, 0);
        return record;
    }
    // A Move task for the force through the points, in order.
    GameTask* GiveMove(ScenRealForce* force, const std::vector<KSPoint<int32_t>>& points) {
        GameTask* task = Plan().NewTaskForForces(kTaskMove, points.front(), {force}, -1);
        for (size_t i = 1; i < points.size(); ++i)
            task = Plan().NewTaskForForces(kTaskMove, points[i], {force}, static_cast<int32_t>(i) - 1);
        EXPECT_EQ(task->GetWayPointCount(), static_cast<int32_t>(points.size()));
        return task;
    }
    static void SelectWayPoints(const WayPoints& points) {
        for (const auto& [task, index] : points)
            ToolSelections::Instance().Select(ToolSelectedWayPoint(
                task->GetAnimation()->GetWayPoints()[static_cast<size_t>(index)].Get(), 13));
    }
    static WayPoints SelectedWayPoints() {
        WayPoints points;
        for (const ToolSelectedHandle& held : ToolSelections::Instance().GetWayPoints()) {
            const GameAnimWayPoint* point = dynamic_cast<ToolSelectedWayPoint&>(*held).GetWayPoint();
            points.emplace_back(point->GetAnimTask()->GetGameTask(), point->GetData().index);
        }
        return points;
    }
    // In the order of the database, whatever the order of selecting.
    static Forces SelectedForces() {
        Forces forces;
        for (const ToolSelectedHandle& held : ToolSelections::Instance().GetForces())
            forces.push_back(&dynamic_cast<ToolSelectedForce&>(*held).GetForce()->GetForce());
        std::sort(forces.begin(), forces.end(), [](const ScenBaseForce* a, const ScenBaseForce* b) {
            return a->GetObjectID() < b->GetObjectID();
        });
        return forces;
    }
    static void SelectOnly(ScenBaseForce* force, int32_t kind = 4) {
        ToolSelections::Instance().Clear(1);
        ToolSelections::Instance().Select(ToolSelectedForce(force->GetAnimationObject(), kind));
    }

    // Gestures as the view hands them over: view pixels at the view's zoom.
    ToolMouseEvent At(const KSPoint<int32_t>& map, bool shift = false, bool control = false) {
        return {map.GetX() >> kShift, map.GetY() >> kShift, shift, control, &m_view};
    }
    void Click(const KSPoint<int32_t>& map, bool shift = false, bool control = false) {
        ToolDispatchScope dispatch;
        ToolState::GetCurrent()->OnLeftClick(At(map, shift, control));
        ToolSelections::NotifyChanged();
    }
    void Drag(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, bool shift = false,
              bool control = false) {
        ToolDispatchScope dispatch;
        ToolState* tool = ToolState::GetCurrent();
        tool->OnLeftDragBegin(At(from, shift, control));
        tool->OnLeftDrag(At(to, shift, control));
        tool->OnLeftDragEnd(At(to, shift, control));
        ToolSelections::NotifyChanged();
    }
    // The first release selects, as in a real double click, then the double click itself.
    void DoubleClick(const KSPoint<int32_t>& map) {
        Click(map);
        ToolDispatchScope dispatch;
        ToolState::GetCurrent()->OnLeftDoubleClick(At(map));
        ToolSelections::NotifyChanged();
    }
    bool Delete(bool shift = false) {
        ToolDispatchScope dispatch;
        return ToolState::GetCurrent()->OnKeyDown({0, 0, shift, false, ToolKey::kDelete, false, &m_view});
    }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CountingToolView m_view;
};

// Forces standing on one another are picked in turn, backwards through the list the search returns,
// and round again.
TEST_F(ToolArrowTest, StackedForcesAreSelectedInTurnBackwards) {
    const std::vector<ScenRealForce*> own = OwnForces();
    ASSERT_GE(own.size(), 3u);
    const KSPoint<int32_t> spot(40, 40);
    for (size_t i = 0; i < 3; ++i)
        own[i]->GetAnimationObject()->PlaceAt(spot);
    ToolSelections::List found;
    ASSERT_TRUE(ToolSelections::FindForcesAt(&m_view, spot, kShift, found));
    ASSERT_EQ(found.size(), 3u);
    Forces stacked;
    for (const ToolSelectedHandle& held : found)
        stacked.push_back(&dynamic_cast<ToolSelectedForce&>(*held).GetForce()->GetForce());

    for (const size_t expected : {2u, 1u, 0u, 2u}) {
        Click(spot);
        EXPECT_EQ(SelectedForces(), Forces{stacked[expected]});
    }
    // A click on empty ground clears the selection.
    Click({4000, 40});
    EXPECT_TRUE(SelectedForces().empty());
}

// A band over own and enemy forces takes the own ones only; over enemies only, the enemies; with
// Control it deselects the forces it covers and keeps the rest.
TEST_F(ToolArrowTest, ARubberBandPrefersOwnForcesAndControlDeselects) {
    const std::vector<ScenRealForce*> own = OwnForces();
    ASSERT_GE(own.size(), 3u);
    own[0]->GetAnimationObject()->PlaceAt({100, 100});
    own[1]->GetAnimationObject()->PlaceAt({400, 300});
    own[2]->GetAnimationObject()->PlaceAt({4000, 100});
    ScenIntelEnemyForce* nearEnemy = AddEnemyAt({130, 110});
    ScenIntelEnemyForce* farEnemy = AddEnemyAt({2000, 2000});

    const struct {
        KSPoint<int32_t> from, to;
        Forces expected;
    } bands[] = {
        {{60, 60}, {450, 350}, {own[0], own[1]}},
        {{1900, 1900}, {2100, 2100}, {farEnemy}},
        {{60, 60}, {120, 120}, {own[0]}},
    };
    for (const auto& band : bands) {
        m_view.calls.clear();
        Drag(band.from, band.to);
        EXPECT_EQ(SelectedForces(), band.expected);
        EXPECT_FALSE(Arrow().HasRubberBand());
        EXPECT_EQ(m_view.calls, (std::vector<std::string>{"hide popup", "band", "erase band"}));
    }
    EXPECT_FALSE(nearEnemy->GetAnimationObject()->IsSelected());

    // Control over both selected own forces deselects them.
    Drag({60, 60}, {450, 350});
    Drag({60, 60}, {450, 350}, false, true);
    EXPECT_TRUE(SelectedForces().empty());
    Drag({60, 60}, {120, 120});
    Drag({60, 60}, {450, 350}, false, true);
    EXPECT_EQ(SelectedForces(), Forces{own[1]});
}

// A click on a way point of an order selects it as an order's way point; with the staff in command
// of the whole force the player's orders are not offered.
TEST_F(ToolArrowTest, AClickOnAnOrderSelectsItsWayPointUnlessTheStaffCommands) {
    ScenRealForce* force = OwnForces().front();
    GameTask* task = GiveMove(force, {{600, 600}, {900, 700}});
    ToolSelections::Instance().Clear(1);
    Click({904, 696});
    EXPECT_EQ(SelectedWayPoints(), (WayPoints{{task, 1}}));
    EXPECT_EQ(ToolSelections::Instance().GetWayPoints().front()->GetKind(), 13);

    ToolSelections::Instance().Clear(1);
    m_game.Player().SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    Click({904, 696});
    EXPECT_TRUE(SelectedWayPoints().empty());
}

// Nothing else on the map opens a data window: a double click on a lone force or on a way point
// does, on empty ground or on the popup it does not.
TEST_F(ToolArrowTest, ADoubleClickOpensTheDataWindowOfTheOneObjectItSelects) {
    ScenRealForce* force = OwnForces().front();
    force->GetAnimationObject()->PlaceAt({3000, 3000});
    GiveMove(force, {{600, 600}, {900, 700}});
    const struct {
        KSPoint<int32_t> point;
        bool popup;
        bool opened;
    } cases[] = {{{3000, 3000}, false, true},
                 {{904, 696}, false, true},
                 {{4000, 40}, false, false},
                 {{3000, 3000}, true, false}};
    for (const auto& test : cases) {
        ToolSelections::Instance().Clear(1);
        m_view.popupUnderPointer = test.popup;
        m_view.calls.clear();
        DoubleClick(test.point);
        EXPECT_EQ(std::count(m_view.calls.begin(), m_view.calls.end(), "data"), test.opened ? 1 : 0)
            << test.point.GetX() << " popup " << test.popup;
    }
}

// A drag that ends where it began changes nothing but still ends; a real drag moves the point by
// the offset, and a point dragged off the map lands on passable ground inside it.
TEST_F(ToolArrowTest, DraggedWayPointsMoveByTheOffsetOntoPassableGroundInTheMap) {
    ScenRealForce* force = OwnForces().front();
    GameTask* task = GiveMove(force, {{600, 600}, {900, 700}});
    ToolSelections::Instance().Clear(1);
    NotificationLog selection(ToolSelections::Instance());

    Drag({900, 700}, {900, 700});
    EXPECT_EQ(task->GetWayPoint(1), KSPoint<int32_t>(900, 700));
    EXPECT_FALSE(ToolSelections::Instance().IsDraggingWayPoints());
    const std::vector<int32_t> codes = selection.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ToolSelections::kDragFinished), 0);
    EXPECT_EQ(SelectedWayPoints(), (WayPoints{{task, 1}})) << "the press picked the point up";

    KSPoint<int32_t> expected(940, 660);
    ScenRoute::MovePointToPassableCell(1, expected);
    Drag({900, 700}, {940, 660});
    EXPECT_EQ(task->GetWayPoint(1), expected);
    EXPECT_FALSE(ToolSelections::Instance().IsDraggingWayPoints());

    const KSPoint<int32_t> from = task->GetWayPoint(1);
    Drag(from, {from.GetX() - 200000, from.GetY() - 200000});
    const KSPoint<int32_t> landed = task->GetWayPoint(1);
    KSPoint<int32_t> corner(from.GetX() - 200000, from.GetY() - 200000);
    ScenRoute::MovePointToPassableCell(1, corner);
    EXPECT_EQ(landed, corner);
    EXPECT_GE(landed.GetX(), 0);
    EXPECT_GE(landed.GetY(), 0);
    EXPECT_EQ(task->GetWayPoint(0), KSPoint<int32_t>(600, 600));
}

// Delete on one way point of a two-point order removes it and selects the first point.
TEST_F(ToolArrowTest, DeleteRemovesTheSelectedWayPointAndSelectsTheOneBefore) {
    GameTask* task = GiveMove(OwnForces().front(), {{600, 600}, {900, 700}});
    ToolSelections::Instance().Clear(1);
    SelectWayPoints({{task, 1}});
    NotificationLog orders(Document());
    EXPECT_TRUE(Delete());
    ASSERT_EQ(task->GetWayPointCount(), 1);
    EXPECT_EQ(task->GetWayPoint(0), KSPoint<int32_t>(600, 600));
    EXPECT_EQ(SelectedWayPoints(), (WayPoints{{task, 0}}));
    EXPECT_EQ(orders.Codes(), std::vector<int32_t>{GameDocument::kOrdersChanged});
}

// Several way points of one order go at once, each the one that was selected, whatever their order
// in the selection; a second order's only point makes it hold, and nothing stays selected.
TEST_F(ToolArrowTest, SeveralSelectedWayPointsAreDeletedTogether) {
    const std::vector<ScenRealForce*> own = OwnForces();
    GameTask* move = GiveMove(own[0], {{100, 100}, {200, 200}, {300, 300}, {400, 400}});
    GameTask* other = GiveMove(own[1], {{800, 800}});
    ToolSelections::Instance().Clear(1);
    SelectWayPoints({{move, 1}, {other, 0}, {move, 3}});
    EXPECT_TRUE(Delete());
    ASSERT_EQ(move->GetWayPointCount(), 2);
    EXPECT_EQ(move->GetWayPoint(0), KSPoint<int32_t>(100, 100));
    EXPECT_EQ(move->GetWayPoint(1), KSPoint<int32_t>(300, 300));
    EXPECT_EQ(Plan().FindTaskForForce(own[1]), other);
    EXPECT_EQ(other->GetType(), kTaskHold);
    EXPECT_TRUE(SelectedWayPoints().empty());
}

// Delete on a force: its own order holds; with Shift the orders of its whole tree go. With only an
// enemy selected the key is handled and nothing changes.
TEST_F(ToolArrowTest, DeleteOnAForceTakesItsOrderOrWithShiftItsTreesOrders) {
    ScenRealForce* parent = nullptr;
    for (ScenRealForce* force : OwnForces()) {
        if (force->GetSubUnits().size() >= 2 && force->GetSubUnits()[0]->GetAnimationObject() != nullptr) {
            parent = force;
            break;
        }
    }
    ASSERT_NE(parent, nullptr);
    ScenRealForce* unit = parent->GetSubUnits()[0].Get();
    GameTask* parentMove = GiveMove(parent, {{500, 500}});
    GameTask* unitMove = GiveMove(unit, {{700, 500}});
    ASSERT_EQ(Plan().FindTaskForForce(unit), unitMove);

    SelectOnly(parent);
    EXPECT_TRUE(Delete());
    EXPECT_EQ(parentMove->GetType(), kTaskHold);
    EXPECT_EQ(unitMove->GetType(), kTaskMove);

    EXPECT_TRUE(Delete(true));
    EXPECT_EQ(Plan().FindTaskForForce(parent), nullptr);
    EXPECT_EQ(Plan().FindTaskForForce(unit), nullptr);

    GameTask* again = GiveMove(unit, {{700, 500}});
    SelectOnly(AddEnemyAt({50, 50}), 5);
    NotificationLog orders(Document());
    EXPECT_TRUE(Delete());
    EXPECT_EQ(Plan().FindTaskForForce(unit), again);
    EXPECT_TRUE(orders.Codes().empty());
}

} // namespace
