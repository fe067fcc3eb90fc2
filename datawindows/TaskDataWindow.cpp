/*
 * Runs modeless windows that each edit one task. ShowForTask creates a window on the heap, lists
 * it and claims its task; PostNcDestroy undoes all three, so an open window is closed through
 * DestroyWindow and must not be touched afterwards. Values flow from the scenario task into
 * m_values and through DoDataExchange to the controls and back. Save checks them before anything
 * reaches the game task.
 */
#include "datawindows/TaskDataWindow.h"

#include "datawindows/DataWindowList.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/TaskClaimRegistry.h"
#include "game/GameDocument.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32ScenarioDocument.h"
#include "interface/ToolModelLock.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "scenario/core/TaskPriorityScale.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {

std::vector<TaskDataWindow*>& OpenTaskWindows() {
    return OpenWindowList<TaskDataWindow>();
}

// A name's place is the band index held in aggressionIndex and lossesIndex, so the order must
// follow the band tables: Medium is index 2.
constexpr const char* kLevelNames[] = {"Max", "High", "Medium", "Low", "Minimum"};

void FillLevels(HWND combo) {
    for (const char* name : kLevelNames)
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

// The drawings of the player's orders follow the changed game task.
void RefreshAnimatedTasks(const ScenarioDocument& document, GameTask& task) {
    if (GameAnimGameTaskHandler* handler = document.GetGameTaskHandler())
        handler->OnTaskChanged(&task);
}

} // namespace

const std::vector<TaskDataWindow*>& TaskDataWindow::GetOpenWindows() {
    return OpenTaskWindows();
}

void TaskDataWindow::ShowForTask(ScenTask* task, CWnd* owner) {
    RegisterCloseAllOnce<&TaskDataWindow::CloseAll>();
    for (TaskDataWindow* open : OpenTaskWindows())
        if (open->m_task == task) {
            // Read before ShowWindow, which would make the answer true in either case. A window
            // that was visible already is activated explicitly.
            const bool wasVisible = open->IsWindowVisible();
            open->ShowWindow(SW_SHOW);
            if (wasVisible)
                ::SetActiveWindow(open->m_hWnd);
            return;
        }
    if (!task)
        return;
    auto* window = new TaskDataWindow(task, owner);
    // Listed before creation, because both failure checks use the list to tell a window that was
    // never made from one that has already deleted itself.
    OpenTaskWindows().push_back(window);
    if (!window->CreateAndShow() && std::ranges::find(OpenTaskWindows(), window) != OpenTaskWindows().end()) {
        // Never made: it must neither stay listed nor keep its claim (the claim went in CreateAndShow).
        // A dialog destroyed while it was being made has gone from the list and deleted itself already.
        std::erase(OpenTaskWindows(), window);
        delete window;
    }
}

void TaskDataWindow::CloseAll() {
    // Each DestroyWindow removes its window from the list through PostNcDestroy, so the loop takes
    // the front anew instead of keeping an iterator that the removal would invalidate.
    while (!OpenTaskWindows().empty())
        OpenTaskWindows().front()->DestroyWindow();
}

TaskDataWindow::TaskDataWindow(ScenTask* task, CWnd* owner) : m_task(task), m_owner(owner) {
    // The window opens whatever the claim answers.
    TaskClaimRegistry::Instance().Claim(task);
}

bool TaskDataWindow::CreateAndShow() {
    LoadFromTask();
    if (!Create(DataWindowTemplates::kTaskData, m_owner)) {
        // If the dialog was destroyed during creation, PostNcDestroy has released the claim and
        // deleted this object. The search compares only the pointer value, so m_task is read only
        // while the object still exists.
        if (std::ranges::find(OpenTaskWindows(), this) != OpenTaskWindows().end())
            TaskClaimRegistry::Instance().Release(m_task);
        return false;
    }
    ShowWindow(SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Attached only once the window exists, since a kTaskDeleted notification answers with
    // DestroyWindow.
    m_task->Attach(this);
    return true;
}

void TaskDataWindow::LoadFromTask() {
    // The lock lives until the end of the function and so spans the whole read.
    ToolModelLock lock;
    m_values.LoadFromTask(*m_task);
}

BOOL TaskDataWindow::OnInitDialog() {
    // The combo boxes are subclassed and filled before the base call, because that call, as in
    // MFC, runs DoDataExchange, which selects entries in them. ShowRebuildBridge comes after it,
    // as it reads the type then selected.
    m_type.SubclassWindow(::GetDlgItem(m_hWnd, kTypeId));
    m_priority.SubclassWindow(::GetDlgItem(m_hWnd, kPriorityId));
    FillLevels(::GetDlgItem(m_hWnd, kAggressionId));
    FillLevels(::GetDlgItem(m_hWnd, kLossesId));
    CDialog::OnInitDialog();
    ShowRebuildBridge();
    return TRUE;
}

void TaskDataWindow::DoDataExchange(CDataExchange* exchange) {
    DDX_EnumComboBox(exchange, kTypeId, m_values.type);
    CString start(m_values.start);
    CString hHour(m_values.hHour);
    CString end(m_values.end);
    CString duration(m_values.duration);
    DDX_Text(exchange, kStartId, start);
    DDX_Text(exchange, kHHourId, hHour);
    DDX_Text(exchange, kEndId, end);
    DDX_Text(exchange, kDurationId, duration);
    // Duration is exchanged for display only; an edit of it is not taken over.
    if (exchange->m_bSaveAndValidate) {
        m_values.start = start.GetString();
        m_values.hHour = hHour.GetString();
        m_values.end = end.GetString();
        // The list's value is an index into the five-step scale. With the list disabled or without
        // a valid choice, the priority loaded earlier stays.
        if (m_priority.IsWindowEnabled() && m_priority.GetValue() >= 0 && m_priority.GetValue() < 5)
            m_values.priority = kTaskPriorityScale[size_t(m_priority.GetValue())];
    } else {
        // A priority between two steps of the scale shows as the nearest one.
        m_priority.SetValue(PickNearestOfFive(m_values.priority));
    }
    DDX_CBIndex(exchange, kAggressionId, m_values.aggressionIndex);
    DDX_CBIndex(exchange, kLossesId, m_values.lossesIndex);
    // The exchange works on a local copy, so reading the controls leaves m_values.rebuildBridge as
    // it was.
    int rebuild = m_values.rebuildBridge ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(exchange, kRebuildBridgeId, rebuild);
    // Last, so that a radius that is no number leaves every other value read.
    DDX_Text(exchange, kRadiusId, m_values.radius);
}

void TaskDataWindow::ShowRebuildBridge() {
    const HWND check = ::GetDlgItem(m_hWnd, kRebuildBridgeId);
    // A game task keeps no such flag, so in a game the box shows the scenario task's and cannot change.
    ::EnableWindow(check, FALSE);
    ::ShowWindow(check, m_type.GetValue() == kTaskSecureBridge ? SW_SHOW : SW_HIDE);
}

void TaskDataWindow::Refuse(const char* message) {
    ::MessageBox(m_hWnd, message, kCaption, MB_OK | MB_ICONERROR);
}

bool TaskDataWindow::Save() {
    // A failed exchange is turned into a radius outside 0 to 100000, so IsRadiusValid refuses it
    // below. The times are checked first, so a bad time is reported ahead of a bad radius.
    if (!UpdateData(TRUE))
        m_values.radius = -1;
    TaskDataValues::Times times;
    if (const std::string refusal = m_values.CheckTimes(times); !refusal.empty()) {
        Refuse(refusal.c_str());
        return false;
    }
    if (!m_values.IsRadiusValid()) {
        Refuse("Radius is invalid.");
        return false;
    }
    // One refusal covers three cases: the current document is not a game, the game takes no orders
    // now, or its plan has no task for this one. Past the check below, game is not null either.
    auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
    GameTask* gameTask =
        game && game->CanGiveOrders() ? game->GetGamePlan().FindTaskForScenTask(*m_task) : nullptr;
    if (!gameTask) {
        Refuse(kCannotSave);
        return false;
    }
    // The first write, reached only after every check has passed. The notifications follow it, so
    // that those told find the new values in place.
    m_values.SaveInto(*gameTask, times);
    RefreshAnimatedTasks(*game, *gameTask);
    gameTask->NotifyChanged();
    game->NotifyOrdersChanged();
    if (const Win32ScenarioDocument* views = Win32ScenarioDocument::GetCurrent())
        views->InvalidateAllViews();
    return true;
}

void TaskDataWindow::Revert() {
    // Drops unsaved edits by reading the scenario task again, not the game task that Save writes.
    LoadFromTask();
    UpdateData(FALSE);
    ShowRebuildBridge();
}

BOOL TaskDataWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The window's own button ids are not IDOK and IDCANCEL, so the handlers are called from here.
    if (code == BN_CLICKED && id == kOkId) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kCancelId) {
        OnCancel();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kSaveId) {
        Save();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kRevertId) {
        Revert();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == kTypeId) {
        CDialog::OnCommand(wParam, lParam);
        // Leaving the bridge type clears both the flag and its box. Choosing that type again
        // therefore shows the box unchecked until Revert reloads the task.
        if (m_type.GetValue() != kTaskSecureBridge) {
            m_values.rebuildBridge = false;
            ::CheckDlgButton(m_hWnd, kRebuildBridgeId, BST_UNCHECKED);
        }
        ShowRebuildBridge();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void TaskDataWindow::OnOK() {
    // A refused save leaves the window open with the typed values, so that they can be corrected.
    if (Save())
        DestroyWindow();
}

void TaskDataWindow::OnCancel() {
    LoadFromTask();
    // A modeless dialog has to be destroyed; the base handler, as in MFC, would only end a modal
    // one.
    DestroyWindow();
}

void TaskDataWindow::ReceiveNotification(std::int32_t code, void*) {
    // Goes straight to DestroyWindow and not through OnCancel, which would read the deleted task
    // again.
    if (code == ScenTask::kTaskDeleted)
        DestroyWindow();
}

void TaskDataWindow::PostNcDestroy() {
    std::erase(OpenTaskWindows(), this);
    TaskClaimRegistry::Instance().Release(m_task);
    // Must stay last: the two steps above still use the object.
    delete this;
}
