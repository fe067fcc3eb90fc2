/*
 * Paints a run from back to front: cell background, glyphs, then underline, strike-out and
 * mnemonic strokes. Solid parts go through Fill, which passes device rectangles to the DC. Glyphs
 * are first gathered into one CoverageMask over the visible part of the run, and a CoverageBlender
 * then mixes the text colour into the surface, clip piece by clip piece. Both paths are cut to the
 * optional clip, and all of this happens in device units once the cell's corner is converted.
 */
#include "platform/graphics/TextPainter.h"

#include "platform/graphics/PatternSource.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

namespace {

constexpr std::uint8_t kPatCopy = 0xF0;
constexpr std::uint32_t kThreshold = 128;

// from + (to - from) * coverage / 255 rounded to the nearest integer, as a weighted sum of two
// non-negative terms.
inline std::uint32_t MixChannel(std::uint32_t a, std::uint32_t b, int shift, std::uint32_t coverage) {
    const std::uint32_t from = (a >> shift) & 0xFF;
    const std::uint32_t to = (b >> shift) & 0xFF;
    // Adding 127 before dividing by 255 does the rounding: from 200 to 0 at coverage 128 is (200 *
    // 127 + 127) / 255 = 100. Coverage 0 and 255 give exactly from and to.
    return ((from * (255 - coverage) + to * coverage + 127) / 255) << shift;
}

// Mixes b into a by coverage, in each of the three low bytes; the same for COLORREF and for raw
// 24- and 32-bit pixels, whose channels are bytes in the other order.
inline std::uint32_t MixChannels(std::uint32_t a, std::uint32_t b, std::uint32_t coverage) {
    return MixChannel(a, b, 0, coverage) | MixChannel(a, b, 8, coverage) | MixChannel(a, b, 16, coverage);
}

// Every pixel of a row goes through mix(raw, coverage), and pixels without coverage keep their raw
// value (a 32-bit pixel its top byte too). mix runs unconditionally so that the loop has no
// branches to mispredict on the ragged edges of glyphs.
template <class Mix>
void MixRow(std::uint32_t* row, const std::uint8_t* coverage, int count, Mix&& mix) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t mixed = mix(row[i], coverage[i]);
        row[i] = coverage[i] ? mixed : row[i];
    }
}

// Blends rows of coverage into a surface it only refers to, so the surface must outlive it. The
// text colour is held both as a COLORREF and as a raw value because the depths mix in different
// forms; the row buffer is reused between calls.
class CoverageBlender {
public:
    CoverageBlender(const Surface& surface, COLORREF text)
        : m_surface(surface), m_text(text & 0xFFFFFF), m_textRaw(surface.FromColor(text)) {}

    void BlendRow(int x, int y, const std::uint8_t* coverage, int count) {
        m_row.resize(static_cast<std::size_t>(count));
        m_surface.ReadRow(x, y, count, m_row.data());
        const std::uint32_t textRaw = m_textRaw;
        if (m_surface.IsMonochrome())
            MixRow(m_row.data(), coverage, count,
                   [textRaw](std::uint32_t raw, std::uint32_t c) { return c >= kThreshold ? textRaw : raw; });
        else if (m_surface.BitsPerPixel() >= 24)
            MixRow(m_row.data(), coverage, count, [textRaw](std::uint32_t raw, std::uint32_t c) {
                // Channels are whole bytes here, so raw values mix without conversion. The result
                // has a zero top byte.
                return MixChannels(raw & 0xFFFFFF, textRaw, c);
            });
        else
            MixRow(m_row.data(), coverage, count, [this](std::uint32_t raw, std::uint32_t c) {
                // Five-bit channels are widened, mixed as bytes and packed again: 31 reads as 248,
                // mixing towards 0 at coverage 128 gives 124, which is stored as 15.
                return m_surface.FromColor(MixChannels(m_surface.ToColor(raw), m_text, c));
            });
        m_surface.WriteRow(x, y, count, m_row.data());
    }

private:
    const Surface& m_surface;
    COLORREF m_text;
    std::uint32_t m_textRaw;
    std::vector<std::uint32_t> m_row;
};

// The coverage of a run's glyphs over a device area, so that each pixel is blended once.
class CoverageMask {
public:
    // The area must not be empty or reversed, since its sides become the size of the buffer.
    // m_width has to stay declared before m_values, which is sized from it. Values start at zero,
    // meaning no coverage.
    explicit CoverageMask(const RECT& area)
        : m_area(area), m_width(area.right - area.left),
          m_values(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(area.bottom - area.top)) {}

    void Add(const Glyph& glyph, const RECT& box) {
        const RECT part = Intersection(box, m_area);
        if (!HasArea(part))
            return;
        const int count = part.right - part.left;
        for (int y = part.top; y < part.bottom; ++y) {
            // The box may begin outside the mask, so reading starts at the offset of the visible
            // part: a box at x 10 cut to x 13 starts at the glyph's column 3.
            const std::uint8_t* from = &glyph.coverage[Index(part.left - box.left, y - box.top, glyph.width)];
            std::uint8_t* to = At(part.left, y);
            // Two coverages of 128 combine to 128 + 128 - 64 = 192, and the sum cannot pass 255.
            // An empty mask pixel takes the glyph's value directly, which is what the formula
            // would give.
            for (int x = 0; x < count; ++x)
                to[x] = to[x] ? static_cast<std::uint8_t>(to[x] + from[x] - to[x] * from[x] / 255) : from[x];
        }
    }
    // Takes device coordinates inside the area; the pointer is good up to the end of that mask
    // row.
    std::uint8_t* At(int x, int y) { return &m_values[Index(x - m_area.left, y - m_area.top, m_width)]; }

private:
    static std::size_t Index(int x, int y, int width) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    RECT m_area;
    int m_width;
    std::vector<std::uint8_t> m_values;
};

// glyph.top counts upwards from the baseline while y grows downwards, hence the subtraction:
// baseline 20, top 12 and 15 rows span y 8 to 23.
RECT GlyphBox(const Glyph& glyph, int penX, int baselineY) {
    const int left = penX + glyph.left;
    const int top = baselineY - glyph.top;
    return RECT{left, top, left + glyph.width, top + glyph.rows};
}

// A box without area is ignored, so blank glyphs and the empty starting rectangle do not stretch
// the union towards the origin.
RECT BoundingBox(const RECT& a, const RECT& b) {
    if (!HasArea(a))
        return b;
    if (!HasArea(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

TextPainter::TextPainter(const DeviceContext& dc, const RECT* clip) : m_dc(dc) {
    // Converted once to device units, in which later intersections are made. A null clip leaves
    // m_clip unset, meaning no extra limit.
    if (clip)
        m_clip = Normalised(dc.ToDevice(*clip));
}

void TextPainter::FillBackground(const RECT& logical) const {
    Fill(m_dc.ToDevice(logical), m_dc.State().backgroundColor);
}

void TextPainter::Paint(const TextRun& run, const FontMetrics& metrics, POINT cellTopLeft) const {
    const LOGFONT& description = m_dc.State().font->Description();
    // Only the corner is converted; the run's width and the font's metrics are added to it as
    // device units.
    const POINT cell = m_dc.ToDevice(cellTopLeft);
    // Must come before the glyphs, whose blending reads the destination.
    if (m_dc.State().backgroundMode == OPAQUE)
        Fill(RECT{cell.x, cell.y, cell.x + run.Width(), cell.y + metrics.height},
             m_dc.State().backgroundColor);
    const POINT baseline{cell.x, cell.y + metrics.ascent};
    PaintGlyphs(run, baseline);
    if (description.lfUnderline)
        PaintStroke(metrics.underline, 0, run.Width(), baseline);
    if (description.lfStrikeOut)
        PaintStroke(metrics.strikeOut, 0, run.Width(), baseline);
    for (std::size_t i = 0; i < run.Chars().size(); ++i) {
        const TextChar& character = run.Chars()[i];
        // The stroke spans the glyph's own advance, without any extra spacing: position 14 and
        // advance 7 underline 14 to 21.
        if (character.mnemonic)
            PaintStroke(metrics.underline, run.Position(i), run.Position(i) + character.glyph->advance,
                        baseline);
    }
}

void TextPainter::Fill(const RECT& device, COLORREF colour) const {
    RECT area = Normalised(device);
    if (m_clip)
        area = Intersection(area, *m_clip);
    if (!HasArea(area))
        return;
    const SolidPattern pattern(colour);
    m_dc.FillDeviceRect(area, &pattern, kPatCopy);
}

void TextPainter::PaintGlyphs(const TextRun& run, POINT baseline) const {
    const TextChars& chars = run.Chars();
    RECT area{0, 0, 0, 0};
    for (std::size_t i = 0; i < chars.size(); ++i)
        area = BoundingBox(area, GlyphBox(*chars[i].glyph, baseline.x + run.Position(i), baseline.y));
    // The bounds of the DC's clip only keep the mask small; its exact shape is applied by
    // ForEachClipRect below.
    area = Intersection(area, m_dc.Clip().Bounds());
    if (m_clip)
        area = Intersection(area, *m_clip);
    if (!HasArea(area))
        return;
    CoverageMask mask(area);
    for (std::size_t i = 0; i < chars.size(); ++i)
        mask.Add(*chars[i].glyph, GlyphBox(*chars[i].glyph, baseline.x + run.Position(i), baseline.y));
    const POINT origin = m_dc.SurfaceOrigin();
    CoverageBlender blender(m_dc.GetSurface(), m_dc.State().textColor);
    // Pieces arrive in surface coordinates, which the blender uses as they are, while the mask is
    // indexed by device coordinates. With the origin at x 100, a piece starting at 130 reads the
    // mask at device x 30.
    m_dc.ForEachClipRect(area, [&](const RECT& piece) {
        for (int y = piece.top; y < piece.bottom; ++y)
            blender.BlendRow(piece.left, y, mask.At(piece.left - origin.x, y - origin.y),
                             piece.right - piece.left);
    });
}

void TextPainter::PaintStroke(const TextStroke& stroke, int fromX, int toX, POINT baseline) const {
    // stroke.top is an offset down from the baseline: baseline 20, top 2 and thickness 1 give a
    // rectangle from y 22 to 23.
    const int top = baseline.y + stroke.top;
    Fill(RECT{baseline.x + fromX, top, baseline.x + toX, top + stroke.thickness}, m_dc.State().textColor);
}

} // namespace gdi
