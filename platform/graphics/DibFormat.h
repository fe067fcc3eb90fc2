#pragma once

// What a BITMAPINFOHEADER says about DIB pixel memory, checked: CreateDIBSection, GetDIBits,
// SetDIBits and .bmp files all read their layout through here.

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"

#include <cstddef>
#include <optional>

namespace gdi {

// The layout of a DIB (rows padded to 4 bytes, bottom-up unless the height is negative), with the
// colour table (colourCount entries available at colours) as a 1-bpp palette. Nothing, with the last
// error set, for a damaged header (ERROR_INVALID_DATA: header size, planes, width or height out of
// range, too large an image) or an unsupported one (ERROR_NOT_SUPPORTED: compression, depth).
std::optional<SurfaceLayout> DibLayout(const BITMAPINFOHEADER& header, const RGBQUAD* colours,
                                       std::size_t colourCount);

// The colour table entries a header announces for its depth (two for 1 bpp, else none we read).
std::size_t DibColourCount(const BITMAPINFOHEADER& header);

RGBQUAD ToRgbQuad(COLORREF colour);

} // namespace gdi
