/*
 * Turns brushes into row readers of a repeating tile. CreatePattern captures the brush context; a
 * hatch is expanded at that moment into an 8×8 table of colours, while a bitmap's pixels are
 * converted only as rows are read. Both readers subtract the origin, wrap the coordinates into the
 * tile and step along the row, returning to column 0 at the tile's right edge. A bitmap pattern
 * refers to its brush's own copy of the pixels, so the brush has to outlive it.
 */
#include "platform/graphics/PatternBrushes.h"

#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace gdi {

namespace {

constexpr int kHatchSide = 8;
using HatchRows = std::array<std::uint8_t, kHatchSide>;

// The platform's hatch patterns, a row per byte with the leftmost pixel in the top bit; set bits
// are the lines. The crosses are the unions of the single-line patterns.
constexpr HatchRows kHorizontal{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
constexpr HatchRows kVertical{0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
constexpr HatchRows kForwardDiagonal{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr HatchRows kBackwardDiagonal{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

constexpr HatchRows Union(const HatchRows& a, const HatchRows& b) {
    HatchRows rows{};
    for (int i = 0; i < kHatchSide; ++i)
        rows[i] = static_cast<std::uint8_t>(a[i] | b[i]);
    return rows;
}

// Indexed by hatch style, HS_HORIZONTAL (0) to HS_DIAGCROSS (5), so the order must follow those
// values.
constexpr std::array<HatchRows, HS_DIAGCROSS + 1> kHatches{kHorizontal,
                                                           kVertical,
                                                           kForwardDiagonal,
                                                           kBackwardDiagonal,
                                                           Union(kHorizontal, kVertical),
                                                           Union(kForwardDiagonal, kBackwardDiagonal)};

int Wrapped(int value, int period) {
    // Division truncates towards zero, so a negative value can leave a negative remainder: with
    // period 8, -3 leaves -3, which becomes 5. The period must not be 0.
    const int remainder = value % period;
    return remainder < 0 ? remainder + period : remainder;
}

} // namespace

TilePattern::TilePattern(int width, int height, std::vector<COLORREF> colours, POINT origin)
    : m_width(width), m_height(height), m_colours(std::move(colours)), m_origin(origin) {}

void TilePattern::ReadRow(int x, int y, int count, COLORREF* colours) const {
    const COLORREF* row = m_colours.data() + static_cast<std::size_t>(Wrapped(y - m_origin.y, m_height)) *
                                                 static_cast<std::size_t>(m_width);
    int column = Wrapped(x - m_origin.x, m_width);
    for (int i = 0; i < count; ++i) {
        colours[i] = row[column];
        if (++column == m_width)
            column = 0;
    }
}

BitmapPattern::BitmapPattern(const Surface& pixels, const BrushContext& context)
    : m_pixels(pixels), m_context(context) {}

void BitmapPattern::ReadRow(int x, int y, int count, COLORREF* colours) const {
    const int row = Wrapped(y - m_context.origin.y, m_pixels.Height());
    int column = Wrapped(x - m_context.origin.x, m_pixels.Width());
    while (count > 0) {
        // A piece ends at the tile's right edge at the latest: with width 10, column 7 and count
        // 15, the pieces are 3, 10 and 2 pixels.
        const int piece = std::min(count, m_pixels.Width() - column);
        // The buffer is kept between calls to save allocations, so two threads must not read the
        // same pattern at once.
        m_raw.resize(static_cast<std::size_t>(piece));
        m_pixels.ReadRow(column, row, piece, m_raw.data());
        for (std::uint32_t raw : m_raw) {
            if (m_pixels.IsMonochrome())
                *colours++ = raw ? m_context.backgroundColor : m_context.textColor;
            else
                *colours++ = m_pixels.ToColor(raw);
        }
        count -= piece;
        column = 0;
    }
}

HatchBrush::HatchBrush(int hatch, COLORREF colour)
    : BrushObject(LOGBRUSH{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)}) {}

std::unique_ptr<PatternSource> HatchBrush::CreatePattern(const BrushContext& context) const {
    // The index is not checked here; it relies on the range the constructor asks for.
    const HatchRows& rows = kHatches[Description().lbHatch];
    const COLORREF gap = context.backgroundMode == OPAQUE ? context.backgroundColor : CLR_INVALID;
    std::vector<COLORREF> colours;
    for (std::uint8_t bits : rows) {
        // Column 0 is bit 7 and column 7 is bit 0, so 0x08 in kVertical paints column 4.
        for (int column = 0; column < kHatchSide; ++column)
            colours.push_back((bits >> (kHatchSide - 1 - column)) & 1 ? Description().lbColor : gap);
    }
    return std::make_unique<TilePattern>(kHatchSide, kHatchSide, std::move(colours), context.origin);
}

std::shared_ptr<BitmapBrush> BitmapBrush::Create(HBITMAP handle, const Surface& bitmap) {
    std::optional<OwnedSurface> copy = OwnedSurface::Allocate(bitmap.Layout());
    if (!copy)
        return nullptr;
    Surface::ConvertRows(bitmap, 0, 0, copy->Get(), 0, 0, bitmap.Width(), bitmap.Height());
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<BitmapBrush>(new BitmapBrush(handle, std::move(*copy)));
}

// The handle only fills in the description; painting reads m_pixels.
BitmapBrush::BitmapBrush(HBITMAP handle, OwnedSurface pixels)
    : BrushObject(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(handle)}), m_pixels(std::move(pixels)) {
}

std::unique_ptr<PatternSource> BitmapBrush::CreatePattern(const BrushContext& context) const {
    return std::make_unique<BitmapPattern>(m_pixels.Get(), context);
}

} // namespace gdi
