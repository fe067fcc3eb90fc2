/*
 * Finds a crossing icon's cell on the strip and draws it transparently, or draws nothing for an
 * unknown kind.
 */
#include "mapview/icons/Win32CrossingPointIcons.h"

#include "mapview/icons/GameIconsDC.h"

Win32CrossingPointIcons::Win32CrossingPointIcons() : GameIcons(kStripResource) {}

Win32CrossingPointIcons& Win32CrossingPointIcons::Instance() {
    static Win32CrossingPointIcons icons;
    return icons;
}

CRect Win32CrossingPointIcons::GetCellRect(int kind, bool prepared) {
    if (kind < 0 || kind >= kKindCount)
        return CRect();
    // Prepared kind 2 starts at 2 * 17 + 85 = 119. Kind 0 is not shifted, as 85 is the plain cell
    // of kind 5.
    const int left = kind * kCellPitch + (prepared && kind != 0 ? kPreparedShift : 0);
    return CRect(left, 0, left + kCellSize, kCellSize);
}

void Win32CrossingPointIcons::DrawIcon(CDC* dc, CPoint point, int kind, bool prepared) {
    const CRect cell = GetCellRect(kind, prepared);
    if (!cell.IsRectEmpty())
        GameIconsDC(*this).DrawTransparent(cell, dc, point.x, point.y);
}
