#include "foundation/KSApplication.h"
#include "foundation/KSDateTime.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "interface/RunUntilDialog.h"
#include "interface/ToolPath.h"
#include "interface/ToolPathDisplay.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimForce.h"
#include "mapview/Win32GameView.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/User.h"
#include "platform/window/WindowText.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/MenuIdleScript.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/GameWindowHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;

// The fixture battle started as a single-player game, paused, its in-game window filling a
// 1024 x 768 main window over the headless screen.
class DeveloperMenuTest : public FrontEndFixture {
protected:
    DeveloperMenuTest() {
        m_game.Start();
        Document().CreateMapDrawConfig();
        m_window = OpenGameWindow(m_main);
        m_handle = m_window->m_hWnd;
    }
    ~DeveloperMenuTest() override {
        if (RunUntilDialog* dialog = RunUntilDialog::GetCurrent())
            dialog->DestroyWindow();
        CloseGameWindow(m_main, m_window, m_handle);
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    static std::filesystem::path Screenshots() {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "game";
        std::filesystem::create_directories(folder);
        return folder;
    }
    // F12 over the map, then the keys in the developer menu.
    void ChooseFromMenu(const std::vector<UINT>& keys, const std::string& picture = {}) {
        InputInjector::MoveMouse({600, 400});
        MenuIdleScript script;
        script.Then([&](HWND) {
            // Off the menus, so that no level opening under the pointer takes the hover.
            InputInjector::MoveMouse({1020, 760});
            for (size_t key = 0; key + 1 < keys.size(); ++key) {
                const bool letter = keys[key] >= 'A' && keys[key] <= 'Z';
                InputInjector::PressKey(keys[key], letter ? static_cast<char>(keys[key] + 32) : 0);
            }
        });
        script.Then([&](HWND) {
            if (!picture.empty()) {
                EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / picture).string()));
            }
            InputInjector::PressKey(keys.back());
        });
        InputInjector::PressKey(VK_F12);
        Pump();
        EXPECT_EQ(script.Overruns(), 0);
    }
    static KSDateTime Now() { return ScenScenario::Get()->GetCurrentTime(); }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CWnd m_main;
    KVGameWindow* m_window = nullptr;
    HWND m_handle = nullptr;
};

// Line of Sight Area and every best-path command, chosen in the developer menu, make their tool.
TEST_F(DeveloperMenuTest, TheToolsOfTheMenusToolsPopup) {
    ChooseFromMenu({'T', VK_DOWN, VK_RETURN});
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolLOSArea);

    struct Case {
        std::vector<UINT> keys;
        int32_t kind, movement;
    };
    const std::vector<Case> cases = {
        {{'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 0, 1},
        {{'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 1, 1},
        {{'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, 2, 1},
        {{'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN}, 3, 1},
        {{'T', VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 0, 5},
        {{'T', VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 1, 5},
        {{'T', VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, 2, 5},
        {{'T', VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN}, 3, 5},
    };
    for (const Case& c : cases) {
        ToolState::SetTool(kToolArrow);
        ChooseFromMenu(c.keys, c.kind == 0 && c.movement == 1 ? "developer_menu_paths.png" : "");
        auto* path = dynamic_cast<ToolPath*>(ToolState::GetCurrent());
        ASSERT_NE(path, nullptr) << c.kind << "," << c.movement;
        EXPECT_EQ(path->GetKind(), c.kind);
        EXPECT_EQ(path->GetMovementSetting(), c.movement);
    }
}

// With a unit selected the current unit's paths start at it.
TEST_F(DeveloperMenuTest, TheCurrentUnitsPathsFromTheMenu) {
    GameAnimForce* unit = nullptr;
    for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
        if (!unit && force->GetSide() == Document().GetLocalSide() && force->GetAnimationObject())
            unit = force->GetAnimationObject();
    ASSERT_NE(unit, nullptr);
    ToolSelections::Instance().Select(ToolSelectedForce(unit, 4));
    const struct {
        UINT last;
        int steps;
        int32_t kind;
    } cases[] = {{VK_RETURN, 0, 4}, {VK_RETURN, 1, 5}, {VK_RETURN, 2, 7}, {VK_RETURN, 3, 6}};
    for (const auto& c : cases) {
        std::vector<UINT> keys = {'T', VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT};
        keys.insert(keys.end(), static_cast<size_t>(c.steps), VK_DOWN);
        keys.push_back(c.last);
        ChooseFromMenu(keys);
        auto* path = dynamic_cast<ToolPath*>(ToolState::GetCurrent());
        ASSERT_NE(path, nullptr) << c.kind;
        EXPECT_EQ(path->GetKind(), c.kind);
        EXPECT_EQ(path->GetRouteInput().GetStart(), unit->GetData().location);
        ToolState::SetTool(kToolArrow);
        ToolSelections::Instance().Select(ToolSelectedForce(unit, 4));
    }
}

// The run-until dialog as the player works it: made from the menu, its controls clicked and typed
// into at their places on the screen.
class RunUntilDialogTest : public DeveloperMenuTest {
protected:
    RunUntilDialog& OpenDialog(const std::string& picture = {}) {
        ChooseFromMenu({'U'}, picture);
        RunUntilDialog* dialog = RunUntilDialog::GetCurrent();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static POINT CentreOf(RunUntilDialog& dialog, int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
    }
    void ClickOn(RunUntilDialog& dialog, int id) {
        InputInjector::Click(CentreOf(dialog, id));
        Pump();
    }
    static std::string FieldText(RunUntilDialog& dialog) {
        return platform::WindowText(dialog.GetDlgItem(RunUntilDialog::kTimeField)->m_hWnd);
    }
    static bool Enabled(RunUntilDialog& dialog, int id) {
        return IsWindowEnabled(dialog.GetDlgItem(id)->m_hWnd) != FALSE;
    }
    // Clicks into the field, empties it and types the text.
    void TypeIntoField(RunUntilDialog& dialog, const std::string& text) {
        ClickOn(dialog, RunUntilDialog::kTimeField);
        InputInjector::PressKey(VK_END);
        for (size_t character = FieldText(dialog).size(); character > 0; --character)
            InputInjector::PressKey(VK_BACK);
        InputInjector::TypeText(text);
        Pump();
    }
};

// The menu opens the dialog at the game's time; each step button moves the target and shows it.
TEST_F(RunUntilDialogTest, TheStepButtonsMoveTheTarget) {
    RunUntilDialog& dialog = OpenDialog();
    const KSDateTime start = Now();
    EXPECT_EQ(dialog.GetTarget(), start);
    EXPECT_EQ(platform::WindowText(dialog.m_hWnd), "Run Until...");
    EXPECT_EQ(FieldText(dialog), start.GetText());
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / "run_until_dialog.png").string()));

    const struct {
        int id;
        int32_t minutes;
    } steps[] = {{RunUntilDialog::kPlusHour, 60},        {RunUntilDialog::kPlusTenMinutes, 70},
                 {RunUntilDialog::kPlusMinute, 71},      {RunUntilDialog::kMinusMinute, 70},
                 {RunUntilDialog::kMinusTenMinutes, 60}, {RunUntilDialog::kMinusHour, 0}};
    for (const auto& step : steps) {
        ClickOn(dialog, step.id);
        EXPECT_EQ(dialog.GetTarget(), start + KSDuration(step.minutes)) << step.id;
        EXPECT_EQ(FieldText(dialog), (start + KSDuration(step.minutes)).GetText()) << step.id;
    }
    // A second command only brings it forward.
    m_window->SendMessage(WM_COMMAND, KVGameWindow::kRunUntilCommand);
    EXPECT_EQ(RunUntilDialog::GetCurrent(), &dialog);
}

// An invalid text disables OK and Run Now and the step buttons do nothing; a valid one again enables
// them and becomes the target.
TEST_F(RunUntilDialogTest, AnInvalidTimeDisablesRunningAndStepping) {
    RunUntilDialog& dialog = OpenDialog();
    const KSDateTime start = Now();
    TypeIntoField(dialog, "half past nine");
    EXPECT_FALSE(dialog.IsValid());
    EXPECT_TRUE(dialog.IsEditing());
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, RunUntilDialog::kRunNow));
    ClickOn(dialog, RunUntilDialog::kPlusHour);
    EXPECT_FALSE(dialog.IsEditing()) << "the field lost the focus";
    EXPECT_EQ(dialog.GetTarget(), start);
    EXPECT_EQ(FieldText(dialog), "half past nine");

    const KSDateTime later = start + KSDuration(90);
    TypeIntoField(dialog, later.GetText());
    EXPECT_TRUE(dialog.IsValid());
    EXPECT_EQ(dialog.GetTarget(), later);
    EXPECT_TRUE(Enabled(dialog, IDOK));
    EXPECT_TRUE(Enabled(dialog, RunUntilDialog::kRunNow));
}

// The minute's refresh pulls a target in the past up to the game's time, but leaves the field
// alone while the player types in it.
TEST_F(RunUntilDialogTest, AProcessedMinutePullsAPastTargetUpUnlessThePlayerTypes) {
    RunUntilDialog& dialog = OpenDialog();
    const KSDateTime start = Now();
    ClickOn(dialog, RunUntilDialog::kMinusHour);
    Document().Notify(RunUntilDialog::kMinuteProcessed, nullptr);
    EXPECT_EQ(dialog.GetTarget(), start);
    EXPECT_EQ(FieldText(dialog), start.GetText());

    const std::string typed = (start - KSDuration(5)).GetText();
    TypeIntoField(dialog, typed);
    ASSERT_TRUE(dialog.IsEditing());
    Document().Notify(RunUntilDialog::kMinuteProcessed, nullptr);
    EXPECT_EQ(dialog.GetTarget(), start);
    EXPECT_EQ(FieldText(dialog), typed);
}

// The dialog opens with the field's time selected, ready to be typed over; a minute processed before
// the first key refreshes the time but keeps it selected, so the typed time replaces it whole.
TEST_F(RunUntilDialogTest, ATimeTypedAfterTheClockMovedReplacesTheFieldAndCanBeRun) {
    RunUntilDialog& dialog = OpenDialog();
    const KSDateTime start = Now();
    ASSERT_EQ(GetFocus(), dialog.GetDlgItem(RunUntilDialog::kTimeField)->m_hWnd);
    ScenScenario::Get()->SetCurrentTime(start + KSDuration(1));
    Document().Notify(RunUntilDialog::kMinuteProcessed, nullptr);
    ASSERT_EQ(FieldText(dialog), (start + KSDuration(1)).GetText());
    const KSDateTime later = start + KSDuration(75);
    InputInjector::TypeText(later.GetText());
    Pump();
    EXPECT_EQ(FieldText(dialog), later.GetText());
    EXPECT_TRUE(dialog.IsValid());
    EXPECT_EQ(dialog.GetTarget(), later);
    EXPECT_TRUE(Enabled(dialog, IDOK));
}

// Run Now starts the fast run and keeps the dialog; OK closes it and runs to its time.
TEST_F(RunUntilDialogTest, RunNowKeepsTheDialogAndOkClosesIt) {
    RunUntilDialog& dialog = OpenDialog();
    ASSERT_EQ(Document().GetEffectiveSpeed(), 0);
    ClickOn(dialog, RunUntilDialog::kPlusHour);
    ClickOn(dialog, RunUntilDialog::kRunNow);
    EXPECT_EQ(Document().GetEffectiveSpeed(), 4);
    ASSERT_EQ(RunUntilDialog::GetCurrent(), &dialog);
    Document().SetRunFastUntil(Now());
    ClickOn(dialog, RunUntilDialog::kPlusMinute);
    EXPECT_EQ(Document().GetEffectiveSpeed(), 0);

    ClickOn(dialog, IDOK);
    EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
    EXPECT_EQ(Document().GetEffectiveSpeed(), 4);
    Document().SetRunFastUntil(Now());
}

TEST_F(RunUntilDialogTest, CancelClosesTheDialogAndRunsNothing) {
    RunUntilDialog& dialog = OpenDialog();
    ClickOn(dialog, RunUntilDialog::kPlusHour);
    ClickOn(dialog, IDCANCEL);
    EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
    EXPECT_EQ(Document().GetEffectiveSpeed(), 0);
}

} // namespace

namespace {

// The sight and path tools at work in the game view at zoom 3, chosen in the menu and used with
// the mouse, as pictures.
class InGameToolPicturesTest : public DeveloperMenuTest {
protected:
    InGameToolPicturesTest() {
        m_window->GetGameView()->SetZoomAndScroll(3, 0, 0);
        Pump();
    }
    // The screen point of a map point; the view starts 210 pixels from the left.
    POINT OnScreen(const KSPoint<int32_t>& point) const {
        const CPoint scroll = m_window->GetGameView()->GetScroll();
        return {210 + (point.GetX() >> 3) - scroll.x, (point.GetY() >> 3) - scroll.y};
    }
    // A click, and the time after it in which a second would have made a double click.
    void ClickAt(const KSPoint<int32_t>& point) {
        InputInjector::Click(OnScreen(point));
        Pump();
        session.Clock().Advance(1000);
        Pump();
    }
    void Save(const std::string& name) {
        Pump();
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / name).string()));
    }
};

TEST_F(InGameToolPicturesTest, APathWithTheCellsItsSearchVisited) {
    ChooseFromMenu({'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    ClickAt({1200, 2600});
    ClickAt({5600, 3900});
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    ASSERT_NE(ToolSelections::Instance().GetPathDisplay(), nullptr);
    EXPECT_FALSE(ToolSelections::Instance().GetPathDisplay()->GetVisitedCells().empty());
    Save("path_display.png");
}

TEST_F(InGameToolPicturesTest, ASightLineWhileDraggingAndASightArea) {
    Win32GameView& view = *m_window->GetGameView();
    ChooseFromMenu({'T', VK_RETURN});
    ASSERT_EQ(ToolState::GetActiveToolId(), kToolLOS);
    InputInjector::PressButton(OnScreen({1500, 3000}));
    InputInjector::MoveMouse(OnScreen({3000, 3600}));
    InputInjector::MoveMouse(OnScreen({7600, 4500}));
    Pump();
    EXPECT_EQ(view.GetSightLines().size(), 50u);
    Save("sight_line.png");
    InputInjector::ReleaseButton(OnScreen({7600, 4500}));
    Pump();
    EXPECT_TRUE(view.GetSightLines().empty());

    ChooseFromMenu({'T', VK_DOWN, VK_RETURN});
    ASSERT_EQ(ToolState::GetActiveToolId(), kToolLOSArea);
    ClickAt({4000, 3500});
    EXPECT_GT(view.GetSightArea().size(), 1u);
    Save("sight_area.png");
}

} // namespace
