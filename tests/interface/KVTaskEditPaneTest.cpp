#include "TaskPaneFixture.h"

#include "ai/planning/FormationType.h"
#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVFormationButtonControl.h"
#include "interface/panes/KVFrontageDepthControl.h"
#include "interface/panes/KVTaskDurationControl.h"
#include "interface/panes/KVTaskEditPane.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/TaskType.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGRadioButtonControl.h"

#include <cmath>
#include <set>

namespace {

class KVTaskEditPaneTest : public TaskPaneFixture {
protected:
    KVTaskEditPaneTest() {
        pane = new KVTaskEditPane;
        pane->Create(area);
        pane->Show(true);
    }

    WGControl* Control(UINT id) { return pane->GetControl(id); }
    std::string Text(UINT id) { return std::string(Control(id)->GetControlText()); }
    bool Visible(UINT id) { return Control(id)->IsVisible(); }
    int Top(WGControl* control) { return control->GetControlRect().top; }
    int Top(UINT id) { return Top(Control(id)); }
    bool Selected(UINT id) { return dynamic_cast<WGRadioButtonControl*>(Control(id))->IsSelected(); }
    bool Checked(UINT id) { return dynamic_cast<WGCheckBoxControl*>(Control(id))->IsChecked(); }
    WGControl* DurationButton(UINT id) { return pane->GetDurationControl()->GetControl(id); }
    KVFormationButtonControl* FormationButton(int32_t formation) {
        for (KVFormationButtonControl* button : pane->GetFormationButtons())
            if (button->GetFormationType() == formation)
                return button;
        return nullptr;
    }

    KVTaskEditPane* pane = nullptr;
};

// A bombardment lasts: its timing row shows the duration, and the radio rows close up under it
// where the hidden assault box was; frontage, depth and facing are hidden and the direct-support box
// follows the aggression row. A move has no timing row: the radio rows take its place and the
// frontage block shows.
TEST_F(KVTaskEditPaneTest, ABombardShowsItsDurationAndAMoveItsFrontageBlock) {
    const int timingTop = Top(pane->GetDurationControl());
    const int assaultTop = Top(KVTaskEditPane::kAssaultWhenReady);
    SelectTask(kTaskBombard, 90);
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(Text(KVTaskEditPane::kTaskTypeText), "Bombard");
    EXPECT_TRUE(Visible(KVTaskEditPane::kTimingLabel));
    EXPECT_EQ(Text(KVTaskEditPane::kTimingLabel), "Duration:");
    EXPECT_TRUE(pane->GetDurationControl()->IsVisible());
    EXPECT_FALSE(Visible(KVTaskEditPane::kAssaultWhenReady));
    for (UINT id : {5057u, 1113u, 1114u, 5058u, 1112u, 1116u, 5152u, 1115u})
        EXPECT_FALSE(Visible(id)) << id;
    EXPECT_EQ(Top(KVTaskEditPane::kMoveModeButtons[1]), assaultTop);
    const int supportBelowAggression =
        Top(KVTaskEditPane::kDirectSupportOnly) - Top(KVTaskEditPane::kAggressionButtons[0]);
    EXPECT_EQ(DurationButton(1004)->GetControlText(), "0 days");
    EXPECT_EQ(DurationButton(1005)->GetControlText(), "01");
    EXPECT_EQ(DurationButton(1006)->GetControlText(), "30");
    SavePicture("task_edit_bombard.png");

    SelectTask(kTaskMove, 60);
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_FALSE(Visible(KVTaskEditPane::kTimingLabel));
    EXPECT_FALSE(pane->GetDurationControl()->IsVisible());
    for (UINT id : {5057u, 1113u, 1114u, 5058u, 1112u, 1116u, 5152u, 1115u})
        EXPECT_TRUE(Visible(id)) << id;
    EXPECT_EQ(Top(KVTaskEditPane::kMoveModeButtons[1]), timingTop);
    EXPECT_LT(Top(KVTaskEditPane::kFrontage), Top(KVTaskEditPane::kDirectSupportOnly));
    EXPECT_EQ(Top(KVTaskEditPane::kFrontage) - Top(KVTaskEditPane::kAggressionButtons[0]),
              supportBelowAggression)
        << "without the frontage block the direct-support box stands where the block begins";
    SavePicture("task_edit_move.png");

    SelectTask(kTaskFire, 30);
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(Top(KVTaskEditPane::kMoveModeButtons[1]), assaultTop)
        << "a second timed fill moves nothing more";
}

// Only the player's own orders (way points selected as kind 13) are edited here.
TEST_F(KVTaskEditPaneTest, WayPointsOfForcePlansAndObjectivesAreNotEdited) {
    for (int32_t kind : {9, 10, 11}) {
        SelectTask(kTaskMove, 60, kind);
        EXPECT_FALSE(pane->ShowIfApplicable()) << kind;
    }
    ToolSelections::Destroy();
    EXPECT_FALSE(pane->ShowIfApplicable());
}

// Frontage and depth step through the widths: from "Auto" a left click gives the narrowest and a
// right click the widest; past the widest a left click wraps. Each click unticks the automatic box
// and writes the order.
TEST_F(KVTaskEditPaneTest, FrontageClicksStepThroughTheWidthsAndWriteTheOrder) {
    GameTask& task = SelectTask(kTaskMove, 60);
    ASSERT_TRUE(pane->ShowIfApplicable());
    KVFrontageDepthControl* frontage = pane->GetFrontageControl();
    EXPECT_EQ(std::string(frontage->GetControlText()), "Auto");
    EXPECT_TRUE(Checked(KVTaskEditPane::kAutoFrontageDepth));
    Click(frontage);
    EXPECT_EQ(std::string(frontage->GetControlText()), "300m");
    EXPECT_EQ(task.GetOptionB(), 300);
    EXPECT_EQ(task.GetOptionC(), 0) << "the depth stays automatic";
    EXPECT_FALSE(Checked(KVTaskEditPane::kAutoFrontageDepth));

    pane->ShowIfApplicable();
    EXPECT_EQ(std::string(frontage->GetControlText()), "300m");
    Click(pane->GetDepthControl(), true);
    EXPECT_EQ(task.GetOptionC(), 4000);
    Click(pane->GetDepthControl());
    EXPECT_EQ(task.GetOptionC(), 300);
    for (int step : {600, 1000, 1500, 2000, 3000, 4000}) {
        Click(pane->GetDepthControl());
        EXPECT_EQ(task.GetOptionC(), step);
    }
    Click(pane->GetDepthControl());
    EXPECT_EQ(task.GetOptionC(), 300);

    Click(Control(KVTaskEditPane::kAutoFrontageDepth));
    EXPECT_EQ(task.GetOptionB(), 0);
    EXPECT_EQ(task.GetOptionC(), 0);
    EXPECT_EQ(std::string(pane->GetDepthControl()->GetControlText()), "Auto");
}

// Two right clicks on the minutes of a ten-minute bombardment: the first takes five, the second is
// not smaller than what is left, so one minute remains. The end written back is the later of the start
// and now, plus the duration, less a minute.
TEST_F(KVTaskEditPaneTest, ShorteningADurationKeepsAMinuteAndWritesTheEnd) {
    GameTask& task = SelectTask(kTaskBombard, 10);
    ASSERT_TRUE(pane->ShowIfApplicable());
    Click(DurationButton(KVTaskTimingControl::kMinutesButton), true);
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 5);
    EXPECT_EQ(task.GetEndTime().GetMinutes(), kTen + 5 - 1);
    Click(DurationButton(KVTaskTimingControl::kMinutesButton), true);
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 1);
    EXPECT_EQ(task.GetEndTime().GetMinutes(), kTen);
    EXPECT_EQ(DurationButton(KVTaskTimingControl::kMinutesButton)->GetControlText(), "01");

    // Once the game has moved past the start, the duration counts from now.
    scenario.GetRoot().SetCurrentTime(KSDateTime::FromMinutes(kTen + 30));
    task.SetEndTime(KSDateTime::FromMinutes(kTen + 59));
    drawing->drawing->RefreshFromTask();
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 30);
    Click(DurationButton(KVTaskTimingControl::kHoursButton));
    EXPECT_EQ(task.GetEndTime().GetMinutes(), kTen + 30 + 90 - 1);

    // A task whose end has passed shows no time left.
    scenario.GetRoot().SetCurrentTime(KSDateTime::FromMinutes(kTen + 300));
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 0);
}

// The scenario has two calendar days: a day more is taken while the whole days stay within them.
TEST_F(KVTaskEditPaneTest, DaysReadInTheSingularForOneAndNeverPassTheScenario) {
    SelectTask(kTaskBombard, 1440);
    ASSERT_TRUE(pane->ShowIfApplicable());
    WGControl* days = DurationButton(KVTaskTimingControl::kDaysButton);
    EXPECT_EQ(days->GetControlText(), "1 day");
    Click(days);
    EXPECT_EQ(days->GetControlText(), "2 days");
    Click(days);
    EXPECT_EQ(days->GetControlText(), "2 days") << "a third day is undone";
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 2880);
    Click(DurationButton(KVTaskTimingControl::kHoursButton));
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 2940) << "still two whole days";
    Click(days, true);
    Click(days, true);
    EXPECT_EQ(days->GetControlText(), "0 days");
    EXPECT_EQ(DurationButton(KVTaskTimingControl::kHoursButton)->GetControlText(), "01");
}

// Every value selects its button and every button sets its value; losses and aggression are chosen as
// the middle of a band.
TEST_F(KVTaskEditPaneTest, TheButtonTablesWorkBothWays) {
    struct Row {
        const char* name;
        std::vector<UINT> buttons;
        int32_t GameAnimTaskData::*field;
    };
    const Row rows[] = {
        {"move", {1046, 1045}, &GameAnimTaskData::moveMode},
        {"route", {1051, 1053, 1052, 1055, 1054, 1050}, &GameAnimTaskData::routeType},
        {"fire", {1061, 1062, 1063}, &GameAnimTaskData::rateOfFire},
    };
    GameTask& task = SelectTask(kTaskMove, 60);
    for (const Row& row : rows) {
        for (size_t value = 0; value < row.buttons.size(); ++value) {
            Data().*row.field = int32_t(value);
            pane->ShowIfApplicable();
            for (UINT button : row.buttons)
                EXPECT_EQ(Selected(button), button == row.buttons[value]) << row.name << " " << value;
        }
        for (size_t value = 0; value < row.buttons.size(); ++value) {
            Click(Control(row.buttons[value]));
            EXPECT_EQ(Data().*row.field, int32_t(value)) << row.name;
        }
    }
    EXPECT_EQ(task.GetRateOfFire(), 2);
    EXPECT_EQ(task.GetRouteType(), 5);

    const std::vector<UINT> aggression = {1082, 1081, 1083, 1080, 1079};
    const std::vector<UINT> losses = {1067, 1066, 1068, 1065, 1064};
    for (int band = 0; band < 5; ++band) {
        Click(Control(aggression[size_t(band)]));
        EXPECT_EQ(task.GetAggressionLevel(), kTaskAggressionBands.GetMidValue(band)) << band;
        Click(Control(losses[size_t(band)]));
        EXPECT_EQ(task.GetCasualtyLevel(), kTaskLossesBands.GetMidValue(band)) << band;
        // Unclicked, the values a task carries select the buttons of their bands.
        Data().aggression = CKepFloat::FromRaw(kTaskAggressionBands.GetMidValue(band).GetRaw() + 1);
        pane->ShowIfApplicable();
        EXPECT_TRUE(Selected(aggression[size_t(band)])) << band;
        EXPECT_TRUE(Selected(losses[size_t(band)])) << band;
    }
}

// Inside a route button's frame, the columns just within it show the box and none of the caption's
// dark strokes: a caption wider than its button, "Unspecified" once, was cut at both of them.
TEST_F(KVTaskEditPaneTest, EveryRouteCaptionShowsWholeInsideItsButton) {
    SelectTask(kTaskMove, 60);
    ASSERT_TRUE(pane->ShowIfApplicable());
    SavePicture("task_edit_routes.png");
    const auto darkPixels = [](WGControl* button, int x) {
        int count = 0;
        for (int y = 1; y + 1 < button->GetControlSize().cy; ++y) {
            const POINT at = ScreenPoint(button, x, y);
            const COLORREF pixel = platform::test::ScreenCapture::ScreenPixel(at.x, at.y);
            count += GetRValue(pixel) < 100 && GetGValue(pixel) < 100;
        }
        return count;
    };
    for (UINT id : KVTaskEditPane::kRouteTypeButtons) {
        WGControl* button = Control(id);
        const int width = button->GetControlSize().cx;
        EXPECT_EQ(darkPixels(button, 1), 0) << button->GetControlText();
        EXPECT_EQ(darkPixels(button, width - 2), 0) << button->GetControlText();
        int caption = 0;
        for (int x = 2; x < width - 2; ++x)
            caption += darkPixels(button, x);
        EXPECT_GT(caption, 20) << button->GetControlText();
    }
}

// Damaged orders: codes outside the name tables show an empty text and select no button.
TEST_F(KVTaskEditPaneTest, CodesOutsideTheTablesShowNothingAndSelectNoButton) {
    SelectTask(kTaskMove, 60);
    Data().moveMode = 1;
    pane->ShowIfApplicable();
    Data().formationType = 40;
    Data().routeType = -1;
    Data().moveMode = 2;
    Data().rateOfFire = 7;
    Data().taskType = 99;
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(Text(KVTaskEditPane::kFormationText), "");
    EXPECT_EQ(Text(KVTaskEditPane::kTaskTypeText), "");
    for (UINT id : {1045u, 1046u, 1050u, 1051u, 1052u, 1053u, 1054u, 1055u, 1061u, 1062u, 1063u})
        EXPECT_FALSE(Selected(id)) << id;
    for (KVFormationButtonControl* button : pane->GetFormationButtons())
        EXPECT_FALSE(button->IsSelected());
}

// The formation buttons: the task's formation selects its button; a click names the new one and
// writes it. Each button has its formation's name as tooltip.
TEST_F(KVTaskEditPaneTest, FormationButtonsShowAndSetTheFormation) {
    GameTask& task = SelectTask(kTaskMove, 60);
    Data().formationType = kFormationVee;
    pane->ShowIfApplicable();
    ASSERT_EQ(pane->GetFormationButtons().size(), 10u);
    EXPECT_TRUE(FormationButton(kFormationVee)->IsSelected());
    EXPECT_EQ(Text(KVTaskEditPane::kFormationText), "Vee");
    EXPECT_EQ(FormationButton(kFormationMob), nullptr);
    EXPECT_EQ(FormationButton(kFormationSquare), nullptr);
    Click(FormationButton(kFormationLeftEchelon));
    EXPECT_EQ(Text(KVTaskEditPane::kFormationText), "Left  Echelon");
    EXPECT_EQ(task.GetOptionA(), kFormationLeftEchelon);
    EXPECT_STREQ(FormationButton(kFormationAllRoundDefense)->GetToolTipText(), "AllRoundDefense");
    // One row, 19 pixels apart, Road Column first.
    const auto& row = pane->GetFormationButtons();
    EXPECT_EQ(row.front()->GetFormationType(), kFormationRoadColumn);
    EXPECT_EQ(row[1]->GetControlPosition().x - row[0]->GetControlPosition().x, 19);
    EXPECT_EQ(row[9]->GetControlRect().right - row[0]->GetControlRect().left, 190);
}

// The facing: the automatic box follows the task; setting an angle on the dial unticks it and writes
// the angle in 20.12 radians; ticking it again leaves the angle and writes automatic facing.
TEST_F(KVTaskEditPaneTest, TheFacingDialAndItsBoxWriteTheFacing) {
    GameTask& task = SelectTask(kTaskDefend, 60);
    Data().autoFacing = true;
    pane->ShowIfApplicable();
    EXPECT_TRUE(Checked(KVTaskEditPane::kAutoFacing));
    EXPECT_TRUE(pane->GetFacingControl()->IsAutomatic());
    KVAngleControl* dial = pane->GetFacingControl();
    platform::test::InputInjector::PressButton(ScreenPoint(dial, 17, 2));
    Pump();
    platform::test::InputInjector::ReleaseButton(ScreenPoint(dial, 2, 17));
    Pump();
    EXPECT_FALSE(Checked(KVTaskEditPane::kAutoFacing));
    EXPECT_FALSE(task.GetFlagB());
    EXPECT_EQ(task.GetExtraValue(), std::lround(KVAngleControl::AngleOfPoint(CPoint(2, 17)) * 4096.0));
    Click(Control(KVTaskEditPane::kAutoFacing));
    EXPECT_TRUE(task.GetFlagB());
    EXPECT_TRUE(dial->IsAutomatic());
    Click(Control(KVTaskEditPane::kDirectSupportOnly));
    EXPECT_TRUE(task.GetFlagC());
}

} // namespace

namespace {

// The panes' codes come from the library's counter at start, past the library's own two.
TEST(KVTaskPaneCodesTest, TheChangeCodesAreDistinctCodesOfTheProgram) {
    const std::set<int> codes = {KVAngleControl::kNotifyAngleChanged,
                                 KVFrontageDepthControl::kNotifyFrontageDepthChanged,
                                 KVTaskTimingControl::kNotifyTimingChanged};
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_GE(*codes.begin(), 6002);
}

} // namespace
