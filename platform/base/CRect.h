/*
 * Points, sizes and rectangles with arithmetic between them. Adding a point or a size to a
 * rectangle moves it, while adding a pointer to a rectangle pushes its four sides outward by
 * separate amounts. The rectangle's binary operators copy the left operand and apply the compound
 * form, which in turn calls OffsetRect, InflateRect, DeflateRect, IntersectRect or UnionRect, so a
 * change to one of those reaches the operators built on it. The sums are not checked for overflow.
 */
#pragma once

// The framework's geometry classes. Each derives from its platform structure, so that one passes
// wherever a POINT, SIZE or RECT (or a pointer to one) is expected. Unlike the framework, the default
// constructors give zeros.

#include "platform/base/WinTypes.h"

// CPoint's operators return these two by value, so their bodies wait until the end of the file,
// where both classes are complete.
class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    // Not explicit, so a plain POINT converts wherever a CPoint is wanted, without a cast.
    CPoint(POINT point) : POINT(point) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // From a message parameter: signed x in the low word, signed y in the high word.
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(packed))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(packed)))} {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int newX, int newY) {
        x = newX;
        y = newY;
    }

    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    CPoint& operator+=(SIZE size) {
        Offset(size);
        return *this;
    }
    CPoint& operator-=(SIZE size) {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    CPoint& operator+=(POINT point) {
        Offset(point);
        return *this;
    }
    CPoint& operator-=(POINT point) {
        Offset(-point.x, -point.y);
        return *this;
    }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size, while their sum stays a point: (5, 7) - (2, 3) gives
    // 3 by 4.
    CSize operator-(POINT point) const;
    CPoint operator-() const { return CPoint(-x, -y); }
    CRect operator+(const RECT& rect) const;
    // Gives the rectangle moved back by this point, despite the order of the operands: (2, 3) -
    // {10, 10, 20, 20} is {8, 7, 18, 17}.
    CRect operator-(const RECT& rect) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int width, int height) : SIZE{width, height} {}
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT point) : SIZE{point.x, point.y} {}

    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    CSize& operator+=(SIZE size) {
        cx += size.cx;
        cy += size.cy;
        return *this;
    }
    CSize& operator-=(SIZE size) {
        cx -= size.cx;
        cy -= size.cy;
        return *this;
    }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
    CRect operator+(const RECT& rect) const;
    CRect operator-(const RECT& rect) const;
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // Reads through the pointer unchecked, so it must not be null; CopyRect passes its argument
    // here too.
    CRect(LPCRECT rect) : RECT(*rect) {}
    // The far edges are the corner plus the size: (10, 20) with 30 by 40 gives {10, 20, 40, 60}.
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative while left lies beyond right; call NormalizeRect first where the edges may be
    // reversed.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // References into the rectangle, as the framework gives them, so that code can pass
    // &rect.TopLeft() to functions that convert points in place.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // Relies on right and bottom lying side by side in RECT, in the order of a point's x and y.
    // Writing through the reference moves this corner alone, so the size changes with it.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The division drops a half toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // The pointer refers to this object itself, so a function that writes through it changes the
    // rectangle, and it must not be kept longer than the rectangle lives.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const;
    // Asks for four zero edges, not merely for no area: {5, 5, 5, 5} has no area but is not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const;
    BOOL EqualRect(LPCRECT rect) const;

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) { *this = CRect(topLeft, bottomRight); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rect) { *this = CRect(rect); }

    // Both opposite sides move, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7
    // to 23.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The rectangle pointed to holds an amount for each side here, not a position.
    void InflateRect(LPCRECT amounts) {
        InflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
    }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT amounts) {
        DeflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
    }
    // Nothing stops the sides from crossing: 0 to 10 deflated by 6 on both sides becomes 6 to 4, a
    // width of -2.
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int dx, int dy);
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Shifts both vertical edges by the same distance, which keeps the width: 10 to 30 moved to x
    // = 15 becomes 15 to 35.
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    // Swaps the edges where left > right or top > bottom.
    void NormalizeRect();

    // Both store an empty rectangle and return FALSE when the result has no area.
    BOOL IntersectRect(LPCRECT first, LPCRECT second);
    BOOL UnionRect(LPCRECT first, LPCRECT second);

    bool operator==(const RECT& other) const { return EqualRect(&other) != FALSE; }
    CRect& operator+=(POINT point) {
        OffsetRect(point);
        return *this;
    }
    CRect& operator+=(SIZE size) {
        OffsetRect(size);
        return *this;
    }
    // A CRect operand converts to this pointer, so adding one rectangle to another inflates by its
    // edges; |= is the operator that joins them.
    CRect& operator+=(LPCRECT amounts) {
        InflateRect(amounts);
        return *this;
    }
    CRect& operator-=(POINT point) {
        OffsetRect(-point.x, -point.y);
        return *this;
    }
    CRect& operator-=(SIZE size) {
        OffsetRect(-size.cx, -size.cy);
        return *this;
    }
    CRect& operator-=(LPCRECT amounts) {
        DeflateRect(amounts);
        return *this;
    }
    // This rectangle is both the first source and the target, so the function called must cope
    // with a result that overwrites its source.
    CRect& operator&=(const RECT& rect) {
        IntersectRect(this, &rect);
        return *this;
    }
    CRect& operator|=(const RECT& rect) {
        UnionRect(this, &rect);
        return *this;
    }
    // The compound operator changes only the temporary copy, which is then copied out as the
    // result, so neither operand changes.
    CRect operator+(POINT point) const { return CRect(*this) += point; }
    CRect operator+(SIZE size) const { return CRect(*this) += size; }
    CRect operator+(LPCRECT amounts) const { return CRect(*this) += amounts; }
    CRect operator-(POINT point) const { return CRect(*this) -= point; }
    CRect operator-(SIZE size) const { return CRect(*this) -= size; }
    CRect operator-(LPCRECT amounts) const { return CRect(*this) -= amounts; }
    CRect operator&(const RECT& rect) const { return CRect(*this) &= rect; }
    CRect operator|(const RECT& rect) const { return CRect(*this) |= rect; }
};

// The derived classes may add no data members or virtual functions: TopLeft and BottomRight view a
// pair of edges as a CPoint, which works only while it is laid out like a POINT.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) &&
              sizeof(CRect) == sizeof(RECT));

inline CSize CPoint::operator-(POINT point) const {
    return CSize(x - point.x, y - point.y);
}
// The point passes as its base POINT, which picks the overload that moves the rectangle.
inline CRect CPoint::operator+(const RECT& rect) const {
    return CRect(rect) + *this;
}
inline CRect CPoint::operator-(const RECT& rect) const {
    return CRect(rect) - *this;
}
inline CRect CSize::operator+(const RECT& rect) const {
    return CRect(rect) + *this;
}
inline CRect CSize::operator-(const RECT& rect) const {
    return CRect(rect) - *this;
}
