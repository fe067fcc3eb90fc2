/*
 * Draws classic control borders, button faces and focus outlines with system colours. DrawEdge
 * nests up to two one-pixel rings from DrawRing, and DrawFrameControl uses it for raised faces.
 * The brushes come from GetSysColorBrush and belong to the system, so none is deleted here.
 */
#include "platform/base/Rects.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/window/User.h"

#include <algorithm>

namespace {

// One ring of a border: light on the top and left, dark on the bottom and right for a raised ring.
void DrawRing(HDC dc, RECT& rect, int lightColour, int darkColour) {
    const HBRUSH light = GetSysColorBrush(lightColour);
    const HBRUSH dark = GetSysColorBrush(darkColour);
    // Top and left stop one pixel short, leaving the top-right and bottom-left corners to the dark
    // sides. The rectangle then shrinks by one pixel all round, so the next ring falls inside this
    // one.
    const RECT top{rect.left, rect.top, rect.right - 1, rect.top + 1};
    const RECT left{rect.left, rect.top, rect.left + 1, rect.bottom - 1};
    const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
    const RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    FillRect(dc, &bottom, dark);
    FillRect(dc, &right, dark);
    InflateRect(&rect, -1, -1);
}

// The face of a frame control: raised, or sunken one ring deep when pushed, filled with the face colour.
void DrawButtonFace(HDC dc, RECT area, bool pushed) {
    // Both branches take two pixels off each side, so the face keeps its size when pushed. The
    // area is a copy: the caller's rectangle stays whole for the arrow.
    if (pushed) {
        FrameRect(dc, &area, GetSysColorBrush(COLOR_3DDKSHADOW));
        InflateRect(&area, -1, -1);
        FrameRect(dc, &area, GetSysColorBrush(COLOR_3DSHADOW));
        InflateRect(&area, -1, -1);
    } else {
        DrawEdge(dc, &area, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

// A solid triangle pointing down, centred, a third of the smaller side high.
void DrawDownArrow(HDC dc, const RECT& area, bool pushed) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // For an area 16 wide and 18 high, 16 / 3 gives 5 rows, 9, 7, 5, 3 and 1 pixels wide. Pushing
    // moves the arrow one pixel right and down.
    const int rows = std::max(1, std::min(width, height) / 3);
    const int offset = pushed ? 1 : 0;
    const int centreX = area.left + width / 2 + offset;
    const int top = area.top + (height - rows) / 2 + offset;
    const HBRUSH arrow = GetSysColorBrush(COLOR_BTNTEXT);
    for (int row = 0; row < rows; ++row) {
        const int half = rows - 1 - row;
        const RECT line{centreX - half, top + row, centreX + half + 1, top + row + 1};
        FillRect(dc, &line, arrow);
    }
}

} // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!dc || !rect)
        return FALSE;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH)) {
        DrawButtonFace(dc, *rect, pushed);
        return TRUE;
    }
    // The low four bits hold a number, not flags: a plain bit test would also take the right arrow
    // (3) for the down arrow (1).
    if (type == DFC_SCROLL && (state & 0xF) == DFCS_SCROLLDOWN) {
        DrawButtonFace(dc, *rect, pushed);
        DrawDownArrow(dc, *rect, pushed);
        return TRUE;
    }
    return FALSE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    if (!dc || !rect || (flags & BF_RECT) != BF_RECT)
        return FALSE;
    RECT ring = *rect;
    // The outer ring must come first, since it shrinks the rectangle for the inner one. With no
    // outer style the inner ring lies on the edge itself; if raised and sunken are both given,
    // raised wins.
    if (edge & BDR_RAISEDOUTER)
        DrawRing(dc, ring, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        DrawRing(dc, ring, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        DrawRing(dc, ring, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
    else if (edge & BDR_SUNKENINNER)
        DrawRing(dc, ring, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    if (flags & BF_ADJUST)
        *rect = ring;
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return FALSE;
    // A dot where the distance from the top-left corner is even; each outline pixel once.
    const auto dot = [dc, rect](LONG x, LONG y) {
        if ((x - rect->left + y - rect->top) % 2 == 0)
            PatBlt(dc, x, y, 1, 1, DSTINVERT);
    };
    const LONG right = rect->right - 1;
    const LONG bottom = rect->bottom - 1;
    for (LONG x = rect->left; x <= right; ++x) {
        dot(x, rect->top);
        // Inverting a pixel twice restores it, so in a rectangle one pixel high or wide a second
        // pass would wipe out the dots. For the same reason the loop down the sides leaves out the
        // corner rows. Drawing the same rectangle again removes the outline.
        if (bottom != rect->top)
            dot(x, bottom);
    }
    for (LONG y = rect->top + 1; y < bottom; ++y) {
        dot(rect->left, y);
        if (right != rect->left)
            dot(right, y);
    }
    return TRUE;
}
