#pragma once

// Draws text runs into a device context: the background of the text's cell, the glyphs' coverage
// blended in the text colour, underline and strike-out, and DrawText's mnemonic underlines, all
// inside the DC's clip and an optional rectangle.
//
// Each glyph pixel mixes the text colour into the destination by its coverage c (0..255), per
// channel: dst + (text - dst) * c / 255 rounded to the nearest integer, computed exactly as
// (dst * (255 - c) + text * c + 127) / 255. Where glyphs overlap their coverages combine as two
// blends in a row would: a + b - a * b / 255. Monochrome destinations take the text colour where
// c >= 128 and stay as they are elsewhere.

#include "platform/base/WinTypes.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/TextRun.h"

#include <optional>

namespace gdi {

class TextPainter {
public:
    // clip (logical, may be null) limits everything painted.
    TextPainter(const DeviceContext& dc, const RECT* clip);

    // A logical rectangle in the background colour.
    void FillBackground(const RECT& logical) const;
    // The run, laid out in a face with these metrics, with its cell's top-left corner at a logical
    // point; in OPAQUE mode the cell is filled with the background colour first. Underline and
    // strike-out follow the DC's selected font.
    void Paint(const TextRun& run, const FontMetrics& metrics, POINT cellTopLeft) const;

private:
    void Fill(const RECT& device, COLORREF colour) const;
    void PaintGlyphs(const TextRun& run, POINT baseline) const;
    void PaintStroke(const TextStroke& stroke, int fromX, int toX, POINT baseline) const;

    const DeviceContext& m_dc;
    std::optional<RECT> m_clip;
};

} // namespace gdi
