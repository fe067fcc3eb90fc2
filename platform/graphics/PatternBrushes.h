#pragma once

// Brushes that paint a repeating tile rather than one colour: hatch brushes (the platform's 8×8
// hatch patterns) and pattern brushes (a copy of a bitmap). The tile's pixel (0, 0) lies on the
// brush origin.

#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/PatternSource.h"
#include "platform/graphics/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

// A tile of colours repeated across the device from an origin; CLR_INVALID leaves pixels unpainted.
class TilePattern final : public PatternSource {
public:
    TilePattern(int width, int height, std::vector<COLORREF> colours, POINT origin);

    void ReadRow(int x, int y, int count, COLORREF* colours) const override;

private:
    int m_width;
    int m_height;
    std::vector<COLORREF> m_colours;
    POINT m_origin;
};

// A bitmap's pixels repeated across the device from an origin, read as needed, so that a large
// bitmap costs no more than a small one; a monochrome bitmap's 0 and 1 bits take the context's text
// and background colours. The surface must outlive the pattern.
class BitmapPattern final : public PatternSource {
public:
    BitmapPattern(const Surface& pixels, const BrushContext& context);

    void ReadRow(int x, int y, int count, COLORREF* colours) const override;

private:
    const Surface& m_pixels;
    BrushContext m_context;
    mutable std::vector<std::uint32_t> m_raw;
};

class HatchBrush final : public BrushObject {
public:
    // hatch must be one of HS_HORIZONTAL .. HS_DIAGCROSS.
    HatchBrush(int hatch, COLORREF colour);

    std::unique_ptr<PatternSource> CreatePattern(const BrushContext& context) const override;
};

class BitmapBrush final : public BrushObject {
public:
    // Nothing if the copy's memory cannot be had.
    static std::shared_ptr<BitmapBrush> Create(HBITMAP handle, const Surface& bitmap);

    std::unique_ptr<PatternSource> CreatePattern(const BrushContext& context) const override;

private:
    BitmapBrush(HBITMAP handle, OwnedSurface pixels);

    OwnedSurface m_pixels;
};

} // namespace gdi
