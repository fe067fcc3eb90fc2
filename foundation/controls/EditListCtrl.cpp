/*
 * Turns a left press into a row and column and asks the subclass about that cell. A press on an
 * editable cell ends with EditCell and skips the default handling, so it does not select.
 */
#include "foundation/controls/EditListCtrl.h"

void EditListCtrl::EditCell(int, int) {}

int EditListCtrl::ColumnAt(int x) const {
    int right = 0;
    LVCOLUMN column{LVCF_WIDTH, 0, 0, nullptr, 0, 0};
    // GetColumn fails past the last column, which ends the loop. With widths 50 and 30, x 49 is
    // column 0, 50 is column 1 and 80 gives -1.
    for (int index = 0; GetColumn(index, &column); ++index) {
        right += column.cx;
        if (x < right)
            return index;
    }
    return -1;
}

void EditListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    const int row = HitTest(point);
    const int column = row >= 0 ? ColumnAt(point.x) : -1;
    if (column >= 0 && CanEditCell(row, column)) {
        EditCell(row, column);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}
