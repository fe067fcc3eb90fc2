/*
 * Checks a DIB header step by step, turns it into a surface layout and copies the colour table
 * into its palette. The first failed check sets the last error and ends the work.
 */
#include "platform/graphics/DibFormat.h"

#include "platform/base/LastError.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

namespace {

std::optional<SurfaceLayout> RefuseLayout(DWORD error) {
    SetLastError(error);
    return std::nullopt;
}

} // namespace

std::size_t DibColourCount(const BITMAPINFOHEADER& header) {
    if (header.biBitCount != 1)
        return 0;
    // Zero means a full table of two; a larger count is cut to two.
    return header.biClrUsed == 0 ? 2 : std::min<std::size_t>(header.biClrUsed, 2);
}

RGBQUAD ToRgbQuad(COLORREF colour) {
    // RGBQUAD stores blue first, COLORREF red first.
    return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

std::optional<SurfaceLayout> DibLayout(const BITMAPINFOHEADER& header, const RGBQUAD* colours,
                                       std::size_t colourCount) {
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1)
        return RefuseLayout(ERROR_INVALID_DATA);
    if (header.biCompression != BI_RGB || !IsSupportedDepth(header.biBitCount))
        return RefuseLayout(ERROR_NOT_SUPPORTED);
    // Widened so that negating the smallest 32-bit height cannot overflow.
    const int64_t height = header.biHeight;
    if (header.biWidth < 1 || height == 0)
        return RefuseLayout(ERROR_INVALID_DATA);
    const int64_t rows = height < 0 ? -height : height;
    if (header.biWidth > kMaxBitmapSide || rows > kMaxBitmapSide)
        return RefuseLayout(ERROR_INVALID_DATA);
    std::optional<SurfaceLayout> layout = SurfaceLayout::Make(
        header.biWidth, static_cast<int>(rows), header.biBitCount, kDibRowAlignment, height < 0);
    if (!layout)
        return RefuseLayout(ERROR_INVALID_DATA);
    // Bounded by both counts, so the loop reads no further than colours reaches; remaining entries
    // keep the values from Make.
    const std::size_t entries = std::min(colourCount, DibColourCount(header));
    for (std::size_t i = 0; i < entries; ++i)
        layout->palette[i] = RGB(colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue);
    return layout;
}

} // namespace gdi
