/*
 * Supplies two combo boxes with fixed tables that pair a stored value with its text. Each
 * constructor hands its table and length to EnumComboBoxCtrl, which runs the list. The type list
 * adds an icon to each row and shares its selection changes with the parent window.
 */
#include "datawindows/TaskComboBoxes.h"

#include "mapview/icons/Win32TaskIcons.h"
#include "platform/framework/CDC.h"
#include "scenario/core/TaskPriorityScale.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <array>

namespace {

const std::array<EnumComboEntry, 4> kTaskTypeEntries{{
    {kTaskDefend, kTaskTypeNames[kTaskDefend]},
    {kTaskSecure, kTaskTypeNames[kTaskSecure]},
    {kTaskSecureBridge, kTaskTypeNames[kTaskSecureBridge]},
    {kTaskDenyBridge, kTaskTypeNames[kTaskDenyBridge]},
}};

constexpr std::array<EnumComboEntry, 5> kPriorityEntries{{
    {0, "Max"},
    {1, "High"},
    {2, "Medium"},
    {3, "Low"},
    {4, "Minimum"},
}};

// Width of the icon as well as its height: the text begins at 19, one pixel past an icon that
// covers 2 to 18.
constexpr int kIconSize = 16;

} // namespace

TaskTypeComboBox::TaskTypeComboBox()
    : EnumComboBoxCtrl(kTaskTypeEntries.data(), int(kTaskTypeEntries.size())) {
    m_itemHeight = 16;
    m_separatorHeight = 8;
    m_editHeight = 16;
}

BOOL TaskTypeComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const BOOL taken = EnumComboBoxCtrl::OnChildNotify(message, wParam, lParam, result);
    // FALSE marks the message as not consumed; TaskDataWindow::OnCommand needs it to show or hide
    // the rebuild box.
    if (taken && message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE)
        return FALSE;
    return taken;
}

void TaskTypeComboBox::DrawItemContent(CDC& dc, const RECT& area, const EnumComboEntry& entry) {
    const int itemHeight = area.bottom - area.top;
    // Centres the icon: a row 20 high puts it (20 - 16) / 2 = 2 below the top.
    Win32TaskIcons::Instance().DrawIcon(&dc, CPoint(area.left + 2, area.top + (itemHeight - kIconSize) / 2),
                                        entry.value, 0);
    RECT text{area.left + 19, area.top + 2, area.right, area.bottom};
    dc.DrawText(entry.text, -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

TaskPriorityComboBox::TaskPriorityComboBox()
    : EnumComboBoxCtrl(kPriorityEntries.data(), int(kPriorityEntries.size())) {
    SetValue(PickNearestOfFive(ScenTaskPriority::kMedium));
}
