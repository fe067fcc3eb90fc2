/*
 * Does rectangle arithmetic on the caller's structures and keeps no state. IsRectEmpty settles
 * what counts as empty for IntersectRect and UnionRect, which finish reading their sources before
 * they write, so the destination may be one of the sources.
 */
#include "platform/base/Rects.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    // Opposite edges move apart, so the width changes by twice dx: 10 to 20 with dx 3 becomes 7 to
    // 23. With dx -6 it becomes 16 to 14, which IsRectEmpty reports as empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT destination, const RECT* first, const RECT* second) {
    if (!destination || !first || !second)
        return FALSE;
    // The larger of the near edges and the smaller of the far ones bound the shared part: 0 to 10
    // and 5 to 15 share 5 to 10. Rectangles that merely touch, 0 to 10 and 10 to 20, give 10 to
    // 10, which is empty.
    const RECT common{std::max(first->left, second->left), std::max(first->top, second->top),
                      std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    if (IsRectEmpty(&common)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = common;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* first, const RECT* second) {
    if (!destination || !first || !second)
        return FALSE;
    // An empty rectangle must not take part in the minimum and maximum below: an all-zero one
    // joined with 50 to 60 would stretch the result to 0 to 60.
    const bool firstEmpty = IsRectEmpty(first);
    const bool secondEmpty = IsRectEmpty(second);
    if (firstEmpty && secondEmpty) {
        SetRectEmpty(destination);
        return FALSE;
    }
    if (firstEmpty || secondEmpty) {
        *destination = firstEmpty ? *second : *first;
        return TRUE;
    }
    *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                        std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    // The far edges are outside, so a point on the border of two adjoining rectangles belongs to
    // one of them.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* first, const RECT* second) {
    return first && second && first->left == second->left && first->top == second->top &&
           first->right == second->right && first->bottom == second->bottom;
}
