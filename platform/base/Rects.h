#pragma once

// The platform's free functions on rectangles. A null pointer makes a function fail (FALSE).

#include "platform/base/WinTypes.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Negative amounts shrink the rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// Both leave an empty destination (all zero) and return FALSE when there is nothing in common /
// nothing at all.
BOOL IntersectRect(LPRECT destination, const RECT* first, const RECT* second);
BOOL UnionRect(LPRECT destination, const RECT* first, const RECT* second);
BOOL PtInRect(const RECT* rect, POINT point);
// True when the rectangle has no area (right <= left or bottom <= top); also for a null pointer.
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* first, const RECT* second);
