#pragma once

// Task-type icons from the task sheet (bitmap resource 4012, 447 × 153): 15 × 16 cells on a 16 × 17
// pitch, the column the icon (task types 0 to 26, 27 a point on the way), the row from a flags word:
// its low three bits choose the style (two rows each), bit 3 the selected row of the pair, and bit 4
// asks for a highlight frame. One object for the program.

#include "mapview/icons/GameIcons.h"
#include "platform/base/CRect.h"

class CDC;

class Win32TaskIcons : public GameIcons {
public:
    static constexpr UINT kSheetResource = 4012;
    static constexpr int kSheetWidth = 447;
    static constexpr int kSheetHeight = 153;
    static constexpr int kColumns = 28;
    static constexpr int kRows = 9;
    static constexpr int kCellWidth = 15;
    static constexpr int kCellHeight = 16;
    static constexpr int kPitchX = 16;
    static constexpr int kPitchY = 17;
    static constexpr int kSelectedFlag = 8;
    static constexpr int kHighlightFlag = 16;

    Win32TaskIcons();

    static Win32TaskIcons& Instance();

    static int GetRow(int flags);
    // Empty for a row past the sheet's last.
    static CRect GetCellRect(int index, int flags);

    void DrawIcon(CDC* dc, CPoint point, int index, int flags);
    // The cell inset by 2 on the left, top and right and by 4 at the bottom, for inside unit symbols.
    void DrawInnerIcon(CDC* dc, CPoint point, int index, int flags);
    static void DrawCellOutline(CDC* dc, CPoint point);
};
