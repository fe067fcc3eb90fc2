#include "interface/ToolState.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/ThreadResource.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolAirStrike.h"
#include "interface/ToolNewTask.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNNetwork.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/LockHeldElsewhere.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/interface/MapMessages.h"
#include "tests/interface/OwnForcesGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fixture battle started with the player commanding his own forces, and one map view.
class ToolStateGameTest : public ::testing::Test {
protected:
    Win32GameDocument& Document() const { return m_game.Document(); }
    bool KeyDown(int32_t key, bool shift = false) {
        ToolDispatchScope dispatch;
        return ToolState::GetCurrent()->OnKeyDown({0, 0, shift, false, key, false, &m_view});
    }
    static ScenRealForce* ForceOf(const ToolSelectedHandle& held) {
        return dynamic_cast<ScenRealForce*>(&dynamic_cast<ToolSelectedForce&>(*held).GetForce()->GetForce());
    }
    static std::vector<ScenRealForce*> SelectedForces() {
        std::vector<ScenRealForce*> forces;
        for (const ToolSelectedHandle& held : ToolSelections::Instance().GetForces())
            forces.push_back(ForceOf(held));
        return forces;
    }
    // The sub-units of a force that have an icon, in order.
    static std::vector<ScenRealForce*> SubUnitsOnMap(const ScenRealForce& force) {
        std::vector<ScenRealForce*> units;
        for (const auto& unit : force.GetSubUnits())
            if (unit->GetAnimationObject() != nullptr)
                units.push_back(unit.Get());
        return units;
    }
    ScenRealForce* FirstForceThatMoves() const {
        for (const auto& icon : m_icons) {
            const EstabForce* type = icon->GetForce().GetEstabForce();
            if (type && type->GetFigures().movementClass != kMovementWheeled)
                return dynamic_cast<ScenRealForce*>(&icon->GetForce());
        }
        return nullptr;
    }
    // A left click at view pixels with the current tool, as the view hands it over.
    void Click(int32_t x, int32_t y, bool shift = false) {
        ToolDispatchScope dispatch;
        ToolState::GetCurrent()->OnLeftClick({x, y, shift, false, &m_view});
    }
    // The way points of the selection as (task, index).
    static std::vector<std::pair<GameTask*, int32_t>> SelectedWayPoints() {
        std::vector<std::pair<GameTask*, int32_t>> points;
        for (const ToolSelectedHandle& held : ToolSelections::Instance().GetWayPoints()) {
            const GameAnimWayPoint* point = dynamic_cast<ToolSelectedWayPoint&>(*held).GetWayPoint();
            points.emplace_back(point->GetAnimTask()->GetGameTask(), point->GetData().index);
        }
        return points;
    }
    static void SelectOnly(ScenRealForce* force) {
        ToolSelections::Instance().Clear(1);
        ToolSelections::Instance().Select(ToolSelectedForce(force->GetAnimationObject(), 4));
    }

    CountingToolView m_view;
    OwnForcesGame m_game;
    ScenHumanPlayer* m_player = &m_game.Player();
    const std::vector<std::unique_ptr<PlainForceIcon>>& m_icons = m_game.GetIcons();
};

TEST_F(ToolStateGameTest, SpacePausesAndCommaAndFullStopChangeTheSpeedWithinItsRange) {
    GameDocument& game = Document();
    ASSERT_EQ(game.GetGameSpeed(), 0);
    EXPECT_TRUE(KeyDown(ToolKey::kComma));
    EXPECT_EQ(game.GetGameSpeed(), 0);
    for (int32_t speed = 1; speed <= 4; ++speed) {
        EXPECT_TRUE(KeyDown(ToolKey::kFullStop));
        EXPECT_EQ(game.GetGameSpeed(), speed);
    }
    EXPECT_TRUE(KeyDown(ToolKey::kFullStop));
    EXPECT_EQ(game.GetGameSpeed(), 4);
    EXPECT_TRUE(KeyDown(ToolKey::kSpace));
    EXPECT_EQ(game.GetGameSpeed(), 0);
    EXPECT_TRUE(KeyDown(ToolKey::kComma));
    EXPECT_EQ(game.GetGameSpeed(), 0);
    EXPECT_TRUE(KeyDown(ToolKey::kSpace));
    EXPECT_EQ(game.GetGameSpeed(), 4);
    EXPECT_TRUE(KeyDown(ToolKey::kComma));
    EXPECT_EQ(game.GetGameSpeed(), 3);
    EXPECT_TRUE(KeyDown(ToolKey::kSpace));
}

// From nothing the arrow keys take the command's top force; then Down its first sub-unit, Right and
// Left the siblings round the ring, Up the superior, and Shift-Down every sub-unit besides.
TEST_F(ToolStateGameTest, ArrowKeysStepThroughTheChainOfCommand) {
    ScenRealForce* top = Document().GetLocalSide()->GetTopForceOfFirstCommand();
    ASSERT_NE(top->GetAnimationObject(), nullptr);
    const std::vector<ScenRealForce*> subUnits = SubUnitsOnMap(*top);
    ASSERT_GE(subUnits.size(), 3u);
    ScenRealForce* last = subUnits.back();

    EXPECT_TRUE(KeyDown(ToolKey::kRight));
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{top});
    EXPECT_EQ(ToolSelections::Instance().GetForces().front()->GetKind(), 4);
    KeyDown(ToolKey::kDown);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{subUnits[0]});
    KeyDown(ToolKey::kRight);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{subUnits[1]});
    KeyDown(ToolKey::kLeft);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{subUnits[0]});
    KeyDown(ToolKey::kLeft);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{last});
    KeyDown(ToolKey::kRight);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{subUnits[0]});
    KeyDown(ToolKey::kUp);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{top});

    KeyDown(ToolKey::kDown, true);
    std::vector<ScenRealForce*> all{top};
    all.insert(all.end(), subUnits.begin(), subUnits.end());
    EXPECT_EQ(SelectedForces(), all);
}

// With an enemy record selected, Right and Up step to the next record of the side's list and Left
// and Down to the previous, wrapping round and passing over records the keyboard skips.
TEST_F(ToolStateGameTest, ArrowKeysStepThroughTheEnemyRecords) {
    ScenSide& side = *Document().GetLocalSide();
    ASSERT_TRUE(side.GetKnownEnemies().empty());
    std::vector<ScenIntelEnemyForce*> records;
    std::vector<std::unique_ptr<GameAnimForce>> icons;
    for (int i = 0; i < 4; ++i) {
        records.push_back(new ScenIntelEnemyForce);
        Document().GetScenarioDatabase().Add(records.back());
        side.AddKnownEnemy(records.back());
        icons.push_back(std::make_unique<PlainForceIcon>(*records.back()));
    }
    icons[1]->SetDisplayStatus(2);
    const auto selectedRecords = [] {
        std::vector<ScenBaseForce*> selected;
        for (const ToolSelectedHandle& held : ToolSelections::Instance().GetForces()) {
            EXPECT_EQ(held->GetKind(), 5);
            selected.push_back(&dynamic_cast<ToolSelectedForce&>(*held).GetForce()->GetForce());
        }
        return selected;
    };
    ToolSelections::Instance().Select(ToolSelectedForce(icons[0].get(), 5));

    const struct {
        int32_t key;
        size_t reached;
    } steps[] = {{ToolKey::kRight, 2}, {ToolKey::kUp, 3},   {ToolKey::kRight, 0},
                 {ToolKey::kLeft, 3},  {ToolKey::kDown, 2}, {ToolKey::kLeft, 0}};
    for (const auto& step : steps) {
        EXPECT_TRUE(KeyDown(step.key));
        EXPECT_EQ(selectedRecords(), std::vector<ScenBaseForce*>{records[step.reached]}) << step.key;
    }
    KeyDown(ToolKey::kRight, true);
    EXPECT_EQ(selectedRecords(), (std::vector<ScenBaseForce*>{records[0], records[2]}));

    // Where every other record is skipped there is nowhere to go.
    icons[2]->SetDisplayStatus(2);
    icons[3]->SetDisplayStatus(2);
    ToolSelections::Instance().Clear(1);
    ToolSelections::Instance().Select(ToolSelectedForce(icons[0].get(), 5));
    KeyDown(ToolKey::kLeft);
    EXPECT_EQ(selectedRecords(), std::vector<ScenBaseForce*>{records[0]});
}

// With Shift the sibling steps collect: every force stepped on joins the selection.
TEST_F(ToolStateGameTest, ShiftArrowsCollectTheSiblingsSteppedOn) {
    ScenRealForce* top = Document().GetLocalSide()->GetTopForceOfFirstCommand();
    const std::vector<ScenRealForce*> subUnits = SubUnitsOnMap(*top);
    ASSERT_GE(subUnits.size(), 3u);
    SelectOnly(subUnits[0]);
    KeyDown(ToolKey::kRight, true);
    KeyDown(ToolKey::kRight, true);
    EXPECT_EQ(SelectedForces(), (std::vector<ScenRealForce*>{subUnits[0], subUnits[1], subUnits[2]}));
    // Stepping on from the first passes the selected ones and stops at the next unselected one.
    KeyDown(ToolKey::kRight, true);
    EXPECT_EQ(SelectedForces().size(), std::min<size_t>(4, subUnits.size()));
}

// Tab steps through the forces with tasks by seniority and wraps round; Shift-Tab takes the most
// senior force in no task.
TEST_F(ToolStateGameTest, TabStepsThroughTheTaskedForcesBySeniority) {
    ScenRealForce* top = Document().GetLocalSide()->GetTopForceOfFirstCommand();
    const std::vector<ScenRealForce*> subUnits = SubUnitsOnMap(*top);
    ASSERT_GE(subUnits.size(), 2u);
    GamePlan& plan = Document().GetGamePlan();
    ScenRealForce* first = subUnits[0];
    ScenRealForce* second = subUnits[1];
    plan.NewTaskForForces(kTaskMove, {1000, 1000}, {first}, -1);
    plan.NewTaskForForces(kTaskMove, {2000, 1000}, {second}, -1);
    if (second->IsSeniorTo(*first))
        std::swap(first, second);

    EXPECT_TRUE(KeyDown(ToolKey::kTab));
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{first});
    KeyDown(ToolKey::kTab);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{second});
    KeyDown(ToolKey::kTab);
    EXPECT_EQ(SelectedForces(), std::vector<ScenRealForce*>{first});
    ASSERT_FALSE(m_view.calls.empty());

    ToolSelections::Instance().Clear(1);
    KeyDown(ToolKey::kTab, true);
    ASSERT_EQ(SelectedForces().size(), 1u);
    EXPECT_FALSE(plan.IsForceTasked(SelectedForces().front()));
}

// A task letter picks the new-task tool only while a task can be placed: own forces selected that
// can move, and a player who gives his own orders.
TEST_F(ToolStateGameTest, TaskLettersNeedATaskThatCanBePlacedNow) {
    EXPECT_FALSE(KeyDown('A'));
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);

    SelectOnly(FirstForceThatMoves());
    m_player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_FALSE(ToolSelections::Instance().CanCreateTask());
    EXPECT_FALSE(KeyDown('a'));
    m_player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_TRUE(KeyDown('a'));
    ASSERT_EQ(ToolState::GetCurrent()->GetToolId(), kToolNewTask);
    EXPECT_EQ(static_cast<ToolNewTask*>(ToolState::GetCurrent())->GetTaskType(), kTaskAttack);
}

// A click with a new-task tool and nothing to place changes nothing, nor does one while the staff
// gives the orders; either way the arrow tool comes back.
TEST_F(ToolStateGameTest, ANewTaskClickWithNothingPlaceableChangesNothing) {
    const GamePlan& plan = Document().GetGamePlan();
    const size_t tasks = plan.GetTasks().size();
    NotificationLog orders(Document());
    ScenIntelEnemyForce record;
    PlainForceIcon enemy(record);
    const std::pair<const char*, std::function<void()>> situations[] = {
        {"nothing selected", [] { ToolSelections::Instance().Clear(1); }},
        {"an enemy record", [&] { ToolSelections::Instance().Select(ToolSelectedForce(&enemy, 5)); }},
        {"the staff gives orders",
         [&] {
             SelectOnly(FirstForceThatMoves());
             m_player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
         }},
    };
    for (const auto& [name, arrange] : situations) {
        ToolState::SetNewTaskTool(kTaskMove);
        arrange();
        Click(100, 100);
        EXPECT_EQ(plan.GetTasks().size(), tasks) << name;
        EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow) << name;
        EXPECT_TRUE(SelectedWayPoints().empty()) << name;
    }
    EXPECT_TRUE(orders.Codes().empty());
}

// Shift keeps the Move tool: three clicks give one task whose last three way points are the clicked
// points (the view's pixels at its zoom), each click selecting the way point it added and telling
// the orders changed; a click without Shift returns to the arrow tool.
TEST_F(ToolStateGameTest, ShiftClicksAddWayPointsToOneTaskEachSelectingTheOneAdded) {
    ScenRealForce* force = FirstForceThatMoves();
    SelectOnly(force);
    m_view.SetZoomShift(2);
    NotificationLog orders(Document());
    ToolState::SetNewTaskTool(kTaskMove);
    const KSPoint<int32_t> clicks[] = {{100, 120}, {150, 130}, {200, 90}};
    for (const KSPoint<int32_t>& click : clicks)
        Click(click.GetX(), click.GetY(), true);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolNewTask);
    GameTask* task = Document().GetGamePlan().FindTaskForForce(force);
    ASSERT_NE(task, nullptr);
    const int32_t count = task->GetWayPointCount();
    ASSERT_GE(count, 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(task->GetWayPoint(count - 3 + i),
                  (KSPoint<int32_t>(clicks[i].GetX() << 2, clicks[i].GetY() << 2)));
    EXPECT_EQ(SelectedWayPoints(), (std::vector<std::pair<GameTask*, int32_t>>{{task, count - 1}}));
    const std::vector<int32_t> codes = orders.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GameDocument::kOrdersChanged), 3);
    ASSERT_NE(task->GetAnimation(), nullptr);
    EXPECT_EQ(task->GetAnimation()->GetWayPoints().size(), static_cast<size_t>(count));

    // With the middle way point selected, the next click goes in after it and selects itself.
    ToolSelections::Instance().Clear(7);
    ToolSelections::Instance().Select(
        ToolSelectedWayPoint(task->GetAnimation()->GetWayPoints()[1].Get(), 13));
    Click(10, 10);
    EXPECT_EQ(task->GetWayPoint(2), KSPoint<int32_t>(40, 40));
    EXPECT_EQ(SelectedWayPoints(), (std::vector<std::pair<GameTask*, int32_t>>{{task, 2}}));
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

// A Bombard tool clicked while a way point of the force's Move task is selected gives the force a
// new Bombard task instead of a point in the move.
TEST_F(ToolStateGameTest, ABombardClickOnAMoveTaskGivesANewTask) {
    ScenRealForce* force = FirstForceThatMoves();
    SelectOnly(force);
    ToolState::SetNewTaskTool(kTaskMove);
    Click(100, 100);
    GameTask* move = Document().GetGamePlan().FindTaskForForce(force);
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(SelectedWayPoints().size(), 1u);
    ToolState::SetNewTaskTool(kTaskBombard);
    Click(300, 300);
    GameTask* bombard = Document().GetGamePlan().FindTaskForForce(force);
    ASSERT_NE(bombard, nullptr);
    EXPECT_EQ(bombard->GetType(), kTaskBombard);
    EXPECT_EQ(bombard->GetWayPointCount(), 1);
    EXPECT_EQ(SelectedWayPoints(), (std::vector<std::pair<GameTask*, int32_t>>{{bombard, 0}}));
}

TEST_F(ToolStateGameTest, OnlyOwnForcesThatMoveThemselvesTakeTasks) {
    ToolSelections& selections = ToolSelections::Instance();
    ScenIntelEnemyForce record;
    PlainForceIcon enemy(record);
    selections.Select(ToolSelectedForce(&enemy, 5));
    EXPECT_FALSE(selections.CanCreateTask());

    std::vector<GameAnimForce*> wheeled, other;
    for (const auto& icon : m_icons) {
        const EstabForce* type = icon->GetForce().GetEstabForce();
        (type && type->GetFigures().movementClass == kMovementWheeled ? wheeled : other)
            .push_back(icon.get());
    }
    ASSERT_FALSE(wheeled.empty());
    ASSERT_FALSE(other.empty());
    selections.Clear(1);
    for (GameAnimForce* icon : wheeled)
        selections.Select(ToolSelectedForce(icon, 4));
    EXPECT_FALSE(selections.CanCreateTask());
    selections.Select(ToolSelectedForce(other.front(), 4));
    EXPECT_TRUE(selections.CanCreateTask());
}

// The tools read the scenario only between the game's steps: each of these waits while the game
// thread holds the step lock, and so ends only after the holder has let it go.
TEST_F(ToolStateGameTest, ToolsReadTheScenarioOnlyBetweenSteps) {
    const KSPoint<int32_t> place = Document().GetLocalSide()->GetTopForceOfFirstCommand()->GetLocationPoint();
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"Tab", [this] { KeyDown(ToolKey::kTab); }},
        {"Right", [this] { KeyDown(ToolKey::kRight); }},
        {"a task letter", [this] { KeyDown('a'); }},
        {"the air strike key", [this] { KeyDown('S'); }},
        {"a new-task click",
         [this] {
             SelectOnly(FirstForceThatMoves());
             ToolState::SetNewTaskTool(kTaskMove);
             Click(50, 50);
         }},
        {"a search",
         [&] {
             ToolSelections::List found;
             ToolSelections::Instance().FindForcesAt(&m_view, place, 1, found);
         }},
    };
    for (const auto& [name, read] : readers) {
        LockHeldElsewhere game(Document().GetStepLock(), std::chrono::milliseconds(50));
        read();
        EXPECT_TRUE(game.Released()) << name;
        ToolState::SetTool(kToolArrow);
    }
}

// Without a flight at hand the key says so on the map; with one it takes the air-strike tool.
TEST_F(ToolStateGameTest, TheAirStrikeKeyNeedsAirSupportToCall) {
    ASSERT_TRUE(Document().GetLocalSide()->GetAvailableAirSupport().empty());
    ToolViewReports::Instance().ClearAll();
    EXPECT_TRUE(KeyDown('S'));
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_EQ(NewestMapMessage(), ToolAirStrike::kNoFlightText);
    Document().GetLocalSide()->OnCASArrival(nullptr);
    EXPECT_TRUE(KeyDown('S'));
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolAirStrike);
}

// A task letter that cannot be taken says why on the map and still goes on to the view.
TEST_F(ToolStateGameTest, ARefusedTaskLetterSaysWhy) {
    ToolSelections::Instance().Clear(1);
    ToolViewReports::Instance().ClearAll();
    EXPECT_FALSE(KeyDown('A'));
    EXPECT_EQ(NewestMapMessage(), "Select one of your own units to give it an order.");
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

} // namespace

namespace {

// No step refreshes the icons while the game stands still: a force selected then shows itself as it
// is now, while a force left unselected keeps what the last step showed.
TEST_F(ToolStateGameTest, AForceSelectedWhilePausedShowsItsPresentData) {
    ASSERT_TRUE(Document().IsPaused());
    ScenRealForce* selected = FirstForceThatMoves();
    ScenRealForce* other = SubUnitsOnMap(*Document().GetLocalSide()->GetTopForceOfFirstCommand()).back();
    ASSERT_NE(selected, other);
    // What the last step showed: each icon refreshed from its force.
    for (ScenRealForce* force : {selected, other}) {
        force->SetDisplayChanged(true);
        force->GetAnimationObject()->UpdateFromForce(force, true);
    }
    const KSPoint<int32_t> before = other->GetLocation();
    ASSERT_EQ(other->GetAnimationObject()->GetData().location, before);
    for (ScenRealForce* force : {selected, other})
        force->SetLocation(force->GetLocation() + KSPoint<int32_t>(600, 0));

    SelectOnly(selected);
    EXPECT_EQ(selected->GetAnimationObject()->GetData().location, selected->GetLocation());
    EXPECT_EQ(other->GetAnimationObject()->GetData().location, before);
}

} // namespace

namespace {

// Current once made: the strikes the player asks for come here instead of into the game.
class StrikeLog : public GNNetwork {
public:
    void SendAction(const GNAction& action) override {
        if (const auto* strike = dynamic_cast<const GNRequestStrikeAction*>(&action))
            strikes.emplace_back(strike->GetPlayer(), strike->GetPoint());
    }

    std::vector<std::pair<ScenHumanPlayer*, KSPoint<int32_t>>> strikes;
};

// A click asks for a strike on the map point under it for the local player. Without Shift the tool
// switches to the arrow from inside its own click, and is deleted only once the click is over (the
// sanitizer build catches a tool running on after it is gone); with Shift it stays for more.
TEST_F(ToolStateGameTest, AnAirStrikeClickQueuesAStrikeForTheLocalPlayer) {
    StrikeLog network;
    Document().GetLocalSide()->OnCASArrival(nullptr);
    ToolViewReports::Instance().ClearAll();
    m_view.SetZoomShift(2);
    ToolState::SetTool(kToolAirStrike);
    Click(100, 60, true);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolAirStrike);
    EXPECT_EQ(NewestMapMessage(), "Airstrike requested: it strikes in 5 minutes.");
    Click(30, 20);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    using Strike = std::pair<ScenHumanPlayer*, KSPoint<int32_t>>;
    EXPECT_EQ(network.strikes, (std::vector<Strike>{{m_player, {400, 240}}, {m_player, {120, 80}}}));
}

// A flight that ran out while the tool was current leaves nothing to send: the click says so and
// sends no request, which the side would drop without a word.
TEST_F(ToolStateGameTest, AnAirStrikeClickWithoutAFlightIsRefusedOnTheMap) {
    StrikeLog network;
    ASSERT_TRUE(Document().GetLocalSide()->GetAvailableAirSupport().empty());
    ToolViewReports::Instance().ClearAll();
    ToolState::SetTool(kToolAirStrike);
    Click(100, 60);
    EXPECT_TRUE(network.strikes.empty());
    EXPECT_EQ(NewestMapMessage(), ToolAirStrike::kNoFlightText);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

} // namespace
