#pragma once

// Draws shapes in a device context: outlines with the selected pen, insides with the selected (or a
// given) brush, through the DC's binary raster operation, reaching only the DC's clip. Shapes come in
// device coordinates; rows and columns outside the clip's bounds are never produced.

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Figure.h"
#include "platform/graphics/RoundedBox.h"

#include <cstdint>
#include <vector>

namespace gdi {

class ShapePainter {
public:
    // Wider pens draw this wide, which keeps shape arithmetic within range whatever the pen says.
    static constexpr LONG kMaxPenWidth = 1 << 16;

    explicit ShapePainter(const DeviceContext& dc);

    // The figures' inside by a polygon fill mode, with the selected brush.
    void FillFigures(const std::vector<Figure>& figures, int fillMode) const;
    void StrokeFigures(const std::vector<Figure>& figures) const;
    // Rectangle, RoundRect and Ellipse: a ring with the pen and what it encloses with the brush.
    void DrawBox(const RoundedBox& shape) const;
    // Device rectangles with a brush through a ternary raster operation.
    void PaintWithBrush(const std::vector<RECT>& rects, const BrushObject& brush, std::uint8_t rop3) const;
    // Device rectangles through a ternary raster operation; pattern may be null when it reads none.
    void Paint(const std::vector<RECT>& rects, const PatternSource* pattern, std::uint8_t rop3) const;
    // The ternary code of the DC's binary raster operation.
    std::uint8_t MixCode() const;

private:
    // Whether the pen draws one-pixel lines, and its dash pattern if it is styled.
    bool IsCosmetic() const { return m_penWidth <= 1; }
    std::vector<int> Dashes() const;
    void PaintWithPen(const std::vector<RECT>& rects, COLORREF colour) const;

    const DeviceContext& m_dc;
    const LOGPEN& m_pen;
    UINT m_penStyle;
    // The pen's width, at most kMaxPenWidth.
    LONG m_penWidth;
    RECT m_limit;
};

} // namespace gdi
