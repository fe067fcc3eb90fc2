#pragma once

// Rectangles, rounded rectangles and ellipses as pixels. A pixel belongs to the shape when its centre
// lies inside (or on) the shape inscribed in the pixel edges of the box, whose right and bottom are
// exclusive as in RECT: corners are quarters of an ellipse cornerWidth wide and cornerHeight high,
// square for zero and a whole ellipse for the box's own size. So the shape's rows reach exactly from
// the box's left to right - 1 and from its top to bottom - 1, and each row is a single span.

#include "platform/base/WinTypes.h"
#include "platform/graphics/BandBuilder.h"
#include "platform/graphics/Figure.h"

namespace gdi {

class RoundedBox {
public:
    // The box's corners may come in any order; corner sizes are limited to the box's size.
    RoundedBox(const RECT& box, LONG cornerWidth, LONG cornerHeight);
    static RoundedBox Ellipse(const RECT& box);

    const RECT& Box() const { return m_box; }
    // Moves each side outwards by the amount given (inwards when negative); the corners grow by what
    // the box grows, so an ellipse stays an ellipse and a ring between a box and its inflation has an
    // even width. A box deflated past itself is empty.
    RoundedBox Inflated(LONG left, LONG top, LONG right, LONG bottom) const;

    // The pixels of row y; empty when left >= right.
    Span Row(LONG y) const;
    // The pixels inside limit and outside hole (when given), top to bottom.
    void Rasterize(const RECT& limit, const RoundedBox* hole, BandBuilder& out) const;
    // The closed line through the centres of the shape's outermost pixels, clockwise on screen from
    // the top-left corner (for a rounded corner, from where its arc leaves the left side).
    Figure Outline() const;

private:
    // The first row after y whose span may differ from y's.
    LONG SameRowsUntil(LONG y) const;

    RECT m_box;
    LONG m_cornerWidth;
    LONG m_cornerHeight;
};

} // namespace gdi
