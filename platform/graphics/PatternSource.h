#pragma once

// The P operand of raster operations: what a brush (or a pen drawn as one) paints at each device
// pixel. Solid sources say so, and blits then fill the operand once; other sources are read a row at
// a time. Brushes make their source through BrushObject::CreatePattern.

#include "platform/graphics/Gdi.h"

#include <optional>

namespace gdi {

// What a brush sees of the DC it paints in: pattern and hatch brushes align to the brush origin
// (device coordinates), monochrome patterns take the text and background colours, and hatch gaps
// stay unpainted in TRANSPARENT mode.
struct BrushContext {
    POINT origin{0, 0};
    COLORREF textColor = 0x000000;
    COLORREF backgroundColor = 0xFFFFFF;
    int backgroundMode = OPAQUE;
};

class PatternSource {
public:
    virtual ~PatternSource() = default;

    virtual std::optional<COLORREF> SolidColor() const { return std::nullopt; }
    // The colours of device pixels (x .. x+count-1, y); CLR_INVALID marks a pixel left unpainted.
    virtual void ReadRow(int x, int y, int count, COLORREF* colours) const = 0;
};

class SolidPattern final : public PatternSource {
public:
    explicit SolidPattern(COLORREF colour) : m_colour(colour) {}

    std::optional<COLORREF> SolidColor() const override { return m_colour; }
    void ReadRow(int x, int y, int count, COLORREF* colours) const override;

private:
    COLORREF m_colour;
};

} // namespace gdi
