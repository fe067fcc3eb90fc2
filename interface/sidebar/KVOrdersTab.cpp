/*
 * Connects the tool buttons with the program's tool state in both directions. A press arrives as a
 * notification and sets a tool in ToolState; the palette callbacks then select and enable the
 * buttons to match. Reattach is the exception: it edits the game plan itself, under the model
 * lock, and announces the change afterwards.
 */
#include "interface/sidebar/KVOrdersTab.h"

#include "game/GameDocument.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolNotice.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/sidebar/KVToolButton.h"
#include "scenario/forces/ScenForceGroup.h"
#include "wgui/controls/WGNotification.h"

namespace {

// Four columns of 30 take 120 pixels, leaving 2 before the right-hand column; twelve buttons make
// three rows of 24, ending at 72, where Reattach begins.
constexpr int kTaskButtonWidth = 30;
constexpr int kTaskButtonHeight = 24;
constexpr int kTaskButtonColumns = 4;
constexpr int kColumnLeft = 122;
constexpr int kColumnRight = 181;
// The four rows share 90 pixels, and three gaps of 2 bring the column to the tab's height of 96.
constexpr int kColumnHeight = 90;
constexpr int kColumnGap = 2;
// The modification level of a task whose forces changed.
constexpr int32_t kForcesChanged = 5;

// Row n's share of the column: the column's height split in four as evenly as whole pixels allow.
int RowHeight(int row) {
    // Subtracting rounded edges loses no pixel: the rows come out as 22, 23, 22 and 23, which add
    // up to 90, where 90 / 4 for each would give 88.
    return (row + 1) * kColumnHeight / 4 - row * kColumnHeight / 4;
}

} // namespace

CRect KVOrdersTab::RightColumnRect(int row) {
    // Row 2 starts at 22 + 2 + 23 + 2 = 49 and ends at 71.
    int top = 0;
    for (int above = 0; above < row; ++above)
        top += RowHeight(above) + kColumnGap;
    return CRect(kColumnLeft, top, kColumnRight, top + RowHeight(row));
}

void KVOrdersTab::Create(int x, int y, WGContainerControl* parent) {
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    CreateTaskButtons();
    m_reattach = WGButtonControl::New(CRect(0, 72, 120, 96), this, "Reattach", kReattachId);
    m_reattach->Enable(false);
    CreateRightColumn();
    // Attaching comes last because the palette callbacks use the button pointers without a null
    // check.
    AttachToDocument();
}

void KVOrdersTab::CreateTaskButtons() {
    for (int index = 0; index < kTaskButtonCount; ++index) {
        const int left = index % kTaskButtonColumns * kTaskButtonWidth;
        const int top = index / kTaskButtonColumns * kTaskButtonHeight;
        // All task buttons share the id UINT(-1); a press is told apart by the button's tool id,
        // which is its task type.
        m_taskButtons[size_t(index)] = new KVTaskToolButton(kTaskTypes[size_t(index)]);
        m_taskButtons[size_t(index)]->Create(
            CRect(left, top, left + kTaskButtonWidth, top + kTaskButtonHeight), this, UINT(-1));
    }
}

void KVOrdersTab::CreateRightColumn() {
    m_cancel = new KVCancelToolButton;
    m_cancel->Create(RightColumnRect(0), this, "", kCancelId);
    m_airStrike = new KVAirStrikeButton;
    m_airStrike->Create(RightColumnRect(1), this, kAirStrikeId);
    GameDocument* game = ToolModelLock::GetGame();
    m_airStrike->SetSide(game ? game->GetLocalSide() : nullptr);
    m_lineOfSight = new KVToolButton(kToolLOS, "Line of sight", "LOS");
    m_lineOfSight->Create(RightColumnRect(2), this, kLineOfSightId);
    m_threats = new KVToolButton(kToolUnitToUnitLOS, "Locate Threats", "Threats");
    m_threats->Create(RightColumnRect(3), this, kThreatsId);
}

void KVOrdersTab::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    if (code == kWGNotify_Command && id == kCancelId) {
        ToolState::SetTool(kToolArrow);
    } else if (code == kWGNotify_Command && id == kReattachId) {
        Reattach();
    } else if (code == kWGNotify_RadioButtonSelected &&
               (id == kAirStrikeId || id == kLineOfSightId || id == kThreatsId)) {
        ToolState::SetTool(static_cast<KVToolButton*>(sender)->GetToolId());
    } else if (code == kWGNotify_RadioButtonSelected && id == UINT(-1)) {
        // Here the tool id is a task type, not a tool, hence the separate call. The cast relies on
        // no other radio button in this tab having the id UINT(-1).
        ToolState::SetNewTaskTool(static_cast<KVTaskToolButton*>(sender)->GetToolId());
    } else if (code == KVTaskToolButton::kNotifyRefused) {
        ToolNotice::Refuse(ToolSelections::Instance().TaskRefusal());
    } else {
        WGContainerControl::ReceiveNotification(code, sender);
    }
}

void KVOrdersTab::EnableTools(int32_t toolId, bool enable) {
    // Only the task buttons, as a group, and the air strike button can be switched here; other
    // tool ids are ignored.
    if (toolId == kTaskTools) {
        for (KVTaskToolButton* button : m_taskButtons)
            button->Enable(enable);
    } else if (toolId == kAirStrikeTool) {
        m_airStrike->Enable(enable);
    }
}

void KVOrdersTab::ShowCurrentTool(int32_t toolId, int32_t taskType) {
    // The task types are distinct, so at most one task button is selected, and none unless the
    // tool is the new task tool.
    for (KVTaskToolButton* button : m_taskButtons)
        button->Select(toolId == kToolNewTask && button->GetToolId() == taskType);
    m_airStrike->Select(toolId == kToolAirStrike);
    m_lineOfSight->Select(toolId == kToolLOS);
    m_threats->Select(toolId == kToolUnitToUnitLOS);
    // Cancel is enabled just while one of this tab's own tools is current, as there is otherwise
    // nothing here to cancel.
    m_cancel->Enable(toolId == kToolNewTask || toolId == kToolAirStrike || toolId == kToolLOS ||
                     toolId == kToolUnitToUnitLOS);
    Invalidate();
}

void KVOrdersTab::EnableReattach(bool enable) {
    m_reattach->Enable(enable);
}

// The force's own task goes and its forces join the formation's task; a force without a task of its
// own brings back the part of the plan it heads that no task holds.
void KVOrdersTab::Reattach() {
    GameDocument* game = ToolModelLock::GetGame();
    if (!game)
        return;
    {
        // The lock lives until the end of this block, covering both the lookup and the edit, and
        // is gone before the notification below. The early return releases it too and leaves the
        // plan as it was.
        ToolModelLock model;
        ScenRealForce* force = SoleSelectedOwnForce();
        GamePlan& plan = game->GetGamePlan();
        GameTask* own = nullptr;
        GameTask* formation = nullptr;
        if (!force || !plan.FindTasksForForce(force, own, formation))
            return;
        if (own) {
            // The merge must precede the deletion, since it reads the group of the task being
            // deleted.
            formation->GetForceGroup().Merge(own->GetForceGroup());
            plan.DeleteTask(own);
        } else {
            CKepPtr<ScenForceGroup> untasked = new ScenForceGroup;
            plan.GetMasterGroup().ExtractSubGroup(force, *untasked);
            // Forces that already belong to a task are taken out first, so the merge cannot pull
            // them into a second one. If the force heads three units and another task holds one,
            // two join the formation.
            for (const auto& task : plan.GetTasks())
                untasked->Remove(task->GetForceGroup());
            formation->GetForceGroup().Merge(*untasked);
        }
        formation->SetModified(kForcesChanged);
    }
    game->NotifyOrdersChanged();
    EnableReattach(false);
}
