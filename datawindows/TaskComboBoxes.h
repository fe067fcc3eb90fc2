#pragma once

// The two owner-drawn lists of the task data window: the task types a player may give this way, each
// with its icon, and the five priorities, whose values are their places in the task priority scale.

#include "foundation/controls/EnumComboBoxCtrl.h"

class TaskTypeComboBox : public EnumComboBoxCtrl {
public:
    TaskTypeComboBox();
    // A change of type is the window's business too, so it goes on to the parent after the list took it.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void DrawItemContent(CDC& dc, const RECT& area, const EnumComboEntry& entry) override;
};

class TaskPriorityComboBox : public EnumComboBoxCtrl {
public:
    TaskPriorityComboBox();
};
