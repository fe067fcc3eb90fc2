/*
 * Tests the summary pane, which lists the player's objectives on one tab and his coming
 * reinforcements on another. The fixture first builds the scenario data, then makes the data area,
 * and the tests read rows, detail panes and selection through it. Clicks on rows are followed to
 * the shared tool selection, and in the other direction a changed selection is followed back to
 * the tab and the row. A derived fixture adds a reinforcement schedule, and its tests move the
 * scenario's clock to see rows leave the list. The arithmetic of shares and bars is checked
 * without any window.
 */
#include "interface/panes/KVSummaryPane.h"

#include "game/GameEventThread.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/panes/KVEnemyKillsDataPane.h"
#include "interface/panes/KVObjectiveDataPane.h"
#include "interface/panes/KVObjectiveListBoxControl.h"
#include "interface/panes/KVReinforcementDataPane.h"
#include "interface/panes/KVReinforcementListControl.h"
#include "interface/panes/KVReinforcementTab.h"
#include "interface/panes/KVScenarioTab.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/interface/SideBarDataAreaFixture.h"
#include "wgui/controls/WGTabControl.h"

namespace {

struct ObjectiveSpec {
    const char* name;
    int32_t bonus;
};

class KVSummaryPaneTest : public SideBarDataAreaFixture {
protected:
    KVSummaryPaneTest() { forces = OwnForces(); }

    // Searches the panes of the data area, so MakeArea has to come first; the two list accessors
    // below depend on it as well.
    KVSummaryPane& Pane() const {
        for (KVDataSummaryPane* candidate : m_area->GetPanes())
            if (auto* found = dynamic_cast<KVSummaryPane*>(candidate))
                return *found;
        throw std::logic_error("no summary pane");
    }
    KVObjectiveListBoxControl& Objectives() const { return *Pane().GetScenarioTab()->GetList(); }
    KVReinforcementListControl& Reinforcements() const { return *Pane().GetReinforcementTab()->GetList(); }

    // Objectives of the player's plan, one order of its own force each, worth their bonus to the side.
    void AddObjectives(const std::vector<ObjectiveSpec>& specs) {
        // Builds the objectives in the order their links need: orders in the game plan, their copy
        // in the player's plan, then a victory condition for each. The tests call it before
        // MakeArea, so the lists find the data in place.
        std::vector<GameTask*> orders;
        for (size_t index = 0; index < specs.size(); ++index) {
            GameTask* order =
                Document().GetGamePlan().NewTask(kTaskMove, {1000 + int32_t(index) * 500, 1000});
            // Each order takes a different force, and at() throws if there are more specs than own
            // forces.
            order->GetForceGroup().SetForceAlone(forces.at(index));
            orders.push_back(order);
        }
        // The orders reach the player's plan as a set of changes, not directly. Until it is
        // applied, the search by task id below has nothing to find.
        GamePlan sent;
        Document().GetGamePlan().CopyChangesTo(sent);
        ScenPlayerPlan& plan = *m_game.Player().GetPlayerPlan();
        plan.ApplyGamePlan(sent);
        // Conditions are added in the order of the specs, which decides between objectives of
        // equal worth.
        for (size_t index = 0; index < specs.size(); ++index) {
            auto* condition = new ScenVictoryCondition;
            Document().GetScenarioDatabase().Add(condition);
            // The condition needs the plan's own task, not the order made above; the game task's
            // id connects the two.
            condition->SetTask(plan.FindTaskByGameTaskId(orders[index]->GetTaskId()));
            condition->SetName(specs[index].name);
            condition->SetBonus(specs[index].bonus);
            LocalSide().AddVictoryCondition(condition);
        }
        // Comes last, when every condition has its task, name and bonus.
        Document().GetGameTaskHandler()->MinuteDone();
    }
    // "Destroy the Enemy" worth value x maximum of the first kind of losses.
    void SetPersonnelLossPoints(int32_t value, int32_t maximum) {
        LocalSide().SetLossValue(ScenSide::kLossPersonnel, value);
        LocalSide().SetLossMaximum(ScenSide::kLossPersonnel, maximum);
    }
    // Gives -1 for a name that is not listed. Tests use it where the order of the rows is not what
    // they check.
    int RowOf(const std::string& name) const {
        const auto& rows = Objectives().GetRows();
        for (size_t index = 0; index < rows.size(); ++index)
            if (rows[index].name == name)
                return int(index);
        return -1;
    }
    // A point in the middle of a row of a list whose rows are the height.
    static CPoint RowPoint(int row, int height) { return CPoint(30, 2 + row * (height + 4) + height / 2); }
    // The height of a row is measured with a device context, for which a canvas of one pixel is
    // enough. With a height of 20, row 1 is clicked at y = 2 + 24 + 10 = 36.
    CPoint ObjectiveRowPoint(int row) {
        MemoryCanvas canvas(1, 1);
        return RowPoint(row, Objectives().GetItemHeight(&canvas.dc, 0));
    }

    // The player's forces, fetched once in the constructor; tests refer to them by index.
    std::vector<ScenRealForce*> forces;
};

// The rows, largest first with equal ones in the plan's order, their shares of the side's points
// (25 of 200 shows 13), and the details of the row the player picks.
TEST_F(KVSummaryPaneTest, TheObjectivesShowTheirSharesAndThePickedRowsDetails) {
    // With 200 points in all, the losses give 2 * 50 = 100, a share of 50, and Hill 112 gives 60,
    // a share of 30. Ford and Bridge have 25 each, 12.5 rounded to 13, so the shares shown add up
    // to 106 and not 100.
    LocalSide().SetExplicitMaximum(200);
    SetPersonnelLossPoints(2, 50);
    AddObjectives({{"Ford", 25}, {"Hill 112", 60}, {"Bridge", 25}});
    MakeArea();
    ASSERT_EQ(m_area->GetShownPane(), &Pane());
    EXPECT_EQ(TextOf(Pane().GetControl(KVSummaryPane::kScenarioNameId)),
              ScenScenario::Get()->GetDisplayName());
    const auto& rows = Objectives().GetRows();
    // Must stop the test on failure, since the loop below reads the expected table by the row's
    // index.
    ASSERT_EQ(rows.size(), 4u);
    const std::pair<const char*, int> expected[] = {
        {"Destroy the Enemy", 50}, {"Hill 112", 30}, {"Ford", 13}, {"Bridge", 13}};
    for (size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index].name, expected[index].first) << index;
        EXPECT_EQ(KVObjectiveListBoxControl::ShareText(rows[index].share), expected[index].second) << index;
    }
    // Until a row is picked neither detail pane shows.
    EXPECT_FALSE(Pane().GetScenarioTab()->GetObjectivePane()->IsVisible());
    EXPECT_FALSE(Pane().GetScenarioTab()->GetEnemyKillsPane()->IsVisible());
    Save("summary_objectives");

    ClickAt(&Objectives(), ObjectiveRowPoint(1));
    // Picking a row works through the shared selection: the objective becomes a selected way
    // point.
    ASSERT_EQ(ToolSelections::Instance().GetWayPoints().size(), 1u);
    EXPECT_EQ(ToolSelections::Instance().GetWayPoints().front()->GetKind(), 11);
    EXPECT_EQ(Objectives().GetSelectedItem(), 1);
    KVObjectiveDataPane& objective = *Pane().GetScenarioTab()->GetObjectivePane();
    EXPECT_TRUE(objective.IsVisible());
    EXPECT_FALSE(Pane().GetScenarioTab()->GetEnemyKillsPane()->IsVisible());
    EXPECT_EQ(TextOf(objective.GetControl(KVObjectiveDataPane::kNameId)), "Hill 112");
    // The detail pane keeps one decimal, where the list shows a whole number.
    EXPECT_EQ(TextOf(objective.GetControl(1106)), "30.0");
    EXPECT_EQ(TextOf(objective.GetControl(1102)), "0.0");
    Save("summary_objective_data");

    ClickAt(&Objectives(), ObjectiveRowPoint(0));
    // This row has no place on the map, so picking it empties the way point selection; the row
    // must stay picked all the same, and the two detail panes change places.
    EXPECT_TRUE(ToolSelections::Instance().GetWayPoints().empty());
    EXPECT_EQ(Objectives().GetSelectedItem(), 0);
    KVEnemyKillsDataPane& kills = *Pane().GetScenarioTab()->GetEnemyKillsPane();
    EXPECT_TRUE(kills.IsVisible());
    EXPECT_FALSE(objective.IsVisible());
    EXPECT_EQ(TextOf(kills.GetControl(KVObjectiveDataPane::kNameId)), "Destroy the Enemy");
    EXPECT_EQ(TextOf(kills.GetControl(1109)), "50.0");
    EXPECT_EQ(TextOf(kills.GetControl(1103)), "0.0");
    Save("summary_enemy_kills");
}

// A double click brings the map to an objective, never for "Destroy the Enemy", which has no place.
TEST_F(KVSummaryPaneTest, ADoubleClickCentresTheMapOnAnObjectiveOnly) {
    AddObjectives({{"Ford", 25}});
    // Notes each call to bring the map somewhere as text, so that the test can compare zoom and
    // position in one string.
    CountingToolView view;
    MakeArea();
    const int destroy = RowOf("Destroy the Enemy");
    // The last argument makes it a double click.
    ClickAt(&Objectives(), ObjectiveRowPoint(destroy), true);
    EXPECT_TRUE(view.calls.empty());

    const int ford = RowOf("Ford");
    ClickAt(&Objectives(), ObjectiveRowPoint(ford), true);
    ASSERT_EQ(view.calls.size(), 1u);
    // The place shown is that of the objective's last way point. The zoom in the expected text is
    // the view's own, so a double click must not change it.
    const KSPoint<int32_t> marker =
        Objectives().GetRows()[size_t(ford)].objective->GetWayPoints().back()->GetPosition();
    EXPECT_EQ(view.calls.front(), "show " + std::to_string(view.GetZoomShift()) + " " +
                                      std::to_string(marker.GetX()) + " " + std::to_string(marker.GetY()));
}

// A side without victory points: every share 0 and every percentage "0.0".
TEST_F(KVSummaryPaneTest, WithoutVictoryPointsEveryShareIsNoughtAndEveryPercentageReadsNoughtPointNought) {
    AddObjectives({{"Ford", 25}});
    // Set after the objectives are added. Ford keeps its bonus of 25, so its share would be 25
    // divided by 0.
    LocalSide().SetObjectivePointsTotal(0);
    MakeArea();
    // States what the rest of the test depends on: no other source gives the side points.
    ASSERT_EQ(LocalSide().GetMaxVictoryPoints(), 0);
    for (const auto& row : Objectives().GetRows())
        EXPECT_EQ(KVObjectiveListBoxControl::ShareText(row.share), 0) << row.name;
    const std::pair<std::string, std::vector<UINT>> details[] = {
        {"Ford", {1102, 1103, 1105, 1106}}, {"Destroy the Enemy", {1103, 1104, 1107, 1109, 1110, 1108}}};
    for (const auto& [name, ids] : details) {
        ClickAt(&Objectives(), ObjectiveRowPoint(RowOf(name)));
        KVScenarioTab& tab = *Pane().GetScenarioTab();
        // The two panes share some control ids, such as 1103, so the controls must be looked up in
        // the pane that is showing. The cast gives both branches of the choice one type.
        WGContainerControl* shown = tab.GetObjectivePane()->IsVisible()
                                        ? static_cast<WGContainerControl*>(tab.GetObjectivePane())
                                        : tab.GetEnemyKillsPane();
        for (const UINT id : ids)
            EXPECT_EQ(TextOf(shown->GetControl(id)), "0.0") << name << " " << id;
    }
}

// An objective selected on the map brings the Objectives tab forward; its row is selected when the
// pane is filled after the change.
TEST_F(KVSummaryPaneTest, AnObjectiveSelectedOnTheMapBringsItsTabAndRow) {
    AddObjectives({{"Ford", 25}, {"Hill 112", 60}});
    MakeArea();
    // Starts from the other tab, or the check that Objectives comes forward would hold without any
    // change.
    Pane().GetTabs()->SetActiveTab(KVSummaryPane::kReinforcementsTab);
    const int hill = RowOf("Hill 112");
    // Refers to the objective itself and not to its row, as rows may be rebuilt when the pane is
    // filled again.
    GameAnimTask& task = *Objectives().GetRows()[size_t(hill)].objective;
    // Selects the way point with the same kind, 11, that a click on the row gives. The change is
    // then announced by a call of its own, and Pump lets the pane react.
    ToolSelections::Instance().Select(ToolSelectedWayPoint(task.GetWayPoints().back().Get(), 11));
    ToolSelections::NotifyChanged();
    Pump();
    EXPECT_EQ(Pane().GetTabs()->GetActiveTab(), KVSummaryPane::kObjectivesTab);
    // The row is looked up again, because the refill may have changed its index.
    EXPECT_EQ(Objectives().GetSelectedItem(), RowOf("Hill 112"));
}

// A bar fills its share of the inner height, rounded, and never beyond the bar however many points a
// damaged scenario gives.
TEST(KVObjectiveListBoxControlTest, TheBarFillsItsShareAndNeverMore) {
    // In a bar 20 high, 25 of 200 fills 2.5, rounded to 3. 300 of 100 would fill 60 and is held at
    // 20, a negative count gives 0, and so does a maximum of 0, which must not be divided by.
    const struct {
        int32_t current, maximum;
        int filled;
    } cases[] = {{0, 0, 0},      {5, 0, 0},      {50, 100, 10}, {25, 200, 3},
                 {100, 100, 20}, {300, 100, 20}, {-40, 100, 0}};
    for (const auto& [current, maximum, filled] : cases)
        EXPECT_EQ(KVObjectiveListBoxControl::FilledHeight(current, maximum, 20), filled)
            << current << "/" << maximum;
    // The same 12.5 percent reads 13 in the list and "12.5" in the details.
    EXPECT_EQ(KVObjectiveListBoxControl::ShareText(25.0f / 200), 13);
    EXPECT_EQ(KVObjectiveDataPane::PercentOfTotal(25, 200), "12.5");
    EXPECT_EQ(KVObjectiveDataPane::PercentOfTotal(25, 0), "0.0");
}

class KVReinforcementTabTest : public KVSummaryPaneTest {
protected:
    // Gives the side an empty schedule and makes it the current one, so that what Add puts in is
    // what the tab reads. This must happen before MakeArea, because the list is built only once.
    KVReinforcementTabTest() {
        schedule = new ScenReinforcementSchedule;
        Document().GetScenarioDatabase().Add(schedule);
        LocalSide().AddReinforcementSchedule(schedule);
        LocalSide().SetCurrentReinforcementSchedule(schedule);
    }

    // Times count from the scenario's start, so the tests do not depend on its date.
    KSDateTime At(int32_t minutes) const {
        return KSDateTime::FromMinutes(ScenScenario::Get()->GetStartTime().GetMinutes() + minutes);
    }
    // Scheduled as the game's start schedules it; kind 4 never arrives.
    ScenReinforcement* Add(ScenRealForce* force, int32_t from, int32_t until, int32_t kind = 0,
                           bool scheduled = true) {
        auto* reinforcement = new ScenReinforcement;
        Document().GetScenarioDatabase().Add(reinforcement);
        reinforcement->SetForce(force);
        reinforcement->SetKind(kind);
        // Equal ends mean a fixed arrival time, different ones a window.
        reinforcement->SetArrivalWindow(At(from), At(until));
        reinforcement->SetArrivalLocation({3000, 2000});
        schedule->AddReinforcement(reinforcement);
        // Scheduling waits until the force, kind and window are set. Without it the reinforcement
        // is in the schedule but has no arrival, one of the two cases the list must leave out.
        if (scheduled)
            reinforcement->ScheduleArrival();
        return reinforcement;
    }
    // Clicks and pictures need the tab to be showing and drawn; after the change of tab the area
    // is redrawn and the messages are handled.
    void ShowReinforcementsTab() {
        Pane().GetTabs()->SetActiveTab(KVSummaryPane::kReinforcementsTab);
        m_area->InvalidateAll();
        Pump();
    }

    // A plain pointer to the schedule added to the scenario's database; the fixture does not
    // delete it.
    ScenReinforcementSchedule* schedule = nullptr;
};

// Earliest first, equal starts by their ends; a reinforcement that never arrives, or has no arrival,
// is not listed, and one added after the list was built is not either.
TEST_F(KVReinforcementTabTest, TheListIsBuiltOnceEarliestFirstWithEqualStartsByTheirEnds) {
    // The indexes up to 3 below need four own forces.
    ASSERT_GE(forces.size(), 4u);
    Add(forces[0], 120, 180);
    Add(forces[1], 60, 60);
    Add(forces[2], 120, 135);
    Add(forces[3], 30, 30, ScenReinforcement::kKindNoArrival);
    Add(forces[3], 30, 30, 0, false);
    MakeArea();
    const auto& rows = Reinforcements().GetRows();
    ASSERT_EQ(rows.size(), 3u);
    // The expected order is 60 to 60, then 120 to 135, then 120 to 180: the last two start
    // together and the earlier end goes first. Both entries of the fourth force at minute 30 would
    // head the list if they were not left out.
    EXPECT_EQ(rows[0].arrivalFrom, At(60));
    EXPECT_EQ(rows[1].arrivalUntil, At(135));
    EXPECT_EQ(rows[2].arrivalUntil, At(180));
    // A row keeps the force's animation object, the same kind of object that the map's selection
    // is made of.
    EXPECT_EQ(rows[0].force, forces[1]->GetAnimationObject());
    EXPECT_EQ(Reinforcements().GetItemCount(), 3u);

    // Arriving at minute 10, it would come first if showing the pane again rebuilt the list.
    Add(forces[3], 10, 10);
    Pane().ShowIfApplicable();
    EXPECT_EQ(Reinforcements().GetRows().size(), 3u);
    ShowReinforcementsTab();
    Save("summary_reinforcements");
}

// A window shows its end on a second line; a fixed time only the one.
TEST_F(KVReinforcementTabTest, AWindowDrawsTwoTimeLinesAndAFixedTimeOne) {
    Add(forces[0], 60, 60);
    Add(forces[1], 120, 180);
    MakeArea();
    ASSERT_EQ(Reinforcements().GetRows().size(), 2u);
    for (const auto& [index, lines] : {std::pair{0, 1}, std::pair{1, 2}}) {
        // White text on black, so a white pixel can only come from what the row draws.
        MemoryCanvas canvas(160, 33, RGB(0, 0, 0));
        canvas.dc.SetTextColor(RGB(255, 255, 255));
        canvas.dc.SetBkMode(TRANSPARENT);
        Reinforcements().DrawItemContent(&canvas.dc, CRect(0, 0, 160, 33), index);
        int secondLine = 0;
        // The lower half of the row in the columns from 48 to 117 is where the second time line
        // falls. How many pixels match does not matter, only whether there are some.
        for (int y = 16; y < 33; ++y)
            for (int x = 48; x < 118; ++x)
                secondLine += canvas.Pixel(x, y) == RGB(255, 255, 255);
        EXPECT_EQ(secondLine > 0, lines == 2) << index;
    }
}

// At the minute after its arrival a row goes; picking a row shows its strength and selects its
// force as a reinforcement, and a selection without it forgets the row.
TEST_F(KVReinforcementTabTest, APassedRowGoesAtTheNextMinuteAndAPickedRowSelectsItsForce) {
    // Kept because the exact time of its arrival event is needed further down.
    ScenReinforcement* first = Add(forces[0], 60, 60);
    Add(forces[1], 120, 180);
    MakeArea();
    ShowReinforcementsTab();
    ASSERT_EQ(Reinforcements().GetRows().size(), 2u);

    // Rows here have a fixed height, so nothing needs measuring as it does for the objectives.
    ClickAt(&Reinforcements(), RowPoint(0, KVReinforcementListControl::kItemHeight));
    KVReinforcementDataPane& data = *Pane().GetReinforcementTab()->GetDataPane();
    EXPECT_TRUE(data.IsVisible());
    EXPECT_EQ(TextOf(data.GetControl(5098)), std::to_string(Reinforcements().GetRows()[0].personnel));
    ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
    // The kind marks the force as picked as a reinforcement.
    EXPECT_EQ(ToolSelections::Instance().GetForces().front()->GetKind(), 6);
    // Although a force is now selected, the summary pane must remain the one shown.
    EXPECT_EQ(m_area->GetShownPane(), &Pane());
    Save("summary_reinforcement_data");

    // The third force is not in the list, so no row can match the new selection.
    SelectOnly({forces[2]->GetAnimationObject()});
    EXPECT_EQ(Reinforcements().GetSelectedItem(), -1);
    EXPECT_FALSE(data.IsVisible());

    // At exactly the arrival minute the row stays; one minute later it goes. The clock is set by
    // hand, and the notice after a minute is what makes the list look again.
    ScenScenario::Get()->SetCurrentTime(first->GetEvent()->GetTime());
    Document().Notify(GameEventThread::kAfterMinute, nullptr);
    EXPECT_EQ(Reinforcements().GetRows().size(), 2u) << "due this minute";
    ScenScenario::Get()->SetCurrentTime(first->GetEvent()->GetTime() + KSDuration(1));
    Document().Notify(GameEventThread::kAfterMinute, nullptr);
    ASSERT_EQ(Reinforcements().GetRows().size(), 1u);
    // Makes sure that the right row went: the one with the window from 120 to 180 is still there.
    EXPECT_EQ(Reinforcements().GetRows()[0].force, forces[1]->GetAnimationObject());
}

} // namespace
