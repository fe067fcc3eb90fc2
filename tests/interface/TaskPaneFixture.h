#pragma once

// A task pane in the side bar's data area, hosted by a drawn child window over the headless screen,
// with a scenario current (two calendar days from a midnight, now 10:00 of the first) and a game task
// of no plan drawn on the map, whose way point a test selects. The program's folder is the current
// one, so that the panes find their pictures.

#include "interface/ToolSelections.h"
#include "interface/panes/KVDataSummaryControl.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CWinApp.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TaskDrawing.h"
#include "wgui/window/WGChildWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class TaskPaneFixture : public ::testing::Test {
protected:
    // Midnight of a day, so that the calendar days are plain to count.
    static constexpr int32_t kMidnight = 1440 * 42;
    static constexpr int32_t kTen = kMidnight + 600;

    TaskPaneFixture() {
        std::filesystem::current_path(CORVANE_DATA_DIR);
        ScenScenario& root = scenario.GetRoot();
        root.SetStartTime(KSDateTime::FromMinutes(kMidnight));
        root.SetEndTime(KSDateTime::FromMinutes(kMidnight + 2 * 1440 - 1));
        root.SetCurrentTime(KSDateTime::FromMinutes(kTen));
        EXPECT_TRUE(main.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 260, 360, nullptr, nullptr));
        // The panes' own font, which the side bar hands its drawn window.
        font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        main.SendMessage(WM_SETFONT, WPARAM(HFONT(font)), FALSE);
        EXPECT_TRUE(window.Create(&main, CRect(0, 0, 240, 360)));
        area = new KVDataSummaryControl;
        area->WGControl::Create(CRect(4, 4, 4 + KVDataSummaryControl::kWidth, 350), &window, "", UINT(-1));
    }
    ~TaskPaneFixture() override {
        ToolSelections::Destroy();
        drawing.reset();
        window.Destroy();
        main.DestroyWindow();
        std::filesystem::current_path(m_previousFolder);
    }

    // A task of the type from 10:00 for the minutes, through one way point, selected as the kind.
    GameTask& SelectTask(int32_t type, int32_t minutes, int32_t kind = 13) {
        ToolSelections::Destroy();
        drawing = std::make_unique<TaskDrawing>(std::vector<KSPoint<int32_t>>{{1000, 1000}}, type);
        drawing->task.SetStartTime(KSDateTime::FromMinutes(kTen));
        drawing->task.SetEndTime(KSDateTime::FromMinutes(kTen + minutes - 1));
        drawing->drawing->RefreshFromTask();
        ToolSelections::Instance().Select(ToolSelectedWayPoint(&drawing->WayPoint(0), kind));
        return drawing->task;
    }
    GameAnimTaskData& Data() { return drawing->drawing->GetData(); }

    static POINT ScreenPoint(WGControl* control, int x, int y) {
        const CPoint corner = control->GetPositionInScreen();
        return POINT{corner.x + x, corner.y + y};
    }
    static void Pump() { platform::test::MessagePump::UntilIdle(); }
    static void Click(WGControl* control, bool right = false) {
        platform::test::InputInjector::Click(ScreenPoint(control, 4, 4), right ? platform::MouseButton::Right
                                                                               : platform::MouseButton::Left);
        Pump();
    }
    void SavePicture(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "panes";
        std::filesystem::create_directories(folder);
        window.InvalidateAll();
        Pump();
        EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(main.GetSafeHwnd(), (folder / name).string()));
    }

    platform::test::HeadlessSession session{640, 480, 32};
    ScenarioFixture scenario;
    CFont font;
    CWnd main;
    WGChildWindow window;
    KVDataSummaryControl* area = nullptr;
    std::unique_ptr<TaskDrawing> drawing;

private:
    std::filesystem::path m_previousFolder = std::filesystem::current_path();
};
