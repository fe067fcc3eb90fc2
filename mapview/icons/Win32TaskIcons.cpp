/*
 * Picks a task icon's cell from its column index and flags word, and draws it whole, with a
 * highlight frame or cropped for use inside a unit symbol. GetCellRect returns an empty rectangle
 * for a combination that is not on the sheet, and both icon methods then draw nothing.
 */
#include "mapview/icons/Win32TaskIcons.h"

#include "mapview/icons/GameIconsDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"

namespace {

// A one-pixel rectangle outline, inset nothing: the pixels of the rectangle's own border.
void OutlineRect(CDC* dc, const CRect& rect, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* before = dc->SelectObject(&pen);
    // The corners lie on the border pixels themselves, so right and bottom are inclusive here,
    // unlike in a CRect used for filling. The fifth point closes the outline.
    const POINT corners[5] = {{rect.left, rect.top},
                              {rect.right, rect.top},
                              {rect.right, rect.bottom},
                              {rect.left, rect.bottom},
                              {rect.left, rect.top}};
    dc->Polyline(corners, 5);
    // The pen must be out of the context before it is destroyed at the end of the function.
    dc->SelectObject(before);
}

} // namespace

Win32TaskIcons::Win32TaskIcons() : GameIcons(kSheetResource) {}

Win32TaskIcons& Win32TaskIcons::Instance() {
    static Win32TaskIcons icons;
    return icons;
}

// Flags 9 is style 1, selected: 1 * 2 + 1 = row 3. Bit 4 does not affect the row. Flags 12 gives
// row 9, past the last, so GetCellRect returns an empty cell.
int Win32TaskIcons::GetRow(int flags) {
    return (flags & 7) * 2 + ((flags / 8) & 1);
}

CRect Win32TaskIcons::GetCellRect(int index, int flags) {
    const int row = GetRow(flags);
    if (row >= kRows || index < 0 || index >= kColumns)
        return CRect(0, 0, 0, 0);
    return CRect(index * kPitchX, row * kPitchY, index * kPitchX + kCellWidth, row * kPitchY + kCellHeight);
}

void Win32TaskIcons::DrawIcon(CDC* dc, CPoint point, int index, int flags) {
    const CRect cell = GetCellRect(index, flags);
    if (cell.IsRectEmpty())
        return;
    if (flags & kHighlightFlag) {
        // One less than the cell size because OutlineRect includes its right and bottom. At (10,
        // 10) the icon covers x 10 to 24, and the green frame runs from 9 to 25, just outside it.
        const CRect at(point.x, point.y, point.x + kCellWidth - 1, point.y + kCellHeight - 1);
        OutlineRect(dc, CRect(at.left - 1, at.top - 1, at.right + 1, at.bottom + 1), RGB(0, 255, 0));
        OutlineRect(dc, CRect(at.left - 2, at.top - 2, at.right + 2, at.bottom + 2), RGB(0, 0, 0));
    }
    GameIconsDC(*this).DrawTransparent(cell, dc, point.x, point.y);
}

void Win32TaskIcons::DrawInnerIcon(CDC* dc, CPoint point, int index, int flags) {
    const CRect cell = GetCellRect(index, flags);
    if (cell.IsRectEmpty())
        return;
    // The crop leaves 11 × 10 pixels, and its own top-left corner lands on the point.
    GameIconsDC(*this).DrawTransparent(CRect(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 4),
                                       dc, point.x, point.y);
}

void Win32TaskIcons::DrawCellOutline(CDC* dc, CPoint point) {
    OutlineRect(dc, CRect(point.x, point.y, point.x + kCellWidth, point.y + kCellHeight), RGB(0, 255, 255));
}
