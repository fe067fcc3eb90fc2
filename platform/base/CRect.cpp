/*
 * Edge changes and tests of the rectangle class: the tests, the combinations and the move hand the
 * object to the global function of the same name, while inflating and normalizing change the edges
 * directly.
 */
#include "platform/base/CRect.h"

#include "platform/base/Rects.h"

#include <utility>

BOOL CRect::IsRectEmpty() const {
    // Without the leading :: the name would find this member, not the global function.
    return ::IsRectEmpty(this);
}

BOOL CRect::PtInRect(POINT point) const {
    return ::PtInRect(this, point);
}

BOOL CRect::EqualRect(LPCRECT rect) const {
    return ::EqualRect(this, rect);
}

void CRect::InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::OffsetRect(int dx, int dy) {
    ::OffsetRect(this, dx, dy);
}

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT first, LPCRECT second) {
    return ::IntersectRect(this, first, second);
}

BOOL CRect::UnionRect(LPCRECT first, LPCRECT second) {
    return ::UnionRect(this, first, second);
}
