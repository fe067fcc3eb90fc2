#pragma once

// Figures from the point lists that the poly functions take: consecutive runs of points, one per
// count, each point mapped to device pixels by the caller.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Figure.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace gdi {

// Nothing when a count is below minimum.
template <class Count, class ToDevice>
std::optional<std::vector<Figure>> SplitFigures(const POINT* points, const Count* counts,
                                                std::size_t figureCount, std::size_t minimum, bool closed,
                                                ToDevice&& toDevice) {
    if (!points || !counts)
        return std::nullopt;
    std::vector<Figure> figures(figureCount);
    for (std::size_t i = 0; i < figureCount; ++i) {
        if (std::cmp_less(counts[i], minimum))
            return std::nullopt;
        figures[i].closed = closed;
        for (Count j = 0; j < counts[i]; ++j)
            figures[i].points.push_back(ToSubpixels(toDevice(*points++)));
    }
    return figures;
}

} // namespace gdi
