#include "mapview/GameAnimTask.h"

#include "foundation/KSMapViewOptions.h"
#include "game/GameTask.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/OffsetContext.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TaskDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Points = std::vector<KSPoint<int32_t>>;
using Legs = std::vector<Points>;

// Notes the routes and way-point markers drawn, in order, with the offset each marker was drawn at.
class RecordingContext : public OffsetContext {
public:
    RecordingContext() : OffsetContext(&m_options) {}

    void DrawRouteWhite(const Points& points) override { drawn.push_back("white " + Describe(points)); }
    void DrawRouteGrey(const Points& points) override { drawn.push_back("grey " + Describe(points)); }
    void DrawWayPoint(const GameAnimWayPointData& wayPoint) override { Marker("marker", wayPoint); }
    void DrawSelectedWayPoint(const GameAnimWayPointData& wayPoint) override { Marker("selected", wayPoint); }

    std::vector<std::string> drawn;

private:
    static std::string Describe(const Points& points) {
        std::string text;
        for (const auto& point : points)
            text += "(" + std::to_string(point.GetX()) + "," + std::to_string(point.GetY()) + ")";
        return text;
    }
    void Marker(const char* kind, const GameAnimWayPointData& wayPoint) {
        int x = 0;
        int y = 0;
        GetDrawOffset(x, y);
        drawn.push_back(std::string(kind) + " " + std::to_string(wayPoint.icon) + " at " +
                        Describe({wayPoint.position}) + " offset " + std::to_string(x) + "," +
                        std::to_string(y));
    }

    KSMapViewOptions m_options;
};

std::vector<int32_t> IconsOf(const GameAnimTask& task) {
    std::vector<int32_t> icons;
    for (const auto& wayPoint : task.GetWayPoints())
        icons.push_back(wayPoint->GetData().icon);
    return icons;
}

class GameAnimTaskTest : public ::testing::Test {
protected:
    static KSDateTime At(int32_t minutes) { return ScenarioFixture::AtMinute(minutes); }

    ScenarioFixture m_fixture;
};

// The marker of the last point is the task's own; the one before is the form-up point of an attack or
// a probe; all others are points on the way.
TEST_F(GameAnimTaskTest, WayPointIconsShowTheTaskAndTheFormUpPoint) {
    const struct {
        int32_t type;
        int32_t points;
        std::vector<int32_t> icons;
    } cases[] = {
        {kTaskAttack, 2, {19, 3}},
        {kTaskProbe, 3, {27, 19, 2}},
        {kTaskMove, 3, {27, 27, 0}},
        {kTaskDefend, 1, {13}},
    };
    for (const auto& c : cases) {
        Points points;
        for (int32_t i = 0; i < c.points; ++i)
            points.emplace_back(1000 * (i + 1), 500);
        TaskDrawing drawing(points, c.type);
        EXPECT_EQ(IconsOf(*drawing.drawing), c.icons) << c.type;
    }
}

// The first leg comes from the force; each further leg from the point before. Dragging the last way
// point moves the end of its straight leg; a middle one moves its own leg's end and the next leg's
// start. Letting go writes the point into the game task, which tells its change.
TEST_F(GameAnimTaskTest, LegsFollowTheForceAndTheDraggedWayPoints) {
    ScenRealForce* force = m_fixture.AddForce(nullptr);
    force->SetLocation({0, 0});
    TaskDrawing drawing({{1000, 0}, {2000, 0}, {3000, 0}});
    drawing.task.GetForceGroup().SetForceAlone(force);
    drawing.drawing->RebuildWayPoints(true, nullptr);
    EXPECT_EQ(drawing.WayPoint(0).GetData().segments, (Legs{{{0, 0}, {1000, 0}}}));
    EXPECT_EQ(drawing.WayPoint(2).GetData().segments, (Legs{{{2000, 0}, {3000, 0}}}));

    drawing.WayPoint(2).GetData().MoveTo({3000, 500});
    EXPECT_EQ(drawing.WayPoint(2).GetData().segments, (Legs{{{2000, 0}, {3000, 500}}}));
    drawing.WayPoint(1).GetData().MoveTo({2000, 700});
    EXPECT_EQ(drawing.WayPoint(1).GetData().segments, (Legs{{{1000, 0}, {2000, 700}}}));
    EXPECT_EQ(drawing.WayPoint(2).GetData().segments, (Legs{{{2000, 700}, {3000, 500}}}));

    NotificationLog changes(drawing.task);
    drawing.WayPoint(1).GetData().ApplyToTask();
    EXPECT_EQ(drawing.task.GetWayPoint(1), KSPoint<int32_t>(2000, 700));
    EXPECT_EQ(changes.Codes(), std::vector<int32_t>{GameTask::kChanged});
}

// Routes of the player's orders are white, all beneath every marker, and markers are drawn from
// 7 and 8 pixels up-left; selected way points are left to the overlay, a task without points
// draws nothing, and nor do the way points of a task whose end has passed or that was abandoned.
TEST_F(GameAnimTaskTest, DrawingPutsMarkersAboveRoutesAndLeavesOutWhatCannotBeEdited) {
    TaskDrawing drawing({{1000, 0}, {2000, 0}}, kTaskAttack);
    drawing.task.SetEndTime(At(100));
    drawing.drawing->RebuildWayPoints(true, nullptr);
    ASSERT_TRUE(drawing.drawing->CanEdit());
    RecordingContext context;
    drawing.drawing->Refresh(context);
    EXPECT_EQ(context.drawn,
              (std::vector<std::string>{"white (1000,0)(2000,0)", "marker 19 at (1000,0) offset -7,-8",
                                        "marker 3 at (2000,0) offset -7,-8"}));

    context.drawn.clear();
    drawing.WayPoint(1).SetSelected(true);
    drawing.drawing->Refresh(context);
    EXPECT_EQ(context.drawn, std::vector<std::string>{"marker 19 at (1000,0) offset -7,-8"});
    drawing.WayPoint(1).SetSelected(false);

    const std::pair<const char*, std::function<void(GameAnimTaskData&)>> uneditable[] = {
        {"ended", [](GameAnimTaskData& data) { data.endTime = At(-1); }},
        {"abandoned", [](GameAnimTaskData& data) { data.status = 3; }},
    };
    for (const auto& [name, change] : uneditable) {
        TaskDrawing past({{1000, 0}, {2000, 0}});
        past.task.SetEndTime(At(100));
        past.drawing->RebuildWayPoints(true, nullptr);
        change(past.drawing->GetData());
        EXPECT_FALSE(past.drawing->CanEdit()) << name;
        context.drawn.clear();
        past.drawing->Refresh(context);
        EXPECT_TRUE(context.drawn.empty()) << name;
    }

    TaskDrawing empty({});
    context.drawn.clear();
    empty.drawing->Refresh(context);
    EXPECT_TRUE(empty.drawing->GetWayPoints().empty());
    EXPECT_TRUE(context.drawn.empty());
}

// Writing back takes every field, the end before the H-hour so that an H-hour beyond the old end
// is kept, and tells the task's change.
TEST_F(GameAnimTaskTest, ApplyToTaskWritesEveryFieldBack) {
    TaskDrawing drawing({{1000, 0}});
    drawing.task.SetStartTime(At(10));
    drawing.task.SetEndTime(At(20));
    GameAnimTaskData& data = drawing.drawing->GetData();
    data.FillFromGameTask(drawing.drawing.Get(), &drawing.task);
    data.startTime = At(15);
    data.SetEndTime(At(100));
    data.SetHHour(At(90));
    data.SetAssaultWhenReady(true);
    data.taskType = kTaskDefend;
    data.modeWord = 0;
    data.SetRouteType(3);
    data.formationType = 4;
    data.SetFrontage(800);
    data.SetDepth(600);
    data.SetArtyDirectSupportOnly(true);
    data.SetAutoFacing(false);
    data.SetFacing(1234);
    data.SetAggression(CKepFloat::FromRaw(1000));
    data.SetLossTolerance(CKepFloat::FromRaw(2000));
    data.supplyLevel = CKepFloat::FromRaw(3000);
    data.SetMoveMode(0);
    data.rateOfFire = 2;
    NotificationLog changes(drawing.task);
    data.ApplyToTask();

    const GameTask& task = drawing.task;
    EXPECT_EQ(task.GetStartTime(), At(15));
    EXPECT_EQ(task.GetEndTime(), At(100));
    EXPECT_EQ(task.GetHHour(), At(90));
    EXPECT_TRUE(task.IsHHourSet());
    EXPECT_EQ(task.GetType(), kTaskDefend);
    EXPECT_FALSE(task.GetFlagA());
    EXPECT_EQ(task.GetRouteType(), 3);
    EXPECT_EQ(task.GetOptionA(), 4);
    EXPECT_EQ(task.GetOptionB(), 800);
    EXPECT_EQ(task.GetOptionC(), 600);
    EXPECT_TRUE(task.GetFlagC());
    EXPECT_FALSE(task.GetFlagB());
    EXPECT_EQ(task.GetExtraValue(), 1234);
    EXPECT_EQ(task.GetAggressionLevel(), CKepFloat::FromRaw(1000));
    EXPECT_EQ(task.GetCasualtyLevel(), CKepFloat::FromRaw(2000));
    EXPECT_EQ(task.GetSupplyLevel(), CKepFloat::FromRaw(3000));
    EXPECT_EQ(task.GetMoveRate(), 0);
    EXPECT_EQ(task.GetRateOfFire(), 2);
    EXPECT_EQ(changes.Codes(), std::vector<int32_t>{GameTask::kChanged});
}

// A task that ends at 12:00 leads into one of the same force that starts at 12:01, whose route then
// starts at the first task's last point; without such a task the predecessors are all those that end
// last before the start.
TEST_F(GameAnimTaskTest, PredecessorsEndTheMinuteBeforeOrElseLastBefore) {
    ScenRealForce* force = m_fixture.AddForce(nullptr);
    force->SetLocation({0, 0});
    const auto task = [&](int32_t start, int32_t end, KSPoint<int32_t> point) {
        ScenTask* made = m_fixture.AddTask(kTaskMove, force);
        made->SetStartMinutes(At(start));
        made->SetEndMinutes(At(end));
        made->AddPoint(point);
        GameAnimTask::Ptr drawing(new GameAnimTask(made, GameAnimTask::kForceTaskKind));
        drawing->RefreshFromTask();
        return drawing;
    };
    const GameAnimTask::Ptr noon = task(600, 720, {1000, 0});
    const GameAnimTask::Ptr after = task(721, 780, {2000, 0});
    const GameAnimTask::Ptr alongside = task(700, 780, {3000, 0});
    const GameAnimTask::Ptr later = task(900, 1000, {4000, 0});
    std::vector<GameAnimTask::Ptr> tasks{noon, later, alongside, after};
    GameAnimGameTaskHandler::SortByStartTime(tasks);
    ASSERT_EQ(tasks, (std::vector<GameAnimTask::Ptr>{later, after, alongside, noon}));
    GameAnimTask::LinkPredecessors(tasks);

    EXPECT_EQ(after->GetPredecessors(), std::vector<GameAnimTask::Ptr>{noon});
    EXPECT_EQ(later->GetPredecessors(), (std::vector<GameAnimTask::Ptr>{after, alongside}));
    EXPECT_TRUE(noon->GetPredecessors().empty());
    after->RebuildWayPoints(true, nullptr);
    EXPECT_EQ(after->GetWayPoints().front()->GetData().segments, (Legs{{{1000, 0}, {2000, 0}}}));
    noon->RebuildWayPoints(true, nullptr);
    EXPECT_EQ(noon->GetWayPoints().front()->GetData().segments, (Legs{{{0, 0}, {1000, 0}}}));
    for (const auto& drawing : tasks)
        drawing->SetPredecessors({});
}

// The side's victory condition fills the objective; a one-character description is a placeholder.
TEST_F(GameAnimTaskTest, AnObjectiveWithoutARealDescriptionSaysSo) {
    ScenSide* side = m_fixture.Add<ScenSide>();
    ScenRealForce* force = m_fixture.AddForce(nullptr);
    force->SetSide(side);
    ScenTask* task = m_fixture.AddTask(kTaskSecure, force);
    task->SetTaskClass(ScenTask::kClassObjective);
    task->AddPoint({1000, 1000});
    auto* condition = m_fixture.Add<ScenVictoryCondition>();
    condition->SetTask(task);
    condition->SetBonus(50);
    condition->SetText2("x");
    side->AddVictoryCondition(condition);

    GameAnimTask::Ptr drawing(new GameAnimTask(task, GameAnimTask::kPlanTaskKind));
    drawing->RebuildWayPoints(false, nullptr);
    const GameAnimObjectiveData* objective = drawing->GetWayPoints().front()->GetData().GetObjective();
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->description, "No Objective description provided.");
    EXPECT_EQ(objective->name, "Secure");

    condition->SetText2("Hold the ford");
    condition->SetName("The ford");
    drawing->RefreshFromTask();
    EXPECT_EQ(objective->description, "Hold the ford");
    EXPECT_EQ(objective->name, "The ford");
}

// The handler keeps the orders latest start first, one start by task id; a visit walks the game tasks
// and then the plan tasks, each list backwards for a reverse walk, and lets dead tasks go.
TEST_F(GameAnimTaskTest, TheHandlerOrdersItsTasksAndWalksThemBothWays) {
    std::vector<std::unique_ptr<GameTask>> tasks;
    const int32_t starts[] = {30, 10, 30, 20};
    for (int32_t id = 1; id <= 4; ++id) {
        tasks.push_back(std::make_unique<GameTask>(nullptr, id));
        tasks.back()->SetLocation({id * 100, 0});
        tasks.back()->SetStartTime(At(starts[id - 1]));
    }
    GameAnimGameTaskHandler handler;
    for (int32_t index : {2, 0, 3, 1})
        handler.OnTaskAdded(tasks[static_cast<size_t>(index)].get());
    class Names : public GameAnimObjectVisitor {
    public:
        void Visit(GameAnimObject& object) override {
            ids.push_back(static_cast<GameAnimTask&>(object).GetGameTask()->GetTaskId());
        }
        std::vector<int32_t> ids;
    };
    Names forward;
    handler.Accept(forward, false);
    EXPECT_EQ(forward.ids, (std::vector<int32_t>{1, 3, 4, 2}));
    Names reverse;
    handler.Accept(reverse, true);
    EXPECT_EQ(reverse.ids, (std::vector<int32_t>{2, 4, 3, 1}));

    tasks[3]->GetAnimation()->SetDead();
    Names afterDeath;
    handler.Accept(afterDeath, false);
    EXPECT_EQ(afterDeath.ids, (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(handler.GetGameTasks().size(), 3u);
    EXPECT_EQ(tasks[3]->GetAnimation(), nullptr);

    // A game task that goes away leaves its drawing dead, for the handler to let go.
    const GameAnimTask::Ptr going = tasks[0]->GetAnimation();
    tasks[0].reset();
    EXPECT_TRUE(going->IsDead());
    EXPECT_EQ(going->GetGameTask(), nullptr);
    Names afterRemoval;
    handler.Accept(afterRemoval, false);
    EXPECT_EQ(afterRemoval.ids, (std::vector<int32_t>{3, 2}));
}

} // namespace
