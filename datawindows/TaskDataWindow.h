#pragma once

// The task data window: the type, times, priority, radius, aggressiveness and acceptable losses of
// one of the player's tasks, read from the scenario task and saved into the player's game task with
// the same id, so that the change travels to the simulation as an order like any other. One window
// exists per task, kept in a process-wide list in the order of opening.

#include "datawindows/TaskComboBoxes.h"
#include "datawindows/TaskDataValues.h"
#include "foundation/KSObserver.h"
#include "platform/framework/CDialog.h"

#include <vector>

class ScenTask;

class TaskDataWindow : public CDialog, public KSObserver {
public:
    static constexpr int kTypeId = 5047;
    static constexpr int kStartId = 5050;
    static constexpr int kEndId = 5051;
    static constexpr int kDurationId = 5046;
    static constexpr int kHHourId = 5065;
    static constexpr int kPriorityId = 5056;
    static constexpr int kAggressionId = 5053;
    static constexpr int kLossesId = 5060;
    static constexpr int kRadiusId = 5057;
    static constexpr int kRebuildBridgeId = 5357;
    static constexpr int kOkId = 5020;
    static constexpr int kCancelId = 5015;
    static constexpr int kSaveId = 5024;
    static constexpr int kRevertId = 5023;
    static constexpr const char* kCaption = "Task Data";
    static constexpr const char* kCannotSave = "Cannot save task.  Orders cannot be given now.";

    // Opens the task's window, or brings the one open forward; nothing for a null task or when the
    // dialog cannot be made.
    static void ShowForTask(ScenTask* task, CWnd* owner);
    static void CloseAll();
    static const std::vector<TaskDataWindow*>& GetOpenWindows();

    ScenTask& GetTask() const { return *m_task; }
    const TaskDataValues& GetValues() const { return m_values; }

    // Checks the values shown and writes them into the game task; false, with a message and nothing
    // written, when they are refused.
    bool Save();
    void Revert();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ReceiveNotification(std::int32_t code, void* data) override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    TaskDataWindow(ScenTask* task, CWnd* owner);
    bool CreateAndShow();
    void LoadFromTask();
    void ShowRebuildBridge();
    void Refuse(const char* message);

    ScenTask* m_task;
    CWnd* m_owner;
    TaskDataValues m_values;
    TaskTypeComboBox m_type;
    TaskPriorityComboBox m_priority;
};
