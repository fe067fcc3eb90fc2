/*
 * Fills a row with the one colour, whatever its position.
 */
#include "platform/graphics/PatternSource.h"

#include <algorithm>

namespace gdi {

void SolidPattern::ReadRow(int, int, int count, COLORREF* colours) const {
    std::fill_n(colours, count, m_colour);
}

} // namespace gdi
