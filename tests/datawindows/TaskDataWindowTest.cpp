/*
 * Runs the task window against a scenario task with no game behind it, so opening, editing and
 * closing work but a save is always refused. ShowForTask opens at most one window for a task and
 * claims the task in the shared registry; closing the window gives the claim up. Save reports a
 * refusal in a modal box, which ModalDialogDriver has to be ready to answer beforehand. The tests
 * also check that neither a refused save nor Cancel touches the task.
 */
#include "datawindows/TaskDataWindow.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/TaskClaimRegistry.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TaskDataWindowTest : public ::testing::Test {
protected:
    TaskDataWindowTest() {
        DataWindowTemplates::Register();
        task = scenario.AddTask(kTaskDefend);
        task->SetStartMinutes(ScenarioFixture::AtMinute(60));
        task->SetEndMinutes(ScenarioFixture::AtMinute(600));
        task->SetHHourMinutes(ScenarioFixture::AtMinute(120));
        task->SetFrontage(301);
    }
    // The open windows are kept by the class, not by the fixture. They are closed here, while the
    // session and the scenario still exist, so none carries over into the next test.
    ~TaskDataWindowTest() override { TaskDataWindow::CloseAll(); }

    static TaskDataWindow& OnlyWindow() {
        // The count is checked at each use, so a second window for the same task would show up in
        // any test that calls this.
        EXPECT_EQ(TaskDataWindow::GetOpenWindows().size(), 1u);
        return *TaskDataWindow::GetOpenWindows().front();
    }
    static std::string Text(HWND window, int id) { return ModalDialogDriver::ItemText(window, id); }

    platform::test::HeadlessSession session;
    ScenarioFixture scenario;
    ScenTask* task = nullptr;
};

TEST_F(TaskDataWindowTest, OpensOnceATaskAndShowsItsSettings) {
    // A null task opens nothing, and the second call for the same task below adds no second
    // window.
    TaskDataWindow::ShowForTask(nullptr, nullptr);
    EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
    TaskDataWindow::ShowForTask(task, nullptr);
    TaskDataWindow::ShowForTask(task, nullptr);
    TaskDataWindow& window = OnlyWindow();
    EXPECT_TRUE(TaskClaimRegistry::Instance().IsClaimed(task));
    EXPECT_EQ(Text(window, TaskDataWindow::kStartId), "Day 1, 17:00");
    EXPECT_EQ(Text(window, TaskDataWindow::kHHourId), "Day 1, 18:00");
    EXPECT_EQ(Text(window, TaskDataWindow::kEndId), "Day 2, 02:00");
    // Half of the frontage of 301, rounded down.
    EXPECT_EQ(Text(window, TaskDataWindow::kRadiusId), "150");
    EXPECT_EQ(ModalDialogDriver::ComboBoxTexts(window, TaskDataWindow::kAggressionId),
              (std::vector<std::string>{"Max", "High", "Medium", "Low", "Minimum"}));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, TaskDataWindow::kRebuildBridgeId)));
    // Pending paint messages are handled first, so the picture shows the finished window.
    platform::test::MessagePump::UntilIdle();
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(window, std::string(CORVANE_SCREENSHOT_DIR) +
                                                                      "/task_data.png"));

    // The task going away closes its window and ends its claim.
    task->Notify(ScenTask::kTaskDeleted, task);
    EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
    EXPECT_FALSE(TaskClaimRegistry::Instance().IsClaimed(task));
}

TEST_F(TaskDataWindowTest, RebuildBridgeBoxShowsOnlyForASecureBridgeTask) {
    TaskDataWindow::ShowForTask(task, nullptr);
    TaskDataWindow& window = OnlyWindow();
    const HWND type = GetDlgItem(window, TaskDataWindow::kTypeId);
    const HWND check = GetDlgItem(window, TaskDataWindow::kRebuildBridgeId);
    // The third entry of the list: "Secure Bridge".
    for (const auto& [index, shown] : {std::pair{2, true}, std::pair{0, false}}) {
        // Setting the selection by message does not notify the window, so the CBN_SELCHANGE that
        // makes it update the box is sent separately.
        SendMessage(type, CB_SETCURSEL, WPARAM(index), 0);
        SendMessage(window, WM_COMMAND, MAKEWPARAM(TaskDataWindow::kTypeId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(type));
        // IsWindowVisible promises only a nonzero value, so it is turned into a bool before the
        // comparison. Index 2 must show the box and index 0 must hide it again.
        EXPECT_EQ(IsWindowVisible(check) != FALSE, shown) << index;
    }
    EXPECT_EQ(IsDlgButtonChecked(window, TaskDataWindow::kRebuildBridgeId), BST_UNCHECKED);
}

TEST_F(TaskDataWindowTest, RefusedSavesSayWhyAndWriteNothing) {
    TaskDataWindow::ShowForTask(task, nullptr);
    TaskDataWindow& window = OnlyWindow();
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {TaskDataWindow::kStartId, "soon", "Start time is invalid."},
        {TaskDataWindow::kRadiusId, "lots", "Radius is invalid."},
        {TaskDataWindow::kRadiusId, "100001", "Radius is invalid."},
        // Valid values, but no game takes orders here.
        {TaskDataWindow::kRadiusId, "7", TaskDataWindow::kCannotSave},
    };
    for (const auto& each : cases) {
        // Puts the task's own values back, so each case has a single bad field. Otherwise "soon"
        // would stay in the start field and the radius cases would be refused for their start
        // time.
        window.Revert();
        SetDlgItemText(window, each.id, each.text);
        ModalDialogDriver driver;
        ModalDialogDriver::ShownBox box;
        // The answer is set up before Save, because Save does not return until its box is closed.
        // This function runs while the box is open, copies its texts and then presses OK.
        driver.Then([&](HWND shown) {
            box = {ModalDialogDriver::Caption(shown), ModalDialogDriver::BoxText(shown)};
            // Only the last case, with valid values, is pictured.
            if (std::string(each.text) == "7") {
                platform::test::MessagePump::UntilIdle();
                std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
                platform::test::ScreenCapture::SaveScreen(std::string(CORVANE_SCREENSHOT_DIR) +
                                                          "/task_data_refused_save.png");
            }
            ModalDialogDriver::Press(shown, IDOK);
        });
        EXPECT_FALSE(window.Save()) << each.text;
        EXPECT_EQ(box.caption, "Task Data") << each.text;
        EXPECT_EQ(box.text, each.message) << each.text;
    }
    // Neither the radius nor the start time typed above has reached the task.
    EXPECT_EQ(task->GetFrontage(), 301);
    EXPECT_EQ(task->GetStartTime(), ScenarioFixture::AtMinute(60));
}

TEST_F(TaskDataWindowTest, CancelClosesWithoutSaving) {
    TaskDataWindow::ShowForTask(task, nullptr);
    SetDlgItemText(OnlyWindow(), TaskDataWindow::kRadiusId, "7");
    // The button is clicked by message, so closing goes through the window's own command handling,
    // as it would for a user.
    SendDlgItemMessage(OnlyWindow(), TaskDataWindow::kCancelId, BM_CLICK, 0, 0);
    EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
    EXPECT_EQ(task->GetFrontage(), 301);
}

TEST_F(TaskDataWindowTest, WindowWhoseDialogCannotBeMadeLeavesNoWindowAndNoClaim) {
    // Replaces the template the fixture has just registered with one whose window class does not
    // exist, so creating the dialog fails.
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(),
                                                  int(DataWindowTemplates::kTaskData),
                                                  platform::DialogTemplate{.className = "NoSuchClass"});
    TaskDataWindow::ShowForTask(task, nullptr);
    EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
    // A claim left behind by the failed window would keep the task claimed with nothing open to
    // release it.
    EXPECT_FALSE(TaskClaimRegistry::Instance().IsClaimed(task));
    // The resource table is shared by the whole process, so the real template is put back for
    // whatever runs next.
    DataWindowTemplates::Register();
}

} // namespace
