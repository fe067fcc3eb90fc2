#include "SideBarDataAreaFixture.h"

#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/panes/KVTaskEditPane.h"
#include "interface/panes/KVTaskViewPane.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/NotificationLog.h"

#include <algorithm>

namespace {

class KVTaskPanesInAreaTest : public SideBarDataAreaFixture {
protected:
    // A move of the first own force that takes orders, to a point beside it; the game plan holds the
    // side's forces on the map, as a new player's plan gives it.
    GameTask* NewMove() {
        CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
        forces->SetSubjectFromForce(LocalSide());
        Document().PruneGamePlan(forces.Get());
        for (ScenRealForce* force : OwnForces()) {
            const KSPoint<int32_t> beside(force->GetLocation().GetX() + 2000, force->GetLocation().GetY());
            if (GameTask* task = Document().GetGamePlan().NewTaskForForces(kTaskMove, beside, {force}, -1))
                return task;
        }
        return nullptr;
    }
    static void SelectWayPoint(GameAnimTask& task, int32_t kind) {
        ToolSelections::Instance().Clear(1);
        ToolSelections::Instance().Select(ToolSelectedWayPoint(task.GetWayPoints().back().Get(), kind));
        ToolSelections::NotifyChanged();
        Pump();
    }
};

// The data area asks the edit pane first: a way point of the player's order brings it up, and a
// click in it changes the order and tells the document; a way point of a force's plan brings the
// view pane.
TEST_F(KVTaskPanesInAreaTest, AnOrdersWayPointBringsTheEditPaneAndAPlansTheViewPane) {
    KVDataSummaryControl& area = MakeArea();
    GameTask* task = NewMove();
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetAnimation(), nullptr);
    SelectWayPoint(*task->GetAnimation(), 13);
    auto* edit = dynamic_cast<KVTaskEditPane*>(area.GetShownPane());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit->GetControl(KVTaskEditPane::kTaskTypeText)), "Move");

    NotificationLog orders(Document());
    ClickAt(edit->GetControl(1046), CPoint(4, 4));
    EXPECT_EQ(task->GetMoveRate(), 0);
    const std::vector<int32_t> codes = orders.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), GameDocument::kOrdersChanged), codes.end());
    Save("task_edit_in_area");

    GameAnimTask::Ptr planned = new GameAnimTask(task, GameAnimTask::kForceTaskKind);
    planned->RebuildWayPoints(true, nullptr);
    SelectWayPoint(*planned, 10);
    auto* view = dynamic_cast<KVTaskViewPane*>(area.GetShownPane());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(TextOf(view->GetControl(KVTaskViewPane::kHeading)), "Move task");
    EXPECT_EQ(TextOf(view->GetControl(KVTaskViewPane::kMoveMode)), "Max");
    ToolSelections::Instance().Clear(1);
}

} // namespace
