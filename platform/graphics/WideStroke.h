#pragma once

// The pixels a pen wider than one pixel covers along figures: a band of the pen's width centred on
// each segment, with round caps and joins. The caps and joins are regular polygons inscribed in the
// pen's circle (four sides per pixel of width, at least eight, no corner on an axis). All pieces turn
// the same way and are filled together by the non-zero winding rule, so each pixel is painted once
// however the pieces overlap.

#include "platform/base/WinTypes.h"
#include "platform/graphics/BandBuilder.h"
#include "platform/graphics/Figure.h"
#include "platform/graphics/ScanConverter.h"

#include <vector>

namespace gdi {

class WideStroke {
public:
    explicit WideStroke(int width);

    void AddFigure(const Figure& figure);
    void Rasterize(const RECT& limit, BandBuilder& out) const { m_shape.Rasterize(limit, out); }

private:
    void AddDisc(SubpixelPoint centre);
    void AddBand(SubpixelPoint from, SubpixelPoint to);
    void AddTurningPositively(std::vector<SubpixelPoint> polygon);

    double m_halfWidth;
    std::vector<SubpixelPoint> m_disc;
    ScanConverter m_shape;
};

} // namespace gdi
