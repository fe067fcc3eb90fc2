#pragma once

#include "platform/framework/CListCtrl.h"

// A report-style list control whose subclass decides, cell by cell, whether a clicked cell may be
// edited. A press on a cell that may not gets the list's default handling (the selection).
class EditListCtrl : public CListCtrl {
protected:
    virtual bool CanEditCell(int row, int column) = 0;
    // A press on a cell that may be edited. The lists of this program let no cell be edited, so no
    // editor exists: the base does nothing.
    virtual void EditCell(int row, int column);

    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    // The column under a client x, from the columns' widths summed from the left; -1 right of them.
    int ColumnAt(int x) const;
};
